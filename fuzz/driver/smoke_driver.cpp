// Runs a fuzz target without libFuzzer: its start (LLVMFuzzerInitialize, where it has one), then
// the inputs named on the command line (files, or folders whose files are all run, as the
// regression inputs found by fuzzing), then seeded random inputs (count from the first numeric
// argument).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
// Run once before the first input, as libFuzzer does, by the targets that define it.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

// False when the file cannot be read: a regression input that went missing must not pass.
bool runFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    long runs = 1000;
    long files = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) {
            runs = std::atol(arg.c_str());
            continue;
        }
        std::vector<std::filesystem::path> paths;
        std::error_code error;
        if (std::filesystem::is_directory(arg, error)) {
            for (const auto &entry : std::filesystem::directory_iterator(arg, error))
                if (entry.is_regular_file())
                    paths.push_back(entry.path());
            std::sort(paths.begin(), paths.end());
        } else {
            paths.push_back(arg);
        }
        for (const auto &path : paths) {
            if (!runFile(path))
                return 1;
            ++files;
        }
    }
    std::mt19937 rng(12345);
    for (long r = 0; r < runs; ++r) {
        std::vector<uint8_t> bytes(rng() % 512);
        const bool printable = (r % 2) == 0;
        for (auto &b : bytes)
            b = printable ? uint8_t(32 + rng() % 95) : uint8_t(rng());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%ld files and %ld inputs run\n", files, runs);
    return 0;
}
