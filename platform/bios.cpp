#include "platform/bios.h"

#include <algorithm>
#include <cstdlib>

#include "platform/machine.h"
#include "platform/pc.h"

namespace bios {

namespace {
platform::Pc& Pc() {
    return platform::TheMachine().pc;
}
}  // namespace

void ReadScreenMemory(std::uint16_t segment, std::size_t offset, std::span<std::uint8_t> out) {
    constexpr std::uint16_t kColourTextSegment = 0xB800;
    const auto& video = Pc().video;
    // A build setting or a caller's slip, never the user's.
    if (segment != kColourTextSegment || offset > video.size() ||
        out.size() > video.size() - offset)
        std::abort();
    std::copy_n(video.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
}

std::uint16_t ReadDataWord(std::uint16_t offset) {
    return Pc().ReadWord(offset);
}
void WriteDataWord(std::uint16_t offset, std::uint16_t value) {
    Pc().WriteWord(offset, value);
}

// Keys reach the emulated ring only while the program waits for input, so nothing can store a
// key between these writes: they need no interrupt lock.
void ClearKeyboardBuffer() {
    WriteDataWord(platform::bda::kKeyboardTail, platform::bda::kKeyboardRingStart);
    WriteDataWord(platform::bda::kKeyboardHead, ReadDataWord(platform::bda::kKeyboardTail));
}

void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine) {
    Pc().SetCursorShape(startLine, endLine);
}

void WriteCharAndAttr(std::uint8_t ch, std::uint8_t attr, int count) {
    Pc().WriteCharAndAttr(ch, attr, count);
}

void SetBlinkIntensity(std::uint8_t flag) {
    Pc().SetBlinking(flag != 0);
}

void WriteCellString(int row, int column, std::span<const std::uint8_t> pairs) {
    Pc().WriteCellString(row - 1, column - 1, pairs);
}

void ScrollDown(int lines, std::uint8_t attr, int left, int top, int right, int bottom) {
    Pc().ScrollDown(lines, attr, top - 1, left - 1, bottom - 1, right - 1);
}

std::uint8_t EgaInformation(std::uint8_t bl) {
    return Pc().EgaInformation(bl);
}

}  // namespace bios
