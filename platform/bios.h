// The PC BIOS as the program calls it: video interrupt 10h on page 0 (rows and columns 1-based
// here), the BIOS data area at segment 0040h and the colour text screen memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace bios {

// The colour text screen memory at segment B800h (160 bytes per row, character and attribute
// per cell): out filled with the bytes from offset on. The emulated PC has no other screen
// memory, so the segment must be B800h.
void ReadScreenMemory(std::uint16_t segment, std::size_t offset, std::span<std::uint8_t> out);

std::uint16_t ReadDataWord(std::uint16_t offset);
void WriteDataWord(std::uint16_t offset, std::uint16_t value);
// Empties the keyboard ring: head and tail at its start, so that no earlier key is read.
void ClearKeyboardBuffer();

void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine);  // 01h
// 09h: the character with the attribute count times at the cursor; the cursor stays.
void WriteCharAndAttr(std::uint8_t ch, std::uint8_t attr, int count);
void SetBlinkIntensity(std::uint8_t flag);  // 1003h: 0 intensity, 1 blink
// 1303h: character/attribute pairs from a row and column.
void WriteCellString(int row, int column, std::span<const std::uint8_t> pairs);
// 07h: the rectangle scrolled down by lines, the new rows blank in attr.
void ScrollDown(int lines, std::uint8_t attr, int left, int top, int right, int bottom);
// 12h, BL = 10h: returns BL as the BIOS leaves it.
std::uint8_t EgaInformation(std::uint8_t bl);

}  // namespace bios
