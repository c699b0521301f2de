// A small terminal for the tests: replays what the presenter sends into a grid of cells with
// their glyphs and colours, the way xterm and its kin would show it (erasing in the current
// background), or GNU screen and kitty (erasing in the default one). It knows the sequences
// the presenter may use and reports every other byte as an error, so a test also sees output
// that a real terminal would take differently.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace test_support {

struct VtCell {
    char32_t glyph = U' ';
    int fg = -1;  // ANSI colour 0-15; -1 the terminal's default
    int bg = -1;
    bool blink = false;
    // Erased with ECH: a blank whose foreground is the terminal's own choice (xterm takes the
    // pen's, as here; tmux its default), which shows where a cursor stands on it.
    bool erased = false;
};

class VtGrid {
  public:
    // backgroundErase: clearing and ECH leave the pen's background, as xterm's do.
    VtGrid(int columns, int rows, bool backgroundErase = true);

    void Feed(std::string_view bytes);
    // Fills every cell with a glyph in default colours, as a screen left by someone else.
    void Fill(char32_t glyph);

    // 1-based.
    const VtCell& At(int column, int row) const;
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    int cursorColumn = 1;  // 1-based
    int cursorRow = 1;
    bool cursorVisible = true;
    int cursorShape = 0;  // DECSCUSR parameter, or 100 + the Linux console's
    bool alternateScreen = false;
    bool autowrap = true;
    bool mouseAnyMotion = false;
    bool mouseSgr = false;
    int clears = 0;
    std::vector<std::string> errors;

  private:
    void Print(char32_t glyph);
    void Control(unsigned char c);
    void Csi(std::string_view params, char intermediate, char final);
    void Sgr(std::string_view params);
    void Error(std::string what);

    int columns_;
    int rows_;
    bool backgroundErase_;
    std::vector<VtCell> cells_;
    VtCell pen_;
    bool decGraphics_ = false;
    bool atRightEdge_ = false;
    std::string pending_;
};

}  // namespace test_support
