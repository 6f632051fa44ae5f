#pragma once
// A 2D window's share of a document for the document reader and writer (documents/
// documentfile.h): the share is read and checked into scratch state without touching the
// window, and applied only once the whole document has been read.
#include <QString>

#include "common/files/binaryfields.h"
#include "documents/documentworkspace.h"

namespace jorvane {

class TFGraphiques;

// The graph parameters, the drawing objects and the functions of the window.
void WriteWindowShare2D(TFGraphiques &window, BinaryWriter &f, const QString &fileName);
// Reads the share of a document of header version for window. Throws BinaryFieldError when
// it is damaged; the window is not changed until the pending section is applied.
PendingSectionPtr ReadWindowShare2D(TFGraphiques &window, BinaryReader &f,
                                    const QString &fileName, const QString &version);

// The fixed-domain item of the window as documents keep it, and its restore.
TFixedDomainItem FixedDomainItem2D(const TFGraphiques &window);
void RestoreFixedDomainItem2D(TFGraphiques &window, const TFixedDomainItem &item);

} // namespace jorvane
