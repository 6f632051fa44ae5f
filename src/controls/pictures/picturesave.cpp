/*
 * Takes a picture from a name the user picks to a finished file. TSavePictureDialog gives back the
 * name and the place of the chosen filter, counted from 1 as the picture types are.
 * WritePictureOfType forces the type's extension on the name, asks again if that names another
 * existing file, encodes the picture in memory and then saves the bytes. The name functions share
 * one rule for where an extension begins. Two small drawn pictures serve the messages about files
 * that cannot be written or read.
 */
#include "controls/pictures/picturesave.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>

#include "common/files/fileaccess.h"
#include "common/canvas/floodfill.h"
#include "common/files/picturecodecs.h"
#include "controls/pictures/jpegqualitydialog.h"
#include "platform/messagedialog.h"
#include "platform/qtcolor.h"
#include "platform/richprint.h"
#include "platform/systemhelpers.h"

namespace jorvane {

namespace {

// Made at first use and kept for the whole run; while it is empty, execute shows the real dialog.
SavePictureDialogRunner &runnerRef()
{
    static SavePictureDialogRunner runner;
    return runner;
}

// "A (*.bmp)|*.bmp|B (*.jpg)|*.jpg" as Qt filters: the captions.
QStringList qtFilters(const QString &filter)
{
    // The example splits into four parts, of which 0 and 2 are kept; Qt reads the patterns from
    // the parentheses in the captions. A last part without a partner is dropped, so an empty
    // filter gives an empty list.
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i];
    return out;
}

} // namespace

QString &LastPictureExt()
{
    static QString ext = QStringLiteral("bmp");
    return ext;
}

QString PictureTypeExtension(int type)
{
    switch (type) {
    case ptBmp: return QStringLiteral("bmp");
    case ptJpg: return QStringLiteral("jpg");
    case ptJpeg: return QStringLiteral("jpeg");
    case ptGif:
    case ptTransparentGif: return QStringLiteral("gif");
    default: return {};
    }
}

int PictureTypeOfExtension(const QString &ext)
{
    // Stops at ptGif: types 4 and 5 share "gif", and the answer is 4.
    for (int type = ptBmp; type <= ptGif; ++type)
        if (ext == PictureTypeExtension(type))
            return type;
    return 0;
}

QString FileNameExtension(const QString &name)
{
    // A dot counts only after the last slash of either kind: in "a.b/c" the dot is at 1 and the
    // slash at 3, so there is no extension. With neither present both are -1 and the test fails as
    // well.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > slash ? name.mid(dot + 1) : QString();
}

namespace {

// Cuts at the dot FileNameExtension finds and drops it too: "a.b.gif" gives "a.b", "photo." gives
// "photo".
QString withoutExtension(const QString &name)
{
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > slash ? name.left(dot) : name;
}

} // namespace

QString ForcePictureExtension(const QString &name, const QString &ext)
{
    return withoutExtension(name) + u'.' + ext;
}

// The question comes up only when the names differ and the forced one exists. Names are compared
// exactly, so "a.JPG" and "a.jpg" differ. Any answer but Yes refuses.
bool ConfirmForcedName(const QString &chosen, const QString &forced)
{
    // The dialog asked about the name typed; a forced name may be another existing file.
    return forced == chosen || !QFileInfo::exists(forced)
           || ShowQuestionMessage(QStringLiteral("Le fichier %1 existe déjà.\rVoulez-vous le remplacer ?").arg(forced),
                                  QStringLiteral("Confirmer l'enregistrement"), mbYes | mbNo, mbNo, mbNo)
                  == mrYes;
}

QString TypeChangedPictureName(const QString &name, const QString &ext)
{
    const QString current = FileNameExtension(name);
    // Tells "photo." from "photo", as both have an empty extension; without it "photo." would
    // become "photo..bmp".
    const bool hasDot = withoutExtension(name) != name;
    if (!hasDot)
        return name + u'.' + ext;
    // Only the name's side is lowered, so ext must be lower case for "photo.BMP" to stay as typed.
    if (current.toLower() != ext)
        return ForcePictureExtension(name, ext);
    return name;
}

void setSavePictureDialogRunner(SavePictureDialogRunner runner)
{
    // Setting an empty runner brings the real dialog back.
    runnerRef() = std::move(runner);
}

bool TSavePictureDialog::execute(QWidget *owner)
{
    if (runnerRef())
        return runnerRef()(*this);
    QFileDialog dialog(owner, Title, DialogStartFolder(InitialDir));
    // Qt wants this option set before the dialog's other properties.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setSizeGripEnabled(true);
    const QStringList filters = qtFilters(Filter);
    dialog.setNameFilters(filters);
    // 0 or a number past the list leaves the dialog's own choice.
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[FilterIndex - 1]);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    // Both fields are set before OnTypeChange because it works on them. FileName has no folder
    // here, whereas a confirmed dialog leaves the full path in it.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &chosen) {
        FilterIndex = int(filters.indexOf(chosen)) + 1;
        const QStringList typed = dialog.selectedFiles();
        FileName = typed.isEmpty() ? QString() : QFileInfo(typed.front()).fileName();
        if (OnTypeChange) {
            OnTypeChange(*this);
            dialog.selectFile(FileName);
        }
    });
    // After Cancel, FilterIndex and FileName may still hold what the handler above put there.
    if (ExecSystemDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().front();
    // Read again because filterSelected does not come when the user keeps the first type: a
    // FilterIndex of 0 then becomes 1.
    FilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

QImage CannotWriteFilePicture(TColor background)
{
    // A sheet with a red cross on a background that the flood fill then recolours.
    QImage picture(32, 32, QImage::Format_RGB32);
    // No other part of the drawing has this colour, and without antialiasing no blended edge
    // pixels arise, so it marks exactly what the fill has to replace.
    picture.fill(qRgb(255, 0, 255));
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(6, 2, 19, 27);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    for (int y = 8; y <= 24; y += 4)
        p.drawLine(9, y, 22, y);
    p.setPen(QPen(QColor(220, 0, 0), 3));
    p.drawLine(12, 12, 28, 28);
    p.drawLine(28, 12, 12, 28);
    // The painter must let go of the picture before the fill changes its pixels.
    p.end();
    QImage brush(1, 1, QImage::Format_RGB32);
    brush.fill(QColorOf(background));
    ExtFloodFill(picture, TPoint{0, 0}, brush, TPoint{0, 0});
    return picture;
}

QImage CannotReadFilePicture(TColor background)
{
    // A sheet with a blue question mark, on a background the flood fill recolours.
    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 255));
    QPainter p(&picture);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(6, 2, 19, 27);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    for (int y = 6; y <= 10; y += 4)
        p.drawLine(9, y, 22, y);
    p.setPen(QPen(QColor(0, 0, 200), 3, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree: from the left (180) clockwise through 270 to the
    // bottom of the arc at (16, 20), where the stem begins.
    p.drawArc(QRect(11, 12, 10, 8), 180 * 16, -270 * 16);
    p.drawLine(16, 20, 16, 23);
    p.drawLine(16, 26, 16, 28);
    p.end();
    QImage brush(1, 1, QImage::Format_RGB32);
    brush.fill(QColorOf(background));
    ExtFloodFill(picture, TPoint{0, 0}, brush, TPoint{0, 0});
    return picture;
}

void ShowCannotWritePicture(const QString &fileName, TColor windowColor)
{
    // One arg call fills both places, so a "%1" inside the file name is left as it is.
    ShowPictureMessage(QStringLiteral("%1 %2").arg(QStringLiteral("Le fichier"), fileName)
                           + QStringLiteral("\rne peut être ouvert pour l'écriture.\rLe fichier est "
                                            "peut-être protégé en écriture ou le disque est plein."),
                       QStringLiteral("Enregistrement impossible!"), TMsgDlgType::mtCustom, mbOK,
                       QPixmap::fromImage(CannotWriteFilePicture(windowColor)));
}

TPictureWrite WritePictureOfType(QWidget *owner, const QImage &picture, QString &fileName, int type,
                                 TColor windowColor, TColor transparentColor)
{
    const QString chosen = fileName;
    const QString ext = PictureTypeExtension(type);
    // Fails without a message and with fileName unchanged; past this point fileName keeps the
    // forced name even when the result is Cancelled or Failed.
    if (ext.isEmpty() || picture.isNull())
        return TPictureWrite::Failed;
    fileName = ForcePictureExtension(chosen, ext);
    if (!ConfirmForcedName(chosen, fileName))
        return TPictureWrite::Cancelled;

    // The picture is encoded whole in memory first, so a failed encoding or a Cancel in the JPEG
    // options does not touch the file.
    QByteArray bytes;
    bool ok = false;
    switch (type) {
    case ptBmp:
        ok = EncodeBmp(picture.convertToFormat(QImage::Format_RGB888), bytes);
        break;
    case ptJpg:
    case ptJpeg: {
        // New for each save, so the quality chosen last time is not carried over.
        TJPEGQualityDialog options;
        options.CompressionQuality = 100;
        options.GrayScale = false;
        options.Title = QStringLiteral("Enregistrement de l'image au format JPEG");
        if (!options.execute(owner))
            return TPictureWrite::Cancelled;
        ok = EncodeJpeg(picture, options.CompressionQuality, false, bytes, options.GrayScale);
        break;
    }
    case ptGif:
        ok = EncodeGif(picture, bytes);
        break;
    case ptTransparentGif: {
        // EncodeGif gets the address of this local, which lives until the call is over.
        const QRgb clear = QColorOf(transparentColor).rgb();
        ok = EncodeGif(picture, bytes, &clear);
        break;
    }
    default:
        break;
    }
    // Nothing is saved when the encoding failed. The message gives the name as chosen, before the
    // extension was forced.
    if (!ok || !SaveBytesToFile(fileName, bytes)) {
        ShowCannotWritePicture(chosen, windowColor);
        return TPictureWrite::Failed;
    }
    return TPictureWrite::Written;
}

} // namespace jorvane
