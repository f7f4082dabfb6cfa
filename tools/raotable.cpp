// Writes the probability table of Rao's spacing test as C++ source:
//     raotable <output file> [samples per row, default 10000000] [threads]
// The committed src/spatial/raotable.cpp is its output with the defaults.
#include "spatial/raogenerator.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: raotable <output file> [samples per row] [threads]\n");
        return 2;
    }
    const long long count = argc > 2 ? std::atoll(argv[2]) : 10000000LL;
    const int threads = argc > 3 ? std::atoi(argv[3]) : int(std::thread::hardware_concurrency());
    if (count < 1) {
        std::fprintf(stderr, "raotable: the sample count must be positive\n");
        return 2;
    }
    const std::string text = raogen::raotablesource(count, threads);
    std::FILE *out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fclose(out) != 0) {
        std::fprintf(stderr, "raotable: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
