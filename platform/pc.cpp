/*
 * Emulates the video and keyboard BIOS on two byte arrays, screen memory and the BIOS data area.
 * Setters write to the data area and getters read it back, so a change made directly in biosData
 * shows in the next call. The BIOS calls count rows and columns from 0 but write cells through
 * PutCell, which counts from 1, hence the many + 1. Keys pass through a ring of words between two
 * offsets kept in the same area: StoreKey moves the tail, TakeKey the head.
 */
#include "platform/pc.h"

#include <algorithm>

namespace platform {

namespace {
constexpr std::uint8_t kBlank = 0x20;
constexpr std::uint8_t kNormalAttr = 0x07;
}  // namespace

Pc::Pc(const PcConfig& config) : egaOrVga_(config.egaOrVga) {
    WriteWord(bda::kEquipment, config.equipmentWord);
    WriteWord(bda::kCrtPort, config.colourDisplay ? kColourCrtPort : kMonochromeCrtPort);
    // Head and tail must start inside the ring, since StoreKey writes at whatever offset the tail
    // holds; equal offsets mean an empty ring.
    WriteWord(bda::kKeyboardHead, bda::kKeyboardRingStart);
    WriteWord(bda::kKeyboardTail, bda::kKeyboardRingStart);
    // The DOS screen a PC boots with: the text mode of its card, blank, cursor at home.
    SetVideoMode(config.colourDisplay ? kModeColour80 : kModeMonochrome80);
}

std::uint16_t Pc::ReadWord(std::uint16_t offset) const {
    // Low byte first, as on the PC: the bytes 1Eh, 00h read as 001Eh.
    return static_cast<std::uint16_t>(biosData[offset] | (biosData[offset + 1] << 8));
}

void Pc::WriteWord(std::uint16_t offset, std::uint16_t value) {
    biosData[offset] = static_cast<std::uint8_t>(value & 0xFF);
    biosData[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

bool Pc::OnScreen(int column, int row) const {
    if (column >= 1 && column <= kColumns && row >= 1 && row <= kRows) return true;
    // Reads are const but count too, so the counter is mutable.
    ++outsideTouches_;
    return false;
}

std::uint8_t Pc::CharAt(int column, int row) const {
    return OnScreen(column, row) ? video[CellOffset(column, row)] : kBlank;
}

std::uint8_t Pc::AttrAt(int column, int row) const {
    return OnScreen(column, row) ? video[CellOffset(column, row) + 1] : kNormalAttr;
}

void Pc::PutCell(int column, int row, std::uint8_t ch, std::uint8_t attr) {
    if (!OnScreen(column, row)) return;
    video[CellOffset(column, row)] = ch;
    video[CellOffset(column, row) + 1] = attr;
}

void Pc::SetVideoMode(std::uint8_t mode) {
    // The constructor's own mode set already makes this 1.
    ++modeSets_;
    biosData[bda::kVideoMode] = mode;
    WriteWord(bda::kScreenColumns, kColumns);
    for (int row = 1; row <= kRows; ++row)
        for (int column = 1; column <= kColumns; ++column)
            PutCell(column, row, kBlank, kNormalAttr);
    SetCursorPosition(0, 0);
    SetCursorShape(6, 7);
    SetBlinking(true);
}

std::uint8_t Pc::VideoMode() const {
    return biosData[bda::kVideoMode];
}

void Pc::SetCursorShape(std::uint8_t startLine, std::uint8_t endLine) {
    biosData[bda::kCursorShape] = endLine;
    biosData[bda::kCursorShape + 1] = startLine;
}

std::uint8_t Pc::CursorStartLine() const {
    return biosData[bda::kCursorShape + 1];
}
std::uint8_t Pc::CursorEndLine() const {
    return biosData[bda::kCursorShape];
}

void Pc::SetCursorPosition(int row, int column) {
    biosData[bda::kCursorPosition] = static_cast<std::uint8_t>(column);
    biosData[bda::kCursorPosition + 1] = static_cast<std::uint8_t>(row);
}

int Pc::CursorRow() const {
    return biosData[bda::kCursorPosition + 1];
}
int Pc::CursorColumn() const {
    return biosData[bda::kCursorPosition];
}

void Pc::ScrollUp(int lines, std::uint8_t attr, int top, int left, int bottom, int right) {
    int height = bottom - top + 1;
    // With lines equal to height no source row is left inside the rectangle, so the loop fills
    // every row with blanks.
    if (lines <= 0 || lines > height) lines = height;  // 0 clears the rectangle
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            int from = row + lines;
            if (from <= bottom)
                PutCell(column + 1, row + 1, CharAt(column + 1, from + 1),
                        AttrAt(column + 1, from + 1));
            else
                PutCell(column + 1, row + 1, kBlank, attr);
        }
}

void Pc::ScrollDown(int lines, std::uint8_t attr, int top, int left, int bottom, int right) {
    int height = bottom - top + 1;
    if (lines <= 0 || lines > height) lines = height;
    // Bottom row first, the reverse of ScrollUp, or a row would be overwritten before it is copied
    // down.
    for (int row = bottom; row >= top; --row)
        for (int column = left; column <= right; ++column) {
            int from = row - lines;
            if (from >= top)
                PutCell(column + 1, row + 1, CharAt(column + 1, from + 1),
                        AttrAt(column + 1, from + 1));
            else
                PutCell(column + 1, row + 1, kBlank, attr);
        }
}

void Pc::WriteCharAndAttr(std::uint8_t ch, std::uint8_t attr, int count) {
    int cell = CursorRow() * kColumns + CursorColumn();
    // From row 24, column 78, a count of 5 gives cell 1998 and an end of 2003, cut to 2000, so two
    // cells are written.
    int end = std::min(cell + count, kColumns * kRows);
    for (; cell < end; ++cell) PutCell(cell % kColumns + 1, cell / kColumns + 1, ch, attr);
}

void Pc::SetBlinking(bool blink) {
    biosData[bda::kCrtModeControl] =
        static_cast<std::uint8_t>(blink ? biosData[bda::kCrtModeControl] | kBlinkEnabledBit
                                        : biosData[bda::kCrtModeControl] & ~kBlinkEnabledBit);
}

bool Pc::Blinking() const {
    return (biosData[bda::kCrtModeControl] & kBlinkEnabledBit) != 0;
}

void Pc::WriteCellString(int row, int column, std::span<const std::uint8_t> pairs) {
    int cell = row * kColumns + column;
    // Testing i + 1 ignores an odd last byte and lets an empty span write nothing.
    for (std::size_t i = 0; i + 1 < pairs.size() && cell < kColumns * kRows; i += 2, ++cell)
        PutCell(cell % kColumns + 1, cell / kColumns + 1, pairs[i], pairs[i + 1]);
    // A string that reaches the end of the screen leaves the cursor on the last cell, row 24,
    // column 79, not past it.
    if (cell >= kColumns * kRows) cell = kColumns * kRows - 1;
    SetCursorPosition(cell / kColumns, cell % kColumns);
}

std::uint8_t Pc::EgaInformation(std::uint8_t bl) const {
    constexpr std::uint8_t kMemory256K = 3;
    return egaOrVga_ ? kMemory256K : bl;
}

namespace {
std::uint16_t NextRingSlot(std::uint16_t offset) {
    // From the last slot, 3Ch, this gives 3Eh, the ring's end, which wraps to 1Eh.
    offset = static_cast<std::uint16_t>(offset + 2);
    return offset == bda::kKeyboardRingEnd ? bda::kKeyboardRingStart : offset;
}
}  // namespace

bool Pc::StoreKey(std::uint16_t keyWord) {
    std::uint16_t tail = ReadWord(bda::kKeyboardTail);
    std::uint16_t next = NextRingSlot(tail);
    // Moving the tail onto the head would make a full ring look empty. With head 1Eh and tail 3Ch,
    // next is 1Eh, so the key is refused.
    if (next == ReadWord(bda::kKeyboardHead)) return false;
    WriteWord(tail, keyWord);
    WriteWord(bda::kKeyboardTail, next);
    return true;
}

bool Pc::KeyAvailable() const {
    return ReadWord(bda::kKeyboardHead) != ReadWord(bda::kKeyboardTail);
}

WaitingKeys Pc::KeysInRing() const {
    auto inRing = [](std::uint16_t at) {
        return at >= bda::kKeyboardRingStart && at < bda::kKeyboardRingEnd && (at & 1) == 0;
    };
    WaitingKeys keys;
    std::uint16_t at = ReadWord(bda::kKeyboardHead);
    const std::uint16_t tail = ReadWord(bda::kKeyboardTail);
    // biosData is open to other writers, so both offsets are checked: from an odd or outside
    // offset the walk could miss the tail and run past the 15 words.
    if (!inRing(at) || !inRing(tail)) return keys;
    for (; at != tail; at = NextRingSlot(at)) keys.words[keys.count++] = ReadWord(at);
    return keys;
}

// On an empty ring this would return a stale word and move the head past the tail, so that 15 keys
// would seem to wait.
std::uint16_t Pc::TakeKey() {
    std::uint16_t head = ReadWord(bda::kKeyboardHead);
    std::uint16_t key = ReadWord(head);
    WriteWord(bda::kKeyboardHead, NextRingSlot(head));
    return key;
}

}  // namespace platform
