// The PC BIOS on the real machine: video interrupt 10h on page 0, the BIOS data area and the
// colour text screen memory.
#include <cstdlib>

#include "platform/bios.h"
#include "platform/dos/real_mode.h"
#include "platform/pc.h"

namespace bios {

using platform::dos::Interrupt;
using platform::dos::Registers;

namespace {
constexpr std::uint8_t kVideo = 0x10;
}  // namespace

void ReadScreenMemory(std::uint16_t segment, std::size_t offset, std::span<std::uint8_t> out) {
    // The offset is cut to 16 bits, so a read running past the end of the segment wraps: from
    // offset 0xFFFF the second byte comes from offset 0.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = platform::dos::PeekByte(segment, static_cast<std::uint16_t>(offset + i));
}

std::uint16_t ReadDataWord(std::uint16_t offset) {
    return platform::dos::PeekWord(platform::dos::kBiosDataSegment, offset);
}

void WriteDataWord(std::uint16_t offset, std::uint16_t value) {
    platform::dos::PokeWord(platform::dos::kBiosDataSegment, offset, value);
}

// The keyboard interrupt moves the tail at any time: both words change with interrupts off.
void ClearKeyboardBuffer() {
    // The matching enable below is unconditional: interrupts are on after this call even if the
    // caller had them off.
    platform::dos::DisableInterrupts();
    WriteDataWord(platform::bda::kKeyboardTail, platform::bda::kKeyboardRingStart);
    // Equal head and tail mean an empty ring; the head is copied from the tail just written.
    WriteDataWord(platform::bda::kKeyboardHead, ReadDataWord(platform::bda::kKeyboardTail));
    platform::dos::EnableInterrupts();
}

void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine) {
    Registers r;
    r.ax = 0x0100;
    r.cx = static_cast<std::uint16_t>(startLine << 8 | endLine);
    Interrupt(kVideo, r);
}

void WriteCharAndAttr(std::uint8_t ch, std::uint8_t attr, int count) {
    // Without this check a negative count would turn into a huge one in CX: -1 becomes 65535
    // cells.
    if (count <= 0) return;
    Registers r;
    r.ax = static_cast<std::uint16_t>(0x0900 | ch);
    r.bx = attr;
    r.cx = static_cast<std::uint16_t>(count);
    Interrupt(kVideo, r);
}

void SetBlinkIntensity(std::uint8_t flag) {
    Registers r;
    r.ax = 0x1003;
    // BL = 1 makes attribute bit 7 blink, 0 makes it a bright background.
    r.bx = flag;
    Interrupt(kVideo, r);
}

void WriteCellString(int row, int column, std::span<const std::uint8_t> pairs) {
    // Less than one character and attribute pair draws nothing. An odd last byte is dropped by the
    // division below: 5 bytes are 2 cells.
    if (pairs.size() < 2) return;
    Registers r = platform::dos::WithDataSegment();
    r.ax = 0x1303;  // cells of character and attribute, the cursor moved past them
    r.cx = static_cast<std::uint16_t>(pairs.size() / 2);
    // Callers count rows and columns from 1, the BIOS from 0: row 3, column 10 becomes 0x0209.
    r.dx = static_cast<std::uint16_t>((row - 1) << 8 | (column - 1));
    // The BIOS reads the cells at ES:BP, so they must lie in the data segment.
    r.bp = platform::dos::Near(pairs.data());
    Interrupt(kVideo, r);
}

void ScrollDown(int lines, std::uint8_t attr, int left, int top, int right, int bottom) {
    Registers r;
    // The BIOS takes a line count of 0 as a request to blank the whole window, not as no movement.
    r.ax = static_cast<std::uint16_t>(0x0700 | (lines & 0xFF));
    r.bx = static_cast<std::uint16_t>(attr << 8);
    r.cx = static_cast<std::uint16_t>((top - 1) << 8 | (left - 1));
    r.dx = static_cast<std::uint16_t>((bottom - 1) << 8 | (right - 1));
    Interrupt(kVideo, r);
}

std::uint8_t EgaInformation(std::uint8_t bl) {
    Registers r;
    r.ax = 0x1200;
    r.bx = bl;
    // A BIOS without this function leaves BX alone, so getting back the value passed in means that
    // no EGA answered.
    return static_cast<std::uint8_t>(Interrupt(kVideo, r).bx & 0xFF);
}

}  // namespace bios
