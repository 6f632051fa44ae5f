#pragma once
// The document file (".jdf"): the header, the summary, four fixed blocks of the options that
// travel with the work, the presence bytes of the graph windows, the calculator state, then
// the share of each graph window that is present. No trailer, count or checksum.
//
// The fixed blocks are built field by field at their offsets from the current options and
// restored from them; padding and reserved bytes are written 0 and ignored when read.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

#include "common/files/binaryfields.h"
#include "documents/documentworkspace.h"

namespace jorvane {

// The header every document is written with.
QString CurrentDocumentHeader();
// The eight headers documents are read from, newest first.
const QStringList &DocumentHeaders();
// True when text is one of the eight document headers, exactly (case-sensitive).
bool IsDocumentHeader(const QString &text);
// (The same test for operator files is IsOperatorsHeader, documents/operatorfile.h.)
// Documents 1.x: no presence bytes of the 3D windows, no 3D lists in the calculator state.
bool IsDocumentV1(const QString &version);

// Writes the whole document after nothing: header, summary, blocks, presence bytes, the
// calculator state and the windows' shares. fileName is the file being written, handed to
// the windows. Throws BinaryFieldError when a write fails.
void WriteDocument(BinaryWriter &f, const QString &fileName, IDocumentWorkspace &workspace);

// Reads the header: true, with the text in header, when the data starts with a document
// header.
bool ReadDocumentHeader(BinaryReader &f, QString &header);

// Reads everything after the header (version: the header read) and, only when the whole
// document was read and checked, replaces the summary, the options, the calculator state and
// the windows' shares by what it holds. False, with the work as it was, when the document is
// damaged or holds a window that cannot be made. busyState().DocumentLoading is up meanwhile.
// beforeApply, when given, runs once the whole document was read and checked, before anything
// is replaced (the open command asks about unsaved changes and resets the work there); when it
// returns false nothing is replaced and the result is false.
bool ReadDocument(BinaryReader &f, const QString &fileName, const QString &version,
                  IDocumentWorkspace &workspace,
                  const std::function<bool()> &beforeApply = {});

} // namespace jorvane
