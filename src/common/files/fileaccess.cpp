#include "common/files/fileaccess.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace jorvane {

namespace {

// Bytes handed to the disk per write call.
constexpr qint64 WriteChunk = qint64(1) << 20;

// Writes count bytes at position of the open file fd; false when any of them could not be
// written. *written: how many were.
bool writeAllAt(int fd, qint64 position, const char *data, qint64 count, qint64 &written)
{
    written = 0;
    while (written < count) {
        const ssize_t n = ::pwrite(fd, data + written, size_t(qMin(WriteChunk, count - written)),
                                   off_t(position + written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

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
    TLongSave file(path);
    if (!file.Open() || !file.Append(bytes))
        return failed(error, path);
    return file.Commit(error);
}

TLongSave::TLongSave(const QString &path) : path_(path) {}

TLongSave::~TLongSave()
{
    Cancel();
}

bool TLongSave::Open()
{
    Cancel();
    if (path_.isEmpty())
        return false;
    // A file its owner marked read-only keeps its bytes, whoever saves: the rename of the
    // temporary file would otherwise replace it (the superuser passes every permission check).
    const QFileInfo target(path_);
    if (target.exists() && !(target.permissions() & QFileDevice::WriteOwner))
        return false;
    auto file = std::make_unique<QSaveFile>(path_);
    // Unbuffered: a buffered last block would only reach the disk inside commit(), which
    // does not report its failure and would put a cut file in place of the old one.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    file_ = std::move(file);
    size_ = 0;
    return true;
}

// The pieces go to the temporary file's descriptor and every write is checked here: after
// one failed write QSaveFile refuses every later one and the commit, and a recording that met
// a full disk must still be closed with the frames it holds.
bool TLongSave::Append(const char *data, qint64 count)
{
    if (!file_ || count < 0)
        return false;
    qint64 written = 0;
    const bool ok = writeAllAt(file_->handle(), size_, data, count, written);
    size_ += written;
    return ok;
}

bool TLongSave::WriteAt(qint64 position, const QByteArray &bytes)
{
    qint64 written = 0;
    return file_ && position >= 0 && position + bytes.size() <= size_
           && writeAllAt(file_->handle(), position, bytes.constData(), bytes.size(), written);
}

bool TLongSave::Truncate(qint64 size)
{
    if (!file_ || size < 0 || size > size_ || ::ftruncate(file_->handle(), off_t(size)) != 0)
        return false;
    size_ = size;
    return true;
}

bool TLongSave::Commit(QString *error)
{
    if (!file_)
        return failed(error, path_);
    std::unique_ptr<QSaveFile> file = std::move(file_);
    // The temporary file must hold every byte before it may replace the target.
    if (!file->flush() || file->error() != QFileDevice::NoError || file->size() != size_) {
        file->cancelWriting();
        return failed(error, path_);
    }
    if (!file->commit())
        return failed(error, path_);
    return true;
}

void TLongSave::Cancel()
{
    if (file_)
        file_->cancelWriting(); // the temporary file is removed when it is closed
    file_.reset();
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
