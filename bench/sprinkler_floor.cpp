// The floor of the sprinkler benchmark: reads a data file and parses every
// number with std::from_chars into an array, nothing else.
//
//   sprinkler-floor FILE
#include "number_floor.h"

#include <chrono>
#include <cstdio>
#include <exception>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sprinkler-floor FILE\n");
        return 2;
    }
    try {
        const auto start = std::chrono::steady_clock::now();
        const std::size_t numbers = bench::parseNumbersFloor(argv[1]);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("%zu numbers in %.3f s\n", numbers, seconds);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s\n", failure.what());
        return 1;
    }
    return 0;
}
