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
#include <memory>

class QFile;
class QIODevice;
class QSaveFile;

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

// A save that is written piece by piece over a long time (a video recording), through the same
// temporary file in the target's folder as the saves above, kept open between the pieces.
// Commit puts it in place of the target once every byte is known to be on disk; Cancel, or
// the end of the object without Commit, leaves the target with its old bytes (or absent).
class TLongSave {
public:
    explicit TLongSave(const QString &path);
    ~TLongSave();
    TLongSave(const TLongSave &) = delete;
    TLongSave &operator=(const TLongSave &) = delete;

    // False when the target's folder cannot take the temporary file (missing, read-only).
    bool Open();
    bool IsOpen() const { return file_ != nullptr; }
    // The bytes written so far: where the next Append goes.
    qint64 Size() const { return size_; }
    // Adds bytes at the end. False when the disk refused some of them: the tail may then
    // hold part of them, which Truncate takes away.
    bool Append(const char *data, qint64 count);
    bool Append(const QByteArray &bytes) { return Append(bytes.constData(), bytes.size()); }
    // Writes over bytes already written (a size or a count known only at the end).
    bool WriteAt(qint64 position, const QByteArray &bytes);
    // Drops every byte from size on.
    bool Truncate(qint64 size);
    // Puts the file in place of the target; false (the target as it was) when any byte could
    // not be made sure of. The save is closed either way.
    bool Commit(QString *error = nullptr);
    void Cancel();

private:
    QString path_;
    std::unique_ptr<QSaveFile> file_;
    qint64 size_ = 0;
};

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
