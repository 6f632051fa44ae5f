// links: jv_documents jv_common
// Reads arbitrary bytes, and damaged copies of two valid files, as the version-information file
// of the update check. The reader must never crash, must keep every newer record among all
// records, and must give each record a title and no more change lines than the file has lines.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "documents/versioninfo.h"

using namespace jorvane;

namespace {

void check(bool ok)
{
    if (!ok)
        std::abort();
}

const QByteArray seeds[] = {
    QByteArray("2.3\r\n20090101\r\nhttp://www.example.org/page\r\nhttp://www.example.org/f/J.zip\r\n"
               "2\r\n2.3\r\n20090101\r\n2\r\nplus rapide\r\nnouveaux op\xE9rateurs\r\n"
               "2.1\r\n20071030\r\n1\r\npremi\xE8re version\r\n"),
    QByteArray("2.1\n20071030\nhttp://www.example.org/page\n\n1\n2.0\n20070101\n 3 lignes\na\nb\nc\n"),
};

void readAndCheck(const QByteArray &bytes)
{
    const TVersionInfo v = ReadVersionInfo(bytes);
    const qsizetype lineCount = bytes.count('\n') + bytes.count('\r') + 1;
    qsizetype lines = 0;
    for (const TReleaseRecord &r : v.AllReleases) {
        check(!r.isEmpty());
        lines += r.size();
    }
    check(lines <= lineCount);
    check(v.NewerReleases.size() <= v.AllReleases.size());
    qsizetype at = 0;
    for (const TReleaseRecord &r : v.NewerReleases) {
        while (at < v.AllReleases.size() && v.AllReleases[at] != r)
            ++at;
        check(at < v.AllReleases.size()); // in the same order, every one among all records
        ++at;
    }
    if (v.Ok)
        check(v.DateText.size() >= 10);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    readAndCheck(input);
    for (const QByteArray &seed : seeds) {
        if (size < 3)
            break;
        QByteArray damaged = seed;
        const qsizetype at = qsizetype((data[0] | data[1] << 8) % seed.size());
        damaged.replace(at, qMin<qsizetype>(qsizetype(data[2] % 8), seed.size() - at), input.mid(3, 16));
        readAndCheck(damaged);
        readAndCheck(seed.left(qsizetype(data[2]) % (seed.size() + 1)));
    }
    return 0;
}
