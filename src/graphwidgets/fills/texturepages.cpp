// The fill chooser's pages "Textures", "Image" and "Motifs": the grid of texture thumbnails
// with its keys and the textures added from files or the manager, the picture taken from a
// file, the clipboard, a recent file or a graph window, and the grid of the 47 patterns.
#include "graphwidgets/fills/texturebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

#include "common/program/dialogs.h"
#include "common/files/fileaccess.h"
#include "common/canvas/patternbitmaps.h"
#include "common/files/pictures.h"
#include "controls/colors/colorpalettemenu.h"
#include "controls/textures/texturelibrary.h"
#include "controls/textures/texturesmanager.h"
#include "drawing/bitmap/bitmapobject.h"
#include "drawing/objects/drawinghost.h"
#include "drawing/objects/objecttables.h"
#include "graphwidgets/links/graphlinks.h"
#include "graphwidgets/panels/panelowner.h"
#include "platform/qtcolor.h"
#include "platform/richprint.h"
#include "platform/systemhelpers.h"

namespace jorvane {

namespace {

constexpr int TextureCell = TextureThumbSide;
constexpr int TextureColumns = TextureThumbColumns;
constexpr int PatternCount = PatternThumbCount;
constexpr int PatternRows = PatternThumbRows;
constexpr int PatternCellW = PatternThumbWidth;
constexpr int PatternCellH = PatternThumbHeight;

// filterForExtension picks entries of this list by position, so the first seven filters must stay
// in the order of its extension table. The filter for all supported pictures comes last and is not
// in that table.
const QString pictureFilter = QStringLiteral(
    "Fichiers bitmap (*.bmp);;Fichiers image JPEG (*.jpg);;Fichiers image JPEG (*.jpeg);;Fichiers GIF (*.gif);;"
    "Icônes (*.ico);;Métafichiers (*.wmf);;Métafichiers améliorés (*.emf);;"
    "Tous les fichiers image supportés (*.bmp *.jpg *.jpeg *.gif *.ico *.wmf *.emf)");

// Expects a lower-case extension without its dot, for example "gif" gives the fourth entry. An
// unknown or empty extension falls back to the first one, the BMP filter.
QString filterForExtension(const QString &ext)
{
    const QStringList parts = pictureFilter.split(QStringLiteral(";;"));
    static const char *const order[] = {"bmp", "jpg", "jpeg", "gif", "ico", "wmf", "emf"};
    for (int i = 0; i < 7; ++i)
        if (ext == QLatin1String(order[i]))
            return parts.value(i);
    return parts.value(0);
}

// The static lives in the function, so it is built on first use. An empty function here means that
// ChooseFillPictureFiles opens the Qt dialog.
FillPictureFileChooser &fileChooser()
{
    static FillPictureFileChooser chooser;
    return chooser;
}

// The thumbnail picture of a cell: the content drawn in the cell less twice the bevel.
QImage scaledThumb(const QImage &source, int w, int h)
{
    QImage thumb(w, h, QImage::Format_RGB32);
    thumb.fill(Qt::white);
    if (!source.isNull()) {
        QPainter p(&thumb);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The source is stretched over the whole thumbnail without keeping its proportions. A null
        // source never gets here and leaves a white thumbnail.
        p.drawImage(thumb.rect(), source);
    }
    return thumb;
}

// Compares the sizes first, so files of different length are told apart without reading them. A
// file that can't be opened counts as different, which makes FreeFileNameIn look for another name.
bool sameBytes(const QString &a, const QString &b)
{
    QFile fa, fb;
    if (!OpenRegularFile(fa, a) || !OpenRegularFile(fb, b) || fa.size() != fb.size())
        return false;
    constexpr qint64 block = 1 << 16;
    while (!fa.atEnd()) {
        // Reads both files in step, 65536 bytes at a time. Testing the end of the first file alone
        // is enough because the sizes were found equal.
        if (fa.read(block) != fb.read(block))
            return false;
    }
    return true;
}

bool isRegularFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// The largest picture file copied into the user folder.
constexpr qint64 MaxPictureFileBytes = qint64(1) << 28;

// The whole file passes through memory, hence the limit of 2^28 bytes (256 MiB) given to the read.
// The target is written only when the read succeeded.
bool copyPictureFile(const QString &source, const QString &target)
{
    QByteArray bytes;
    return ReadRegularFile(source, MaxPictureFileBytes, bytes) && SaveBytesToFile(target, bytes);
}

} // namespace

QImage TextureStatusIcon(bool stock)
{
    // 14 x 13 on a transparent ground: a closed box for the program's textures, a bust for
    // the user's.
    QImage icon(14, 13, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    if (stock) {
        p.setBrush(QColor(200, 160, 90));
        // The half coordinates put the one-pixel pen on pixel centres, which keeps the straight
        // edges sharp under antialiasing.
        p.drawRect(QRectF(1.5, 4.5, 11, 7));
        p.drawLine(QPointF(1.5, 4.5), QPointF(4.5, 1.5));
        p.drawLine(QPointF(4.5, 1.5), QPointF(12.5, 1.5));
        p.drawLine(QPointF(12.5, 1.5), QPointF(12.5, 4.5));
    } else {
        p.setBrush(QColor(70, 130, 210));
        p.drawEllipse(QRectF(4.5, 0.5, 5, 5));
        p.drawRoundedRect(QRectF(1.5, 6.5, 11, 6), 3, 3);
    }
    return icon;
}

// ---------------------------------------------------------------- files

TFillPictureFiles &fillPictureFiles()
{
    static TFillPictureFiles files;
    return files;
}

// The path is cleaned because AddTextureFiles compares folders as plain strings; a trailing slash
// or a "./" would make the same folder look like another one.
QString TFillPictureFiles::UserTexturesFolder() const
{
    return QDir::cleanPath(UserFolder.isEmpty() ? jorvane::UserTexturesFolder() : UserFolder);
}

// Passing an empty function brings back the Qt file dialog.
void SetFillPictureFileChooser(FillPictureFileChooser chooser)
{
    fileChooser() = std::move(chooser);
}

// Returns a path in the folder that doesn't exist yet: if "wood.png" is taken it tries
// "wood_2.png", then "wood_3.png", up to "wood_9999.png". The result is empty when all are taken,
// so callers must test it. When a source is given and a taken name holds the same bytes, that path
// is returned and also put in existing, which tells the caller that no copy is needed.
QString FreeFileNameIn(const QString &folder, const QString &fileName, const QString &source, QString *existing)
{
    if (existing)
        existing->clear();
    const QDir dir(folder);
    const QFileInfo name(fileName);
    // The complete base name keeps inner dots, so "a.b.png" becomes "a.b_2.png" and not
    // "a_2.b.png".
    const QString base = name.completeBaseName();
    const QString suffix = name.suffix().isEmpty() ? QString() : QStringLiteral(".") + name.suffix();
    for (int n = 1; n < 10000; ++n) {
        const QString candidate = n == 1 ? name.fileName() : QStringLiteral("%1_%2%3").arg(base).arg(n).arg(suffix);
        const QString path = dir.filePath(candidate);
        if (!QFileInfo::exists(path))
            return path;
        // The same picture copied before: use it rather than making a second copy.
        if (existing && !source.isEmpty() && isRegularFile(path) && sameBytes(path, source)) {
            *existing = path;
            return path;
        }
    }
    return QString();
}

// Reduces a name to a bare file name with a known picture extension. For example
// "C:\pics\wood.png" gives "wood.png", "../x.tif" gives "x.tif.bmp", and a name with nothing left
// gives "texture.bmp".
QString SafeTextureFileName(const QString &name)
{
    QString s = name;
    // Backslashes are turned first so that the cut at the last slash works for both kinds of
    // separator on each platform.
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    s = s.section(QLatin1Char('/'), -1);
    s.remove(QStringLiteral(".."));
    s = s.trimmed();
    // Runs after the trim, since a dot behind leading blanks would otherwise stay at the front.
    while (s.startsWith(QLatin1Char('.')))
        s.remove(0, 1);
    if (s.isEmpty())
        s = QStringLiteral("texture");
    const QString ext = QFileInfo(s).suffix().toLower();
    static const QStringList writable = {QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                         QStringLiteral("gif"), QStringLiteral("png"), QStringLiteral("ico")};
    // The extension is appended, not replaced, so the result ends in one of the listed extensions
    // whatever came in.
    if (!writable.contains(ext))
        s += QStringLiteral(".bmp");
    return s;
}

// ---------------------------------------------------------------- shared with the 3D surface dialog

QImage TextureThumbPicture(const QImage &bitmap)
{
    // The bevel takes room on both sides of the cell, so the picture is smaller than the cell by
    // twice its width.
    const int side = TextureCell - 2 * TFillThumb::Bevel;
    return scaledThumb(bitmap, side, side);
}

int TextureScrollTop(int i)
{
    // The integer division drops the column, so the result is a whole number of cell heights.
    return ((i + 1) / TextureColumns) * TextureCell;
}

// Looks up a texture by its Index field and returns its position in the list. With duplicates the
// last one wins. Without a match the result is 0, which can't be told from a match in first place,
// and on an empty list it is no valid position; callers must check for that first.
int LastTexturePosition(const TArrayTTexture &textures, int32_t index, int count)
{
    int found = 0;
    for (int i = 0; i < count && i < int(textures.size()); ++i)
        if (textures[size_t(i)].Index == index)
            found = i;
    return found;
}

// The cells run row by row. Left and Right step through the list and wrap at its ends, while Up
// and Down go on in the neighbouring column when they leave the grid. Example with 4 columns and n
// = 10: Left from 0 gives 9, Right from 9 gives 0, Up from 0 gives 7, Down from 9 gives 2. It
// needs n of at least 1.
int TextureGridTarget(int key, int current, int n)
{
    int row = current / TextureColumns, col = current % TextureColumns;
    const int rows = (n - 1) / TextureColumns + 1;
    // The last row may be partly filled, and a column without a cell there ends one row higher.
    // With 4 columns and n = 10 there are 3 rows; column 3 would need cell 11, so its last row is
    // 1.
    auto lastRowOfColumn = [&](int c) { return rows - 1 - (c + (rows - 1) * TextureColumns > n - 1 ? 1 : 0); };
    if (key == Qt::Key_Left) {
        if (--col < 0)
            col = TextureColumns - 1, --row;
    } else if (key == Qt::Key_Right) {
        if (++col > TextureColumns - 1)
            col = 0, ++row;
    } else if (key == Qt::Key_Up) {
        if (--row < 0) {
            --col;
            if (col < 0)
                col = TextureColumns - 1;
            row = lastRowOfColumn(col);
        }
    } else if (key == Qt::Key_Down) {
        if (++row > lastRowOfColumn(col)) {
            if (++col > TextureColumns - 1)
                col = 0;
            row = 0;
        }
    }
    // Left from cell 0 arrives here as row -1 in the last column, which makes -1 and so selects
    // the last cell. A step past the last cell goes back to the first.
    const int next = row * TextureColumns + col;
    if (next < 0)
        return n - 1;
    return next > n - 1 ? 0 : next;
}

// The same walk as TextureGridTarget with the axes swapped, because the patterns fill the grid
// column by column: Up and Down step through the list, Left and Right go on in the neighbouring
// row at an edge.
int PatternGridTarget(int key, int current)
{
    const int columns = (PatternCount - 1) / PatternRows + 1;
    int col = current / PatternRows, row = current % PatternRows;
    // A row that has no cell in a partly filled last column ends one column earlier.
    auto lastColumnOfRow = [&](int r) { return columns - 1 - (r + (columns - 1) * PatternRows > PatternCount - 1 ? 1 : 0); };
    if (key == Qt::Key_Up) {
        if (--row < 0)
            row = PatternRows - 1, --col;
    } else if (key == Qt::Key_Down) {
        if (++row > PatternRows - 1)
            row = 0, ++col;
    } else if (key == Qt::Key_Left) {
        if (--col < 0) {
            --row;
            if (row < 0)
                row = PatternRows - 1;
            col = lastColumnOfRow(row);
        }
    } else if (key == Qt::Key_Right) {
        if (++col > lastColumnOfRow(row)) {
            if (++row > PatternRows - 1)
                row = 0;
            col = 0;
        }
    }
    const int next = col * PatternRows + row;
    if (next < 0)
        return PatternCount - 1;
    return next > PatternCount - 1 ? 0 : next;
}

// Turns a grid position into a brush style; the grid order differs from the order of the enum.
// Cells 1 to 10 give values 16 to 25, cells 12 to 17 give 2 to 7, cells 18 to 38 give 26 to 46,
// and cells from 39 on start at 8. The ranges must not overlap, or CellOfPatternStyle would find
// the wrong cell. Cell 0 and positions outside the grid give mbsClear.
TMyBrushStyle PatternStyleOfCell(int cell)
{
    if (cell <= 0 || cell >= PatternCount)
        return mbsClear;
    if (cell <= 10)
        return TMyBrushStyle(cell + 15);
    if (cell == 11)
        return mbsSolid;
    if (cell <= 17)
        return TMyBrushStyle(cell - 10);
    if (cell <= 38)
        return TMyBrushStyle(cell + 8);
    return TMyBrushStyle(cell - 31);
}

// Searches through PatternStyleOfCell instead of keeping a second table, so the two directions
// can't drift apart. A style without a cell gives 0, the cell of mbsClear.
int CellOfPatternStyle(TMyBrushStyle style)
{
    for (int c = 0; c < PatternCount; ++c)
        if (PatternStyleOfCell(c) == style)
            return c;
    return 0;
}

QImage PatternThumbPicture(TMyBrushStyle style, TColor lines, TColor back, int width, const QColor &panel, QSize size)
{
    QImage bmp(size, QImage::Format_RGB32);
    // The clear style is sorted out before its index is asked for. It shows the panel colour,
    // while another style without a bitmap shows the plain background colour.
    const QImage pattern =
        style == mbsClear ? QImage() : MakePatternBitmap(BrushStyleToIndex(style), lines, back, 1, width);
    if (pattern.isNull()) {
        bmp.fill(style == mbsClear ? panel : QColorOf(back));
    } else {
        QPainter p(&bmp);
        // A textured brush repeats the pattern bitmap over the thumbnail at its own size, without
        // scaling it.
        p.fillRect(bmp.rect(), QBrush(pattern));
    }
    return bmp;
}

// Centres the picture in the panel at the largest size that keeps its proportions, with at least
// one pixel free at each edge. Example: a 400x200 picture in a 309x203 panel has 307x201 of room;
// the width limits it, the height 153.5 rounds to 154, and the result is at (1, 24) with 307x154.
QRect FittedPictureRect(QSize panel, QSize picture)
{
    if (picture.width() <= 0 || picture.height() <= 0)
        return QRect();
    const int roomW = panel.width() - 2, roomH = panel.height() - 2;
    if (roomW <= 0 || roomH <= 0)
        return QRect(0, 0, 0, 0);
    // The two width to height ratios decide which side limits: a room wider than the picture fixes
    // the height, a narrower one fixes the width. The checks above keep both divisors from being
    // zero.
    const double r = double(roomW) / roomH, q = double(picture.width()) / picture.height();
    double w = roomW, h = roomH;
    if (r > q)
        w = roomH * q;
    else if (r < q)
        h = roomW / q;
    // Halves go to the even neighbour, as the form's rounding does.
    const int iw = int(std::nearbyint(w)), ih = int(std::nearbyint(h));
    return QRect((panel.width() - iw) / 2, (panel.height() - ih) / 2, iw, ih);
}

QString PictureSizeLabel(const QImage &picture)
{
    return picture.isNull() ? QString() : QStringLiteral(" (%1x%2)").arg(picture.width()).arg(picture.height());
}

// A missing file returns false without a message, so the caller may report it in its own way. A
// file that exists but can't be loaded is reported here. In both cases the picture is left null.
bool LoadFillPicture(const QString &fileName, QImage &picture)
{
    picture = QImage();
    if (!QFileInfo::exists(fileName))
        return false;
    if (!isRegularFile(fileName) || !LoadPictureFile(fileName, picture) || picture.isNull()) {
        picture = QImage();
        dialogs().ShowMessage(CannotLoadPictureText(fileName), CannotLoadPictureCaption());
        return false;
    }
    return true;
}

QStringList ChooseFillPictureFiles(QWidget *parent, bool multiple, const QString &folder)
{
    const QString title = QStringLiteral("Ouverture d'une image...");
    const QString selected = filterForExtension(fillPictureFiles().DefaultPictureExt);
    // An installed chooser replaces the dialog entirely and gets the folder as passed in; only the
    // Qt dialog has it go through DialogStartFolder.
    if (fileChooser())
        return fileChooser()(parent, title, folder, pictureFilter, selected, multiple);
    QFileDialog dialog(parent, title, DialogStartFolder(folder), pictureFilter);
    dialog.selectNameFilter(selected);
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(fillPictureFiles().DefaultPictureExt);
    // A cancelled dialog gives an empty list, which OpenFillPicture treats as an empty file name.
    if (ExecSystemDialog(dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

QImage OpenFillPicture(QWidget *parent, QStringList *recent)
{
    TFillPictureFiles &names = fillPictureFiles();
    // The pictures directory is offered only while no last file is known and only if it exists.
    // Otherwise the folder stays empty and the choice is left to ChooseFillPictureFiles.
    const QString folder = LastPictureFileName().isEmpty() && QFileInfo(names.PicturesDirectory).isDir()
                               ? names.PicturesDirectory
                               : QString();
    const QString file = ChooseFillPictureFiles(parent, false, folder).value(0);
    QImage picture;
    bool loaded = false;
    if (!file.isEmpty())
        loaded = LoadFillPicture(file, picture);
    // A file that failed to load changes neither the last file nor the default extension. After a
    // cancel the extension is kept too, since the empty name has no suffix.
    if (file.isEmpty() || loaded) {
        LastPictureFileName() = file; // a cancelled dialog leaves no last file
        const QString ext = QFileInfo(file).suffix().toLower();
        if (!ext.isEmpty())
            names.DefaultPictureExt = ext;
    }
    if (loaded && (picture.width() > 0 || picture.height() > 0))
        PutRecentPictureFirst(recent, file);
    return picture;
}

// Goes through the bitmap objects of one window and lets MarkTextureUsed compare each with the
// list. A null window is accepted, so callers can pass a neighbour that may not exist.
void MarkPanelTexturesUsed(IPanelOwner *window, TArrayTTexture &textures)
{
    if (!window)
        return;
    for (const auto &o : window->PanelDrawingHost()->ObjectTables().BitMapObjects)
        if (o)
            MarkTextureUsed(o->TextureBitMap, o->BkgStyle == bksTexture, o->TextureIndice, o->TextureName, textures);
}

void ReportMissingRecentPicture(QStringList *recent, const QString &fileName)
{
    dialogs().ShowMessage(QStringLiteral("Le fichier %1 n'existe pas!\r\rOuverture abandonnée...").arg(fileName),
                          QStringLiteral("Le fichier spécifié n'existe pas!"));
    // The entry is dropped after the message, with each repeat of it, so the missing file isn't
    // offered from this list again.
    if (recent)
        recent->removeAll(fileName);
}

void PutRecentPictureFirst(QStringList *recent, const QString &fileName)
{
    if (!recent || fileName.isEmpty())
        return;
    // Removing before prepending keeps the name from standing twice in the list. The length of the
    // list isn't limited here.
    recent->removeAll(fileName);
    recent->prepend(fileName);
}

// Loads the files and appends a record for each new one, copying pictures from elsewhere into the
// user folder. A file that can't be loaded is reported and skipped, and the others go on. Failed
// is set only for an empty file list, so a caller learns from Added whether anything came in.
TAddedTextures AddTextureFiles(TArrayTTexture &textures, const QStringList &files)
{
    TAddedTextures result;
    if (files.isEmpty()) {
        result.Failed = true;
        return result;
    }
    const QString userFolder = fillPictureFiles().UserTexturesFolder();
    QDir().mkpath(userFolder);
    const QString stock = QDir::cleanPath(StockTexturesFolder());
    // Compares the file name without its folder, so a file named like a listed texture is passed
    // over silently even if it lies in another folder.
    auto listed = [&textures](const QString &file) {
        const QString name = QFileInfo(file).fileName();
        for (const TTexture &t : textures)
            if (t.Name == name)
                return true;
        return false;
    };
    for (const QString &file : files) {
        if (listed(file))
            continue;
        QImage picture;
        if (!isRegularFile(file) || !LoadPictureFile(file, picture) || picture.isNull()) {
            dialogs().ShowMessage(CannotLoadPictureText(file), CannotLoadPictureCaption());
            continue;
        }
        // Tested after the load, so the message appears only when a usable picture has no room
        // left. Textures added before it stay in the list.
        if (int(textures.size()) >= MaxTextures) {
            dialogs().MessageDlgDSA(20, QStringLiteral("Nombre maximum (%1) de textures autorisé atteint!").arg(MaxTextures),
                                    QStringLiteral("Chargement de textures..."), TMsgDlgType::mtError, mbOK);
            result.LimitReached = true;
            break;
        }
        QString path = file;
        // Files in the stock folder or already in the user folder are used where they are; only
        // the others are copied.
        const bool isStock = !stock.isEmpty() && QDir::cleanPath(QFileInfo(file).absolutePath()) == stock;
        if (!isStock && QFileInfo(userFolder).isDir()
            && QDir::cleanPath(QFileInfo(file).absolutePath()) != QDir::cleanPath(userFolder)) {
            // Never over a file of the user folder: the same picture is reused, another one
            // of that name gets a free name.
            QString existing;
            // If neither an identical file nor a successful copy is found, path keeps the original
            // file and the texture is still added from there.
            const QString target = FreeFileNameIn(userFolder, QFileInfo(file).fileName(), file, &existing);
            if (!existing.isEmpty())
                path = existing;
            else if (!target.isEmpty() && copyPictureFile(file, target))
                path = target;
        }
        TTexture t;
        t.FileName = path;
        // Taken from the final path, not from the chosen file: a "wood.png" copied as "wood_2.png"
        // is listed under the second name.
        t.Name = QFileInfo(path).fileName();
        t.Stock = isStock;
        t.IsUser = !isStock;
        t.Bitmap = picture;
        // Taken before the append, so the index equals the position the record gets. TMyTextureBox
        // relies on that match when it labels a clicked thumbnail.
        t.Index = int32_t(textures.size());
        textures.push_back(t);
        ++result.Added;
    }
    return result;
}

// Works in two steps: the chosen texture is appended if the list lacks it, then each record that
// has a bitmap but no file is saved to the user folder. The second step runs even when adopt is
// false. textureName is changed when the chosen texture gets another name on saving.
void AdoptTexture(TArrayTTexture &textures, bool adopt, QString &textureName, const QImage &bitmap)
{
    if (adopt && !bitmap.isNull()) {
        bool listed = false;
        // Name and size decide, the pixels aren't compared. The same name with another size is
        // therefore adopted as a separate texture.
        for (const TTexture &t : textures)
            if (t.Name == textureName && t.Bitmap.size() == bitmap.size())
                listed = true;
        if (!listed) {
            // FileName stays empty here, and that is what makes the loop below save this record.
            TTexture t;
            t.Index = int32_t(textures.size());
            t.Used = true;
            t.Name = textureName;
            t.IsUser = true;
            t.Bitmap = bitmap;
            textures.push_back(t);
        }
    }
    const QString folder = fillPictureFiles().UserTexturesFolder();
    QDir().mkpath(folder);
    // Without the folder nothing is saved, but the records stay in the list with an empty
    // FileName, so a later call tries them again.
    if (!QFileInfo(folder).isDir())
        return;
    for (TTexture &t : textures) {
        if (!t.FileName.isEmpty() || t.Bitmap.isNull())
            continue;
        // The name comes from a document: only its base name goes into the folder, under a
        // name no other file has.
        const QString path = FreeFileNameIn(folder, SafeTextureFileName(t.Name), QString(), nullptr);
        // A failed save skips only this record, which keeps its old name and its empty FileName.
        if (path.isEmpty() || !SavePictureFile(t.Bitmap, path))
            continue;
        // Adds the owner's write permission to those the file already has.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        // Kept before the rename, since the test below must compare the chosen name with the name
        // the record had until now.
        const QString oldName = t.Name;
        t.FileName = path;
        t.Name = QFileInfo(path).fileName();
        t.Stock = false;
        t.IsUser = true;
        // The chosen texture follows its record under the new name.
        if (adopt && textureName == oldName && t.Bitmap.size() == bitmap.size())
            textureName = t.Name;
    }
}

// ---------------------------------------------------------------- building the pages

void TMyTextureBox::buildTexturesPage()
{
    BuildTexturesControls({QRect(6, 10, 309, 231), 242, QRect(298, 242, 17, 18), 266});
}

void TMyTextureBox::buildImagePage()
{
    BuildPictureControls({127, QRect(6, 38, 309, 203), 242,
                          {"ce graphique 2D", "l'autre graphique 2D", "le graphique 3D n°1", "le graphique 3D n°2"}});
    QWidget *p = TabSheetBitMap;
    CheckBoxBkgBrushBitMapLocked = new QCheckBox(QStringLiteral("Respecter les proportions de l'image"), p);
    CheckBoxBkgBrushBitMapLocked->setObjectName(QStringLiteral("CheckBoxBkgBrushBitMapLocked"));
    CheckBoxBkgBrushBitMapLocked->setToolTip(
        QStringLiteral("Respecter les proportions initiales de l'image plutôt que la distordre pour correspondre "
                       "aux dimensions de l'objet"));
    CheckBoxBkgBrushBitMapLocked->move(6, 268);
    CheckBoxBkgBrushBitMapLocked->adjustSize();
    // Stays hidden until TakePicture shows it, as the option has no meaning without a picture.
    CheckBoxBkgBrushBitMapLocked->hide();
    // Qt emits clicked for the user's action but not for setChecked, so code that sets the box
    // must set the field itself.
    connect(CheckBoxBkgBrushBitMapLocked, &QCheckBox::clicked, this,
            [this] { BBkgBrushBitMapLocked = CheckBoxBkgBrushBitMapLocked->isChecked(); });
    // Stores the position given above, so that it can still be read after the box has been moved.
    CheckBoxBkgBrushBitMapLocked->setProperty("designTop", CheckBoxBkgBrushBitMapLocked->y());
}

void TMyTextureBox::buildMotifsPage()
{
    BuildMotifsControls(118, QRect(126, 246, 190, 20));
    TBSubmenuItemBkgStyleWidth->setAutoRaise(true);
    ThicknessMenu = new QMenu(this);
    ThicknessMenu->setObjectName(QStringLiteral("ThicknessMenu"));
    // The actions must be added in order of width and nothing else may enter this menu, because
    // PrepareThicknessMenu takes the action at position i for width i + 1.
    for (int w = 1; w <= 9; ++w) {
        QAction *a = ThicknessMenu->addAction(QString::number(w));
        a->setCheckable(true);
        // The images count from 0, so width 1 takes image 0. Without an owner or with too few
        // images the item shows its number alone.
        if (OwnerGraph && w - 1 < OwnerGraph->PanelThicknessImages().size())
            a->setIcon(QIcon(QPixmap::fromImage(OwnerGraph->PanelThicknessImages().at(w - 1))));
        connect(a, &QAction::triggered, this, [this, w] { ThicknessItemClick(w); });
    }
    TBSubmenuItemBkgStyleWidth->setMenu(ThicknessMenu);
    // The check marks are set again on each opening, so they follow a width changed elsewhere.
    connect(ThicknessMenu, &QMenu::aboutToShow, this, [this] { PrepareThicknessMenu(BkgBrushStyleWidth); });
}

TColor TMyTextureBox::PanelMotifColor() const
{
    const QColor c = PanelMotif->palette().color(PanelMotif->backgroundRole());
    return RGBColor(c.red(), c.green(), c.blue());
}

// ---------------------------------------------------------------- textures

bool TMyTextureBox::IsTextureListed(const QString &fileName, int width, int height) const
{
    // Only the base name is compared. A size of 0 by 0 stands for any size; otherwise both
    // dimensions must match.
    const QString name = QFileInfo(fileName).fileName();
    for (const TTexture &t : TabTextures)
        if (t.Name == name
            && ((t.Bitmap.width() == width && t.Bitmap.height() == height) || (width == 0 && height == 0)))
            return true;
    return false;
}

void TMyTextureBox::EnsureCurrentTexture()
{
    // TextureName is passed by reference and may come back changed if the texture was saved under
    // a free name. With another fill style no texture is adopted, but unsaved ones are still
    // written.
    AdoptTexture(TabTextures, BkgStyle == bksTexture && !TextureBitMap.isNull(), TextureName, TextureBitMap);
}

void TMyTextureBox::TextureThumbClick(TFillThumb *thumb)
{
    MyTexturesImagesClick(thumb);
}

void TMyTextureBox::ConfirmChoice()
{
    ButtonOkClick();
}

// Makes the thumbnails act as one group: the sender is selected and the others go back to their
// default state. A thumbnail beyond the end of the texture list can't be chosen.
void TMyTextureBox::MyTexturesImagesClick(TFillThumb *sender)
{
    for (size_t i = 0; i < TextureThumbs.size(); ++i) {
        TFillThumb *t = TextureThumbs[i];
        if (t == sender && i < TabTextures.size()) {
            t->SetState(TFillThumb::stClicked1);
            // Set before TextureLabel is called, because the status icon there follows
            // TextureIndice.
            TextureIndice = TabTextures[i].Index;
            TextureName = TabTextures[i].Name;
            SetTextureBitMap(TabTextures[i].Bitmap);
            TextureLabel(int(i));
        } else if (t->State() != TFillThumb::stDefault) {
            t->SetState(TFillThumb::stDefault);
        }
    }
    UpdatePreview();
    if (!ScrollBoxTextures->hasFocus())
        ScrollBoxTextures->setFocus();
}

void TMyTextureBox::TextureLabel(int k)
{
    // LastTexturePosition returns 0 for an empty list too, and using that as a position would read
    // past the end.
    if (TabTextures.empty())
        return;
    const int n = int(TabTextures.size());
    const TTexture &t = TabTextures[size_t(LastTexturePosition(TabTextures, k, n))];
    LabelTextureFileName->setText(
        QStringLiteral("%1 (%2x%3)").arg(t.Name).arg(t.Bitmap.width()).arg(t.Bitmap.height()));
    // The text describes texture k, but the icon belongs to the current TextureIndice. An index
    // that isn't found falls back to the first texture in both cases.
    const TTexture &current = TabTextures[size_t(LastTexturePosition(TabTextures, TextureIndice, n))];
    ImageTextureStatus->setPixmap(QPixmap::fromImage(TextureStatusIcon(current.Stock)));
}

void TMyTextureBox::SelectInitialTexture()
{
    if (!TexturesVisible || BkgStyle != bksTexture || TextureIndice < 0 || TextureBitMap.isNull())
        return;
    PageControl1->setCurrentWidget(TabSheetTextures);
    for (size_t i = 0; i < TextureThumbs.size() && i < TabTextures.size(); ++i) {
        const TTexture &t = TabTextures[i];
        // The texture is found again by name and size instead of by the stored index, since its
        // place in the list may have changed. TextureIndice is then set to the place found.
        if (t.Name == TextureName && t.Bitmap.size() == TextureBitMap.size()) {
            TextureThumbs[i]->SetState(TFillThumb::stClicked1);
            TextureLabel(int(i));
            ScrollToTexture(int(i));
            TextureIndice = int(i);
            ScrollBoxTextures->setFocus();
        }
    }
}

void TMyTextureBox::RunTexturesManager()
{
    TFTexturesManagerDialog manager(this);
    // The flags are cleared first and built again from the two graph windows, so a texture that is
    // no longer drawn doesn't stay marked.
    for (TTexture &t : TabTextures)
        t.Used = false;
    if (OwnerGraph) {
        MarkPanelTexturesUsed(OwnerGraph, TabTextures);
        // PanelOtherGraph may give null, which the called function accepts.
        MarkPanelTexturesUsed(OwnerGraph->PanelOtherGraph(), TabTextures);
    }
    manager.SetTextures(TabTextures);
    // On a cancel no list is taken back from the manager; the Used flags set above remain.
    if (!manager.execute())
        return;
    TakeManagedTextures(manager.Textures(), BkgStyle == bksTexture && TextureIndice >= 0 && !TextureBitMap.isNull(),
                        false);
}

// ---------------------------------------------------------------- picture

void TMyTextureBox::ShowCannotLoad(const QString &path)
{
    dialogs().ShowMessage(CannotLoadPictureText(path), CannotLoadPictureCaption());
}

void TMyTextureBox::TBSubmenuItemImageSelectPopup()
{
    // The captions and the offered flags go by position: this graph, its neighbour, then the two
    // windows of the other kind. Without an owner none of the four is offered.
    const bool is3D = OwnerGraph && OwnerGraph->PanelOwnerIs3D();
    static const char *const captions2D[4] = {"ce graphique 2D", "l'autre graphique 2D", "le graphique 3D n°1",
                                              "le graphique 3D n°2"};
    static const char *const captions3D[4] = {"ce graphique 3D", "l'autre graphique 3D", "le graphique 2D n°1",
                                              "le graphique 2D n°2"};
    // The two windows of the other kind: the 3D ones for a 2D owner, the 2D ones for a 3D owner.
    const bool offered[4] = {OwnerGraph != nullptr, OwnerGraph && OwnerGraph->PanelOtherGraph(),
                             OwnerGraph && OtherKindWindow(is3D, 0), OwnerGraph && OtherKindWindow(is3D, 1)};
    PrepareSourcesMenu(is3D ? captions3D : captions2D, offered);
}

void TMyTextureBox::TakePicture(const QImage &picture)
{
    CheckBoxBkgBrushBitMapLocked->show();
    // The picture must be set first, since PictureLabel and ShowPicture both read ImageBitMap.
    SetImageBitMap(picture);
    PictureLabel();
    ShowPicture();
}

bool TMyTextureBox::LoadPictureForFill(const QString &fileName, QImage &picture)
{
    return LoadFillPicture(fileName, picture);
}

void TMyTextureBox::CreateBitMapObject(QAction *item)
{
    // Stays null when the chosen source has no window or gives nothing. The size test at the end
    // then leaves the present picture as it is.
    QImage picture;
    if (item == TBItemBitMapObjectThisGraph) {
        if (OwnerGraph)
            OwnerGraph->PanelGraphPicture(picture);
    } else if (item == TBItemBitMapObjectTheOtherGraph) {
        if (IPanelOwner *other = OwnerGraph ? OwnerGraph->PanelOtherGraph() : nullptr)
            other->PanelGraphPicture(picture);
    } else if (item == TBItemBitMapObjectTheGraphXD1 || item == TBItemBitMapObjectTheGraphXD2) {
        // The first of the two items asks for window 0 of the other kind and the second for window
        // 1, the same numbering as in TBSubmenuItemImageSelectPopup.
        if (OwnerGraph)
            OtherKindPicture(OwnerGraph->PanelOwnerIs3D(), item == TBItemBitMapObjectTheGraphXD1 ? 0 : 1, picture);
    } else {
        picture = PictureFromFileOrClipboard(item);
    }
    if (picture.width() <= 0 || picture.height() <= 0)
        return;
    TakePicture(picture);
}

void TMyTextureBox::PictureLabel()
{
    LabelImageBitMap->setText(PictureSizeLabel(ImageBitMap));
}

void TMyTextureBox::ShowPicture()
{
    // A null picture has no proportions to fit, so the widget keeps its place and only its content
    // is replaced.
    if (!ImageBitMap.isNull())
        ImageShowBitMap->setGeometry(FittedPictureRect(PanelImage->size(), ImageBitMap.size()));
    ImageShowBitMap->SetPicture(ImageBitMap);
    UpdatePreview();
}

// ---------------------------------------------------------------- patterns

TMyBrushStyle TMyTextureBox::PatternOfCell(int cell)
{
    return PatternStyleOfCell(cell);
}

int TMyTextureBox::CellOfPattern(TMyBrushStyle style)
{
    return CellOfPatternStyle(style);
}

void TMyTextureBox::DrawPatternThumbs()
{
    DrawPatternPictures();
}

void TMyTextureBox::PrepareThicknessMenu(int width)
{
    const QList<QAction *> items = ThicknessMenu->actions();
    // A width outside the menu's range leaves all items unchecked. setChecked doesn't emit
    // triggered, so this can't call ThicknessItemClick again.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(width == i + 1);
    CurrentColorItem = TBSubmenuItemBkgStyleWidth->objectName();
}

void TMyTextureBox::ThicknessItemClick(int width)
{
    // Choosing the current width again skips redrawing the thumbnails.
    if (width != BkgBrushStyleWidth) {
        BkgBrushStyleWidth = width;
        DrawPatternThumbs();
    }
    // Needed even for an unchanged width: a click toggles a checkable action, so the current item
    // would otherwise lose its mark.
    PrepareThicknessMenu(BkgBrushStyleWidth);
}

// ---------------------------------------------------------------- keys

bool TMyTextureBox::EditReceiverKeyDown(int key)
{
    return ArrowKeyDown(key, true);
}

bool TMyTextureBox::eventFilter(QObject *watched, QEvent *event)
{
    bool result = false;
    // A true return means the event was dealt with and result holds the answer for Qt. Other
    // events go on to the base class.
    if (PagesEventFilter(watched, event, result))
        return result;
    return TModalForm::eventFilter(watched, event);
}

} // namespace jorvane
