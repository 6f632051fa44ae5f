/*
 * Draws or collects the pictures the windows share, buffers history lines and passes texture calls
 * on to the texture library. The constructor empties the shared entry lists, fills the pictures
 * and then registers the object in a file-level pointer, which FormData() returns until the
 * destructor clears it. Texture settings are only converted here between the stored form and the
 * library's form; the library itself holds the textures.
 */
#include "calculator/windows/tformdata.h"

#include <QPainter>
#include <QPainterPath>

#include "calculator/startup/tdocmodified.h"
#include "common/program/dialogs.h"
#include "controls/entries/entryrichedit.h"
#include "controls/entries/operatorpictures.h"
#include "controls/textures/texturelibrary.h"
#include "settings/registrystore.h"

namespace jorvane {

namespace {

TFormData *dataFormInstance = nullptr;

QPixmap fontMark(bool scalable)
{
    QPixmap p(14, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(11);
    f.setBold(true);
    g.setFont(f);
    g.setPen(scalable ? QColor(30, 90, 200) : QColor(120, 120, 120));
    g.drawText(QRect(0, 0, 14, 12), Qt::AlignCenter, scalable ? QStringLiteral("T") : QStringLiteral("a"));
    return p;
}

QPixmap viewGlyph(bool open)
{
    QPixmap p(12, 12);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(60, 60, 60));
    g.setBrush(QColor(250, 250, 250));
    g.drawRect(0, 0, 11, 11);
    for (int y = 3; y <= 9; y += 3)
        g.drawLine(2, y, 9, y);
    if (!open) {
        g.setPen(QPen(QColor(200, 0, 0), 2));
        g.drawLine(2, 2, 9, 9);
    }
    return p;
}

} // namespace

TFormData::TFormData()
{
    setObjectName(QStringLiteral("FormData"));
    entryLists().reset();
    TBImageListBonhomme = EntryStateFigures();
    // The list position equals the flag passed to fontMark: false at 0, true at 1.
    TBImageListComboBoxFont = {fontMark(false), fontMark(true)};
    TBImageListListeOperateurs = MakeOperatorListPictures();
    ImageOpenRichEditView = viewGlyph(true);
    ImageCloseRichEditView = viewGlyph(false);
    QImage exit(32, 32, QImage::Format_RGB32);
    exit.fill(QColor(255, 255, 255));
    {
        // The inner scope ends the painter before the finished image is copied into the member.
        QPainter g(&exit);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QPen(QColor(180, 30, 30), 3));
        g.drawEllipse(QRectF(5, 5, 22, 22));
        g.drawLine(QPointF(16, 2), QPointF(16, 15));
    }
    ImageExitTrelvoDlg = exit;
    ImageBigJorvaneIco = EntryStateFigures().at(1).scaled(38, 26);
    dataFormInstance = this;
}

TFormData::~TFormData()
{
    // Only the registered instance clears the pointer, so destroying an older one does not
    // unregister a newer one.
    if (dataFormInstance == this)
        dataFormInstance = nullptr;
}

void TFormData::AddPendingHistory(const QString &line)
{
    PendingHistory_.append(line);
    if (!busyState().DocumentLoading && !PendingHistory_.isEmpty())
        DocModified().SetModified(true);
}

QStringList TFormData::TakePendingHistory()
{
    QStringList lines;
    // The swap leaves the member empty, so a second call returns no lines until new ones are
    // added.
    lines.swap(PendingHistory_);
    return lines;
}

TArrayTTexture &TFormData::Textures()
{
    return TextureLibrary();
}

int TFormData::FNTextures() const
{
    return static_cast<int>(TextureLibrary().size());
}

void TFormData::LoadTexturesConfig()
{
    std::vector<TTextureSetting> entries;
    for (const TextureEntry &e : LoadTexturesList(MaxTextures))
        entries.push_back(TTextureSetting{e.File, e.IsUser});
    jorvane::LoadTexturesConfig(entries);
}

void TFormData::LoadTextures()
{
    // The namespace qualifier is needed: unqualified, the name would find this method and call
    // itself without end.
    jorvane::LoadTextures();
}

void TFormData::SetTextures(const TArrayTTexture &textures)
{
    jorvane::SetTextures(textures);
}

bool TFormData::SaveTextures() const
{
    // An unloaded library is reported as success, so callers see false only when writing the list
    // failed.
    if (!TextureLibraryLoaded())
        return true;
    QList<TextureEntry> list;
    for (const TTextureSetting &t : TexturesSettings())
        list.append(TextureEntry{t.File, t.IsUser});
    return SaveTexturesList(list);
}

TFormData *FormData()
{
    return dataFormInstance;
}

} // namespace jorvane
