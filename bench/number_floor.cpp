/*
 * Loads the whole file into one string, then walks it once with a pointer, ending words at any
 * byte up to the space character and converting each in place.
 */
#include "number_floor.h"

#include <charconv>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace bench {

std::size_t parseNumbersFloor(const std::string& path)
{
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) throw std::runtime_error("cannot open " + path);
    std::string text(static_cast<std::size_t>(file.tellg()), '\0');
    file.seekg(0);
    if (!file.read(text.data(), static_cast<std::streamsize>(text.size()))) throw std::runtime_error("cannot read " + path);

    std::vector<double> numbers;
    // Words need a separator between them, so n bytes hold at most n / 2 + 1 (the 5 bytes "1 2 3"
    // give 3) and the array never regrows.
    numbers.reserve(text.size() / 2 + 1);
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        while (p < end && static_cast<unsigned char>(*p) <= ' ') ++p;
        const char* const word = p;
        while (p < end && static_cast<unsigned char>(*p) > ' ') ++p;
        if (word == p) break;
        double value = 0;
        std::from_chars(word, p, value);
        numbers.push_back(value);
    }
    return numbers.size();
}

}  // namespace bench
