// The emulated PC: colour text video memory, the BIOS data area and the BIOS services that
// work on them (video interrupt 10h, keyboard interrupt 16h and the keyboard's store, the
// equipment list of interrupt 11h). Deterministic; knows nothing of terminals.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace platform {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;
inline constexpr std::size_t kCells = std::size_t{kColumns} * kRows;
inline constexpr std::size_t kVideoBytes = kCells * 2;

// Where a cell's character lies in video memory (its attribute is the byte after it), 1-based
// column and row.
constexpr std::size_t CellOffset(int column, int row) {
    return (static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(column - 1)) *
           2;
}

// Offsets in the BIOS data area, segment 0040h.
namespace bda {
inline constexpr std::uint16_t kEquipment = 0x10;
inline constexpr std::uint16_t kKeyboardHead = 0x1A;
inline constexpr std::uint16_t kKeyboardTail = 0x1C;
inline constexpr std::uint16_t kKeyboardRingStart = 0x1E;
inline constexpr std::uint16_t kKeyboardRingEnd = 0x3E;  // one past the last entry
// One slot always stays free, so that a full ring differs from an empty one.
inline constexpr std::size_t kKeyboardRingKeys = (kKeyboardRingEnd - kKeyboardRingStart) / 2 - 1;
inline constexpr std::uint16_t kVideoMode = 0x49;
inline constexpr std::uint16_t kScreenColumns = 0x4A;
inline constexpr std::uint16_t kCursorPosition = 0x50;  // page 0: column byte, row byte (0-based)
inline constexpr std::uint16_t kCursorShape = 0x60;     // end line byte, start line byte
inline constexpr std::uint16_t kCrtPort = 0x63;
inline constexpr std::uint16_t kCrtModeControl = 0x65;  // bit 5: blinking enabled
}  // namespace bda

// Text modes of video function 00h, 80 x 25.
inline constexpr std::uint8_t kModeColour80 = 3;
inline constexpr std::uint8_t kModeMonochrome80 = 7;

inline constexpr std::uint16_t kColourCrtPort = 0x3D4;
inline constexpr std::uint16_t kMonochromeCrtPort = 0x3B4;
inline constexpr std::uint8_t kBlinkEnabledBit = 0x20;
inline constexpr std::uint8_t kCursorHiddenStart = 0x20;

// The key words waiting in the keyboard ring, oldest first.
struct WaitingKeys {
    std::array<std::uint16_t, bda::kKeyboardRingKeys> words{};
    std::size_t count = 0;
};

// What a host reports about the display and the machine when it starts.
struct PcConfig {
    bool colourDisplay = true;
    bool egaOrVga = true;
    std::uint16_t equipmentWord = 0x0000;  // bits 6-7: diskette drives minus one
};

class Pc {
  public:
    explicit Pc(const PcConfig& config = {});

    // Screen memory at B800:0000, two bytes per cell, rows one after the other.
    std::array<std::uint8_t, kVideoBytes> video{};
    // Segment 0040h, offsets 00h-FFh.
    std::array<std::uint8_t, 256> biosData{};

    std::uint16_t ReadWord(std::uint16_t offset) const;
    void WriteWord(std::uint16_t offset, std::uint16_t value);

    // Cell access, 1-based column and row. A cell outside the screen is no part of video
    // memory: reading it gives a blank, writing it changes nothing, and each such touch is
    // counted, so that a check can tell.
    std::uint8_t CharAt(int column, int row) const;
    std::uint8_t AttrAt(int column, int row) const;
    void PutCell(int column, int row, std::uint8_t ch, std::uint8_t attr);
    std::uint32_t OutsideTouches() const { return outsideTouches_; }

    // --- Video BIOS, page 0 (rows and columns 0-based as the BIOS counts them) ---
    void SetVideoMode(std::uint8_t mode);  // 00h; clears
    std::uint8_t VideoMode() const;        // 0Fh
    // How many mode sets so far: a host that shows the screen repaints in full after one.
    std::uint32_t ModeSets() const { return modeSets_; }
    void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine);  // 01h
    void SetCursorPosition(int row, int column);                        // 02h
    int CursorRow() const;                                              // 03h
    int CursorColumn() const;
    std::uint8_t CursorStartLine() const;
    std::uint8_t CursorEndLine() const;
    void ScrollUp(int lines, std::uint8_t attr, int top, int left, int bottom, int right);    // 06h
    void ScrollDown(int lines, std::uint8_t attr, int top, int left, int bottom, int right);  // 07h
    // 09h: the character count times from the cursor, running on into the following rows and
    // stopping at the end of the screen; the cursor stays.
    void WriteCharAndAttr(std::uint8_t ch, std::uint8_t attr, int count);
    void SetBlinking(bool blink);  // 1003h
    bool Blinking() const;
    // 1303h: character/attribute pairs from row and column; every byte is a character.
    void WriteCellString(int row, int column, std::span<const std::uint8_t> pairs);
    // 12h, BL = 10h: an EGA or VGA BIOS replaces BL; otherwise it comes back unchanged.
    std::uint8_t EgaInformation(std::uint8_t bl) const;

    // --- Interrupt 11h ---
    std::uint16_t EquipmentList() const { return ReadWord(bda::kEquipment); }

    // --- Keyboard ---
    // The keyboard interrupt's store: a key word (scan code * 256 + character) at the tail.
    // The ring holds 15 keys; a key that finds it full is dropped, as the BIOS beeps and does.
    bool StoreKey(std::uint16_t keyWord);
    bool KeyAvailable() const;  // 16h, AH = 01h
    // 16h, AH = 00h without the wait: the caller has checked KeyAvailable.
    std::uint16_t TakeKey();
    // The keys in the ring, left there; none when its head or tail lies outside it.
    WaitingKeys KeysInRing() const;

  private:
    bool egaOrVga_;
    std::uint32_t modeSets_ = 0;
    mutable std::uint32_t outsideTouches_ = 0;
    bool OnScreen(int column, int row) const;
};

}  // namespace platform
