// links: jv_values jv_common
// Table files (".jtb") opened as openfile_tab opens them, through ReadTableFile: any bytes are
// either refused, the table left empty, or give a table the program may write (nested no deeper
// and of no more elements than the reader takes) and whose file, as the program's writer writes it, is those very bytes:
// every node read, nothing left over. A reader that refuses every file passes that too, so the
// seeds, table files the program wrote (seeds/fuzz_jtb, tables of more than 50,000 nodes among
// them, as a table file holds whatever its bytes hold), are opened once at start and each must
// come back so.
#include "values/evalstate.h"
#include "values/tablefile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef JORVANE_FUZZ_SEEDS
#error "JORVANE_FUZZ_SEEDS names the folder of the seeds (fuzz/CMakeLists.txt)"
#endif

using namespace jorvane;

namespace {

QString inputPath()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        std::abort();
    return folder.filePath(QStringLiteral("input.jtb"));
}

enum class Opened { Refused, Accepted, Broken };

// Bytes written as a file and opened as the program opens a table file.
Opened openAsTableFile(const QByteArray &bytes, int64_t &nodes)
{
    const QString path = inputPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    TDynVarArray table;
    const bool ok = ReadTableFile(path, table);
    evalState().reset();
    if (!ok)
        return table.Count() == 0 ? Opened::Refused : Opened::Broken;
    if (table.Count() == 0 || !TableFileTakes(table))
        return Opened::Broken;
    QByteArray again;
    BinaryWriter writer(&again);
    table.SaveToFile(writer);
    nodes = again.size() / TableFileNodeSize;
    return again == bytes ? Opened::Accepted : Opened::Broken;
}

[[noreturn]] void failSeed(const std::string &seed, const char *what)
{
    std::fprintf(stderr, "seed fuzz_jtb/%s, saved by the program: %s\n", seed.c_str(), what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    const std::filesystem::path folder = std::filesystem::path(JORVANE_FUZZ_SEEDS) / "fuzz_jtb";
    int64_t largest = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int64_t nodes = 0;
        switch (openAsTableFile(QByteArray(bytes.data(), qsizetype(bytes.size())), nodes)) {
        case Opened::Refused:
            failSeed(entry.path().filename().string(), "refused");
        case Opened::Broken:
            failSeed(entry.path().filename().string(), "not read back as written");
        case Opened::Accepted:
            break;
        }
        largest = std::max(largest, nodes);
    }
    if (largest <= 50000)
        failSeed("*", "no table of more than 50,000 nodes among the seeds");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int64_t nodes = 0;
    if (openAsTableFile(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), nodes) == Opened::Broken)
        std::abort();
    return 0;
}
