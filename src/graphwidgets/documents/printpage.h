#pragma once
// What the graph windows' printouts share: the work's modified state kept across a print, the
// layout's place started again on another page, the preview laid out for the current printer,
// and the print picture laid on the page.
#include <QSize>

#include "graphwidgets/documents/printpreview.h"

#include <functional>

class QImage;
class QPaintDevice;
class QPrinter;
class QWidget;

namespace jorvane {

// The modified state of the work, put back when the scope ends (a print or a preview changes
// nothing the user made).
class TKeepModified {
public:
    TKeepModified();
    ~TKeepModified();
    TKeepModified(const TKeepModified &) = delete;
    TKeepModified &operator=(const TKeepModified &) = delete;

private:
    bool modified_;
};

// Another page size or resolution than the layout was made for: the place of the picture in
// the preview and its scales start again (the centimetres stay) and the layout takes the new
// page size. True when the page changed.
bool ResetPrintPlaceForPage(TPrintLayout &layout, const TPrinterPage &page);

// The page model of a graph window's preview for the current printer and margins, placed on
// the preview: as wide as the screen gives, no taller than the screen's free height under the
// window's frame. The layout's PictureWidth and PictureHeight name the screen picture.
void PrepareWindowPreview(TFApercu &preview, const QWidget &window, QSize picture, TPrintLayout &layout);

// The print picture laid on the page of the device where the layout places it (halftone:
// smooth stretching), the border drawn first when on; the layout keeps the resolution. False
// when the device cannot be painted on.
bool LayPrintPicture(QPaintDevice &device, const TPrinterPage &page, TPrintLayout &layout, const TPrintBorder &border,
                     QImage &picture);

// The print dialog of a graph's printout on the current printer (the warning option alone: no
// page range, no selection); confirmed, print runs. A printout that could not start (print gives
// false) says why (PrintFailureText); an exception shows "Mémoire disponible insuffisante !".
void RunGraphPrintDialog(QWidget *owner, const std::function<bool(QPrinter &)> &print);

} // namespace jorvane
