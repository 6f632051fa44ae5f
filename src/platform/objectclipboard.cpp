/*
 * Exchanges drawing objects, pictures and text with the system clipboard. Each write fills one
 * QMimeData and hands it over whole, so its formats replace the former content in a single step.
 * Every access goes through SystemClipboard and gives false or an empty result when that returns
 * null.
 */
#include "platform/objectclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace jorvane {

namespace {

QClipboard *SystemClipboard()
{
    // QGuiApplication::clipboard() needs a GUI application object; under a plain QCoreApplication,
    // or with no application at all, the answer is null.
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr
               ? QGuiApplication::clipboard()
               : nullptr;
}

} // namespace

QString PrivateClipboardMimeType(const QString &formatName)
{
    // For the format name "Shape" this gives application/x-qt-windows-mime;value="Shape".
    return QStringLiteral("application/x-qt-windows-mime;value=\"%1\"").arg(formatName);
}

bool PutObjectOnClipboard(const QString &formatName, const QByteArray &block,
                          const QImage &picture, const QString &text)
{
    QClipboard *clipboard = SystemClipboard();
    if (clipboard == nullptr)
        return false;
    auto *data = new QMimeData;
    data->setData(PrivateClipboardMimeType(formatName), block);
    if (!picture.isNull())
        data->setImageData(picture);
    if (!text.isEmpty())
        data->setText(text);
    clipboard->setMimeData(data); // the clipboard owns it from here
    return true;
}

std::optional<QByteArray> ObjectBlockOnClipboard(const QString &formatName)
{
    QClipboard *clipboard = SystemClipboard();
    if (clipboard == nullptr)
        return std::nullopt;
    const QMimeData *data = clipboard->mimeData();
    const QString type = PrivateClipboardMimeType(formatName);
    // nullopt means the format is absent, which callers can tell apart from a block that is
    // present but empty.
    if (data == nullptr || !data->hasFormat(type))
        return std::nullopt;
    return data->data(type);
}

bool PutPictureOnClipboard(const QImage &picture)
{
    QClipboard *clipboard = SystemClipboard();
    if (clipboard == nullptr)
        return false;
    auto *data = new QMimeData;
    data->setImageData(picture);
    clipboard->setMimeData(data);
    return true;
}

QImage ClipboardPicture()
{
    QClipboard *clipboard = SystemClipboard();
    return clipboard != nullptr ? clipboard->image() : QImage();
}

QString ClipboardText()
{
    QClipboard *clipboard = SystemClipboard();
    return clipboard != nullptr ? clipboard->text() : QString();
}

} // namespace jorvane
