// Runs a fuzz target without libFuzzer: the files named on the command line first,
// then seeded random inputs (count from the first numeric argument).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

int main(int argc, char **argv)
{
    long runs = 1000;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos) {
            runs = std::atol(arg.c_str());
            continue;
        }
        std::ifstream in(arg, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::mt19937 rng(12345);
    for (long r = 0; r < runs; ++r) {
        std::vector<uint8_t> bytes(rng() % 512);
        const bool printable = (r % 2) == 0;
        for (auto &b : bytes)
            b = printable ? uint8_t(32 + rng() % 95) : uint8_t(rng());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%ld inputs run\n", runs);
    return 0;
}
