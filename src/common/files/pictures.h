#pragma once
// Picture files chosen by their extension, and mirrored, stretched and rotated copies of
// bitmaps. A bitmap is a QImage; a null QImage is "no bitmap".
#include <QImage>
#include <QString>

#include "common/maths/planetypes.h"

namespace jorvane {

// Reads a picture by the lower-case extension of fileName: .bmp, .ico (its first icon),
// .jpg/.jpeg, .gif (its first frame). Whatever bitmap held before is dropped first.
// An unknown extension gives no bitmap and no error (true). A file that cannot be read or
// decoded gives no bitmap and false, with a French text in *error when asked. Windows
// metafiles (.emf, .wmf) have no reader here: they fail like an unreadable file.
bool LoadPictureFile(const QString &fileName, QImage &bitmap, QString *error = nullptr);

// Writes graphic to fileName by its lower-case extension: .jpg/.jpeg as a colour JPEG of
// quality 100, .gif as a one-frame GIF (see EncodeGif), .bmp as BMP, .png and .ico through
// Qt. The file is replaced only when the whole picture was written. Any other extension, a
// null graphic or a failed write gives false and writes nothing.
bool SavePictureFile(const QImage &graphic, const QString &fileName);

// Copies the whole of source onto the whole of dest, stretched (with smoothing) to dest's
// size, mirrored left-right with mirrorH and top-bottom with mirrorV. A null dest is made
// with source's size first. Nothing when source is null.
void CopyBitmapFlipped(QImage &dest, const QImage &source, bool mirrorH, bool mirrorV);

// Copies sourceRect of source onto destRect of dest, stretched with smoothing. A null dest is
// made with source's size and destRect becomes the whole of it. With widenEmpty a source
// rectangle with no width (or height) is widened to one pixel, to the right (downwards) when
// that stays inside source, else to the left (upwards). The mirrors act as if the whole
// source were mirrored first and sourceRect then taken from the mirrored picture.
// Nothing when source is null.
void CopyBitmapRectFlipped(QImage &dest, const QImage &source, TRect destRect, TRect sourceRect,
                           bool mirrorH, bool mirrorV, bool widenEmpty);

// Draws source into dest turned by angle (radians, counter-clockwise on screen) about its
// point q, which lands on dest's point p. The source's top-left, top-right and bottom-left
// corners go to p + (cos·dx + sin·dy, −sin·dx + cos·dy), rounded to pixels, and the picture
// is stretched with smoothing onto that parallelogram. Nothing when either bitmap is null.
void PlgDrawRotatedBitmap(QImage &dest, const QImage &source, TDPoint p, float angle, TDPoint q);

} // namespace jorvane
