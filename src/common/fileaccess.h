#pragma once
// How the program touches files of its own and of the user: every save and every read of a
// file named from outside goes through here.
//
// Saving: the whole content is made in memory first, then written to a temporary file in the
// target's folder which is renamed over the target only when every byte of it is known to be
// on disk. Any failure (a full disk, a size limit, a folder that cannot be written) leaves the
// target with its old bytes and reports the failure.
//
// Reading: only regular files are opened, never a pipe, a device or a socket (which could
// block for ever or never end), and a reader that takes a whole file takes at most what its
// format can hold.
#include <QByteArray>
#include <QString>

#include <functional>

class QFile;
class QIODevice;

namespace jorvane {

// "Le fichier <fileName>\rne peut être ouvert pour l'écriture.\rLe fichier est peut-être
// protégé en écriture ou le disque est plein."
QString CannotWriteFileText(const QString &fileName);

// Replaces the file at path by bytes. False, with the text above in *error when asked and the
// target as it was, when anything fails.
bool SaveBytesToFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Produce writes the whole content of the file to the device it is given (positioned at the
// start of the content, so that device positions are file offsets) and returns false when it
// cannot; then nothing is written. An exception from produce passes through, nothing written.
using FileProducer = std::function<bool(QIODevice &device)>;
bool SaveFile(const QString &path, const FileProducer &produce, QString *error = nullptr);

// Opens path for reading when it names a regular file (a link to one is followed); false for
// anything else, and for a file that cannot be opened. The open never waits on a pipe that
// might have replaced the file after the check.
bool OpenRegularFile(QFile &file, const QString &path);

// The rest of a file opened by OpenRegularFile, when it holds at most maxBytes bytes; false,
// with bytes empty, when it holds more (also when it grows beyond that while it is read) or
// cannot be read.
bool ReadOpenFile(QFile &file, qint64 maxBytes, QByteArray &bytes);

// The rest of an open device (a buffer, a socket), read piece by piece up to its end, when it
// holds at most maxBytes bytes; false, with bytes empty, when it holds more or cannot be read.
// No buffer of maxBytes is made up front.
bool ReadOpenDevice(QIODevice &device, qint64 maxBytes, QByteArray &bytes);

// The whole content of a regular file of at most maxBytes bytes. False, with bytes empty,
// for anything else: not a regular file, unreadable, or longer than maxBytes (also when it
// grows beyond that while it is read).
bool ReadRegularFile(const QString &path, qint64 maxBytes, QByteArray &bytes);

} // namespace jorvane
