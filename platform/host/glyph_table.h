// How each code page 437 byte is drawn on the terminal. A UTF-8 locale gets the glyph itself.
// Any other locale gets the character from its own charset where it has it, else the
// terminal's line-drawing set where that has a like shape, else a plain ASCII stand-in. No
// byte ever reaches the terminal as a control character.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace platform::host {

struct Glyph {
    std::array<char, 4> bytes{};
    std::uint8_t length = 0;
    // Drawn from the DEC special graphics set, which must be designated G0 first.
    bool lineDrawing = false;

    std::string_view View() const { return {bytes.data(), length}; }
};

class GlyphTable {
  public:
    // codeset: the locale's, as nl_langinfo(CODESET) names it. lineDrawing: whether the
    // terminal has the DEC special graphics set.
    GlyphTable(std::string_view codeset, bool lineDrawing);

    const Glyph& operator[](std::uint8_t byte) const { return glyphs_[byte]; }
    bool UsesLineDrawing() const { return usesLineDrawing_; }

  private:
    std::array<Glyph, 256> glyphs_{};
    bool usesLineDrawing_ = false;
};

}  // namespace platform::host
