#include "toolkit/text_helpers.h"

#include <array>
#include <utility>

namespace {
// Applied after a..z: the accented small letters and their capitals (code page 850 targets).
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 9> kUpperTable = {{
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x83, 0xB6},  // â Â
    {0x84, 0x8E},  // ä Ä
    {0x85, 0xB7},  // à À
    {0x88, 0xD2},  // ê Ê
    {0x8A, 0xD4},  // è È
    {0x93, 0xE2},  // ô Ô
    {0x94, 0x99},  // ö Ö
}};
}  // namespace

std::uint8_t UpperGerman(std::uint8_t c) {
    if (c >= 'a' && c <= 'z') c = static_cast<std::uint8_t>(c - 0x20);
    for (auto [from, to] : kUpperTable)
        if (c == from) return to;
    return c;
}

CountedText<255> UpperText(const CountedText<255>& text) {
    CountedText<255> upper = text;
    for (std::size_t i = 0; i < upper.Length(); ++i) upper[i] = UpperGerman(upper[i]);
    return upper;
}

CountedText<5> TwoDigits(std::uint16_t n) {
    std::array<char, 5> digits{};
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n = static_cast<std::uint16_t>(n / 10);
    } while (n != 0);
    CountedText<5> text;
    if (count == 1) text.Append("0");
    while (count > 0) text.Append(static_cast<std::uint8_t>(digits[--count]));
    return text;
}
