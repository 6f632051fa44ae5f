#include "common/fileaccess.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jorvane {

namespace {

// Bytes handed to the disk per write call.
constexpr qint64 WriteChunk = qint64(1) << 20;

bool failed(QString *error, const QString &path)
{
    if (error)
        *error = CannotWriteFileText(path);
    return false;
}

} // namespace

QString CannotWriteFileText(const QString &fileName)
{
    return QStringLiteral("Le fichier ") + fileName
           + QStringLiteral("\rne peut être ouvert pour l'écriture.\rLe fichier est peut-être "
                            "protégé en écriture ou le disque est plein.");
}

bool SaveBytesToFile(const QString &path, const QByteArray &bytes, QString *error)
{
    if (path.isEmpty())
        return failed(error, path);
    QSaveFile file(path);
    // Unbuffered: a buffered last block would only reach the disk inside commit(), which
    // does not report its failure and would put a cut file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(error, path);
    bool ok = true;
    for (qint64 done = 0; ok && done < bytes.size();) {
        const qint64 part = qMin(WriteChunk, bytes.size() - done);
        ok = file.write(bytes.constData() + done, part) == part;
        done += part;
    }
    // The temporary file must hold every byte before it may replace the target.
    ok = ok && file.flush() && file.error() == QFileDevice::NoError && file.size() == bytes.size();
    if (!ok) {
        file.cancelWriting();
        return failed(error, path);
    }
    if (!file.commit())
        return failed(error, path);
    return true;
}

bool SaveFile(const QString &path, const FileProducer &produce, QString *error)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly) || !produce(buffer))
            return failed(error, path);
    }
    return SaveBytesToFile(path, bytes, error);
}

bool OpenRegularFile(QFile &file, const QString &path)
{
    if (file.isOpen())
        file.close();
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    // Non-blocking, so that a pipe put in the file's place after the check cannot hold the
    // open; what was opened is checked again before anything is read.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || flags < 0
        || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return false;
    }
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool ReadRegularFile(const QString &path, qint64 maxBytes, QByteArray &bytes)
{
    bytes.clear();
    QFile file;
    return OpenRegularFile(file, path) && ReadOpenFile(file, maxBytes, bytes);
}

bool ReadOpenFile(QFile &file, qint64 maxBytes, QByteArray &bytes)
{
    bytes.clear();
    const qint64 size = file.size() - file.pos();
    if (size < 0 || size > maxBytes)
        return false;
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(data.data() + got, size - got);
        if (n < 0)
            return false;
        if (n == 0)
            break; // the file was cut while we read it: keep what it holds now
        got += n;
    }
    data.truncate(qsizetype(got));
    // A file that grew past its size while it was read is not taken whole.
    char extra = 0;
    if (got == size && file.read(&extra, 1) != 0)
        return false;
    bytes = std::move(data);
    return true;
}

bool ReadOpenDevice(QIODevice &device, qint64 maxBytes, QByteArray &bytes)
{
    bytes.clear();
    QByteArray data;
    char piece[65536];
    for (;;) {
        const qint64 n = device.read(piece, qint64(sizeof piece));
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (qint64(data.size()) + n > maxBytes)
            return false;
        data.append(piece, qsizetype(n));
    }
    bytes = std::move(data);
    return true;
}

} // namespace jorvane
