/*
 * Loads and saves pictures through in-memory codecs chosen by file extension, and draws mirrored,
 * stretched or rotated copies of bitmaps. Loading reads the whole file, decodes it into a local
 * picture and hands that over only on success. Most saves encode to bytes before the file is
 * touched; PNG and ICO are written by Qt straight into the device being saved. Both mirrored
 * copies prepare their rectangles and then meet in one shared stretch routine, while rotation
 * builds its own affine map. The drawing routines first convert the target to a format QPainter
 * accepts, so its format may change.
 */
#include "common/files/pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/files/fileaccess.h"
#include "common/files/picturecodecs.h"
#include "common/maths/rounding.h"

namespace jorvane {

namespace {

// Larger files are not pictures we can hold once decoded.
constexpr qint64 MaxPictureFileBytes = qint64(512) * 1024 * 1024;

QString lowerSuffix(const QString &fileName)
{
    return QFileInfo(fileName).suffix().toLower();
}

QString unreadableText(const QString &fileName)
{
    return QStringLiteral("Le fichier ") + fileName + QStringLiteral(" n'est pas une image lisible.");
}

// Returns false whatever happens, so that a caller can set the text and leave in one statement; a
// null error pointer just drops the text.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// QPainter cannot draw on palette pictures.
void makePaintable(QImage &dest)
{
    switch (dest.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
    case QImage::Format_Invalid:
        dest = dest.convertToFormat(QImage::Format_RGB32);
        break;
    default:
        break;
    }
}

// A rectangle given right to left (or bottom to top) copies mirrored.
void normaliseSpan(int32_t &low, int32_t &high, bool &mirror)
{
    if (high < low) {
        std::swap(low, high);
        // Toggled rather than set, so two reversals cancel out: a source span 10..0 drawn onto a
        // destination span 10..0 comes out unmirrored.
        mirror = !mirror;
    }
}

// The copy both public functions share: sourceRect of source, mirrored as asked, stretched
// onto destRect of dest. Shrinking uses Qt's area-averaging scaler, which keeps thin lines
// the way a halftone stretch does; enlarging interpolates.
void stretchCopy(QImage &dest, const QImage &source, TRect d, TRect s, bool mirrorH, bool mirrorV)
{
    normaliseSpan(s.Left, s.Right, mirrorH);
    normaliseSpan(s.Top, s.Bottom, mirrorV);
    normaliseSpan(d.Left, d.Right, mirrorH);
    normaliseSpan(d.Top, d.Bottom, mirrorV);
    // The spans are taken in 64 bits because two 32-bit coordinates can lie further apart than an
    // int holds.
    const qint64 sw = qint64(s.Right) - s.Left, sh = qint64(s.Bottom) - s.Top;
    const qint64 dw = qint64(d.Right) - d.Left, dh = qint64(d.Bottom) - d.Top;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || sw * sh > MaxPicturePixels || dw > INT32_MAX
        || dh > INT32_MAX)
        return;
    // QImage::copy returns the full requested size even where the rectangle leaves the source; the
    // pixels outside are 0, which is black in an RGB32 picture.
    QImage piece = source.copy(s.Left, s.Top, int(sw), int(sh));
    if (piece.isNull())
        return;
    if (mirrorH || mirrorV)
        piece = piece.mirrored(mirrorH, mirrorV);
    makePaintable(dest);
    QPainter painter(&dest);
    // Source mode replaces the target pixels, alpha included, instead of blending the piece over
    // what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // At equal size the pixels are copied without resampling. The averaging scaler needs both
    // sides to shrink or stay, so 100x100 onto 200x50 goes to the interpolating branch.
    if (dw == sw && dh == sh) {
        painter.drawImage(QPoint(d.Left, d.Top), piece);
    } else if (dw <= sw && dh <= sh) {
        painter.drawImage(QPoint(d.Left, d.Top),
                          piece.scaled(int(dw), int(dh), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(d.Left, d.Top, double(dw), double(dh)), piece);
    }
}

// size - v, kept inside the 32-bit range.
int32_t reflect(int size, int32_t v)
{
    // With size 100, 30 becomes 70. For v at INT32_MIN the true result is past the 32-bit range
    // and is held at INT32_MAX.
    return int32_t(std::clamp<qint64>(qint64(size) - v, INT32_MIN, INT32_MAX));
}

QImage newBitmapLike(const QImage &source)
{
    // A new QImage has uninitialised pixels, so it needs the fill before anything is drawn on part
    // of it.
    QImage bitmap(source.size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    return bitmap;
}

} // namespace

bool LoadPictureFile(const QString &fileName, QImage &bitmap, QString *error)
{
    // Cleared before the first return, so every failure below, and an unknown extension, leaves a
    // null bitmap.
    bitmap = QImage();
    const QString ext = lowerSuffix(fileName);
    enum Kind { Bmp, Ico, Jpeg, Gif, Metafile } kind;
    if (ext == QLatin1String("bmp"))
        kind = Bmp;
    else if (ext == QLatin1String("ico"))
        kind = Ico;
    else if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        kind = Jpeg;
    else if (ext == QLatin1String("gif"))
        kind = Gif;
    else if (ext == QLatin1String("wmf") || ext == QLatin1String("emf"))
        kind = Metafile;
    else
        return true;

    QFile file;
    if (!OpenRegularFile(file, fileName))
        return fail(error, QStringLiteral("Impossible d'ouvrir le fichier ") + fileName + QStringLiteral("."));
    QByteArray data;
    // A metafile is opened but not read: a missing one still reports that it cannot be opened, an
    // existing one that it is unreadable.
    if (kind == Metafile || !ReadOpenFile(file, MaxPictureFileBytes, data))
        return fail(error, unreadableText(fileName));

    QImage picture;
    bool ok = false;
    switch (kind) {
    case Bmp: ok = DecodeBmp(data, picture); break;
    case Ico: ok = DecodeIco(data, picture); break;
    case Jpeg: ok = DecodeJpeg(data, picture); break;
    case Gif: ok = DecodeGif(data, picture); break;
    case Metafile: break;
    }
    if (!ok)
        return fail(error, unreadableText(fileName));
    bitmap = picture;
    return true;
}

bool SavePictureFile(const QImage &graphic, const QString &fileName)
{
    if (graphic.isNull())
        return false;
    const QString ext = lowerSuffix(fileName);
    QByteArray bytes;
    const char *qtFormat = nullptr;
    bool ok = false;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        ok = EncodeJpeg(graphic, 100, false, bytes);
    else if (ext == QLatin1String("gif"))
        ok = EncodeGif(graphic, bytes);
    else if (ext == QLatin1String("bmp"))
        ok = EncodeBmp(graphic, bytes);
    else if (ext == QLatin1String("png"))
        qtFormat = "PNG";
    else if (ext == QLatin1String("ico"))
        qtFormat = "ICO";
    else
        return false;
    // For PNG and ICO nothing has been encoded yet and ok is still false, so failure is judged
    // here only for the formats encoded in memory.
    if (!qtFormat && !ok)
        return false;

    if (!qtFormat)
        return SaveBytesToFile(fileName, bytes);
    // Alpha is laid on white before Qt writes the picture, and the result of save is passed back
    // to SaveFile.
    return SaveFile(fileName, [&](QIODevice &device) {
        return ToOpaqueBitmap(graphic).save(&device, qtFormat);
    });
}

void CopyBitmapFlipped(QImage &dest, const QImage &source, bool mirrorH, bool mirrorV)
{
    if (source.isNull())
        return;
    if (dest.isNull())
        dest = newBitmapLike(source);
    stretchCopy(dest, source, TRect{0, 0, dest.width(), dest.height()},
                TRect{0, 0, source.width(), source.height()}, mirrorH, mirrorV);
}

void CopyBitmapRectFlipped(QImage &dest, const QImage &source, TRect destRect, TRect sourceRect,
                           bool mirrorH, bool mirrorV, bool widenEmpty)
{
    if (source.isNull())
        return;
    if (dest.isNull()) {
        dest = newBitmapLike(source);
        destRect = TRect{0, 0, dest.width(), dest.height()};
    }
    const int w = source.width(), h = source.height();
    TRect s = sourceRect;
    if (widenEmpty) {
        // With w = 100, an empty span at 40 becomes 40..41 and one at 100 becomes 99..100. A
        // reversed span also counts as empty here: 50..20 becomes 50..51, so it no longer mirrors
        // the copy as it does without widenEmpty.
        if (qint64(s.Right) - s.Left < 1) {
            if (qint64(s.Left) + 1 <= w)
                s.Right = s.Left + 1;
            else if (qint64(s.Left) - 1 >= 0)
                s.Left = s.Left - 1;
        }
        if (qint64(s.Bottom) - s.Top < 1) {
            if (qint64(s.Top) + 1 <= h)
                s.Bottom = s.Top + 1;
            else if (qint64(s.Top) - 1 >= 0)
                s.Top = s.Top - 1;
        }
    }
    // Mirroring the rectangle inside the source and the copy itself takes sourceRect from the
    // mirrored picture.
    if (mirrorH)
        s = TRect{reflect(w, s.Right), s.Top, reflect(w, s.Left), s.Bottom};
    // With h = 100, rows 10..30 become 70..90. The two ends change places so that Top stays below
    // Bottom in value; otherwise stretchCopy would see a reversed span and toggle the mirror a
    // second time.
    if (mirrorV)
        s = TRect{s.Left, reflect(h, s.Bottom), s.Right, reflect(h, s.Top)};
    stretchCopy(dest, source, destRect, s, mirrorH, mirrorV);
}

void PlgDrawRotatedBitmap(QImage &dest, const QImage &source, TDPoint p, float angle, TDPoint q)
{
    if (dest.isNull() || source.isNull())
        return;
    const double c = std::cos(double(angle)), s = std::sin(double(angle));
    const double w = source.width(), h = source.height();
    auto corner = [&](double dx, double dy) {
        return QPointF(RoundHalfEven(p.X + c * dx + s * dy), RoundHalfEven(p.Y - s * dx + c * dy));
    };
    // Rounding the corners also removes the tiny errors of cos and sin, which makes quarter turns
    // exact. For a 100x50 source with p and q at 0 and an angle of π/2, the corners are (0,0),
    // (0,-100) and (50,0), so the map's entries are 0, -1, 1 and 0.
    const QPointF p0 = corner(-q.X, -q.Y);
    const QPointF p1 = corner(w - q.X, -q.Y);
    const QPointF p2 = corner(-q.X, h - q.Y);
    // One sum tests all six coordinates, since an infinity or NaN in any of them leaves the sum
    // not finite.
    if (!std::isfinite(p0.x() + p0.y() + p1.x() + p1.y() + p2.x() + p2.y()))
        return;
    // The affine map that takes the source's corners (0,0), (w,0) and (0,h) to p0, p1, p2.
    const QTransform map((p1.x() - p0.x()) / w, (p1.y() - p0.y()) / w, (p2.x() - p0.x()) / h,
                         (p2.y() - p0.y()) / h, p0.x(), p0.y());
    makePaintable(dest);
    QPainter painter(&dest);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Quarter turns and mirrors at unit scale only move pixels: smoothing would blur them.
    const auto unit = [](double v) { return v == 0 || v == 1 || v == -1; };
    if (!(unit(map.m11()) && unit(map.m12()) && unit(map.m21()) && unit(map.m22())))
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on the painter works in source coordinates, so drawing at (0,0) puts the picture
    // onto the parallelogram.
    painter.setTransform(map);
    painter.drawImage(QPointF(0, 0), source);
}

} // namespace jorvane
