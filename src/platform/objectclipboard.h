#pragma once
// The system clipboard as the drawing objects use it: one private block per object kind under
// a format name of ours, beside a picture of the object (and, for texts, the plain text), all
// put there at once. A format name travels as the MIME type other programs of this kind use
// for private formats, so that a copy survives between two running instances.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

namespace jorvane {

// The MIME type under which a private clipboard format name is stored.
QString PrivateClipboardMimeType(const QString &formatName);

// Empties the clipboard and puts on it the block under formatName, the picture (when not null)
// and the text (when not empty). False when there is no clipboard to write to.
bool PutObjectOnClipboard(const QString &formatName, const QByteArray &block,
                          const QImage &picture, const QString &text = QString());

// The block under formatName on the clipboard, or nothing.
std::optional<QByteArray> ObjectBlockOnClipboard(const QString &formatName);

// Empties the clipboard and puts the picture alone on it. False without a clipboard.
bool PutPictureOnClipboard(const QImage &picture);

// The picture on the clipboard (null when there is none).
QImage ClipboardPicture();

// The plain text on the clipboard (empty when there is none).
QString ClipboardText();

} // namespace jorvane
