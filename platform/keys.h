// PC key words (scan code * 256 + character) of the keys the program knows, and the scan codes
// that a US keyboard gives the printable characters.
#pragma once

#include <array>
#include <cstdint>

namespace keys {

inline constexpr std::uint16_t KeyWord(std::uint8_t scanCode, std::uint8_t character) {
    return static_cast<std::uint16_t>(scanCode << 8 | character);
}

// Extended keys: character 0, scan code in the high byte.
inline constexpr std::uint8_t kScanF1 = 59;
inline constexpr std::uint8_t kScanF10 = 68;
inline constexpr std::uint8_t kScanF11 = 133;
inline constexpr std::uint8_t kScanHome = 71;
inline constexpr std::uint8_t kScanUp = 72;
inline constexpr std::uint8_t kScanPgUp = 73;
inline constexpr std::uint8_t kScanLeft = 75;
inline constexpr std::uint8_t kScanRight = 77;
inline constexpr std::uint8_t kScanEnd = 79;
inline constexpr std::uint8_t kScanDown = 80;
inline constexpr std::uint8_t kScanPgDn = 81;
inline constexpr std::uint8_t kScanIns = 82;
inline constexpr std::uint8_t kScanDel = 83;
inline constexpr std::uint8_t kScanShiftTab = 15;

inline constexpr std::uint16_t Extended(std::uint8_t scanCode) {
    return KeyWord(scanCode, 0);
}
// F1..F10 are 59..68; F11 and F12 are 133 and 134.
inline constexpr std::uint16_t FunctionKey(int n) {
    return Extended(static_cast<std::uint8_t>(n <= 10 ? kScanF1 + n - 1 : kScanF11 + n - 11));
}

inline constexpr std::uint16_t kF1 = Extended(kScanF1);
inline constexpr std::uint16_t kHome = Extended(kScanHome);
inline constexpr std::uint16_t kEnd = Extended(kScanEnd);
inline constexpr std::uint16_t kUp = Extended(kScanUp);
inline constexpr std::uint16_t kDown = Extended(kScanDown);
inline constexpr std::uint16_t kLeft = Extended(kScanLeft);
inline constexpr std::uint16_t kRight = Extended(kScanRight);
inline constexpr std::uint16_t kPgUp = Extended(kScanPgUp);
inline constexpr std::uint16_t kPgDn = Extended(kScanPgDn);
inline constexpr std::uint16_t kIns = Extended(kScanIns);
inline constexpr std::uint16_t kDel = Extended(kScanDel);
inline constexpr std::uint16_t kShiftTab = Extended(kScanShiftTab);

// The characters the key read gives for the keys the program tests for; 0 announces an
// extended key, whose scan code the next read gives.
inline constexpr std::uint8_t kCharExtended = 0;
inline constexpr std::uint8_t kCharBackspace = 8;
inline constexpr std::uint8_t kCharEnter = 13;
inline constexpr std::uint8_t kCharEsc = 27;

inline constexpr std::uint16_t kEnter = KeyWord(0x1C, kCharEnter);
inline constexpr std::uint16_t kEsc = KeyWord(0x01, kCharEsc);
inline constexpr std::uint16_t kBackspace = KeyWord(0x0E, kCharBackspace);
inline constexpr std::uint16_t kTab = KeyWord(0x0F, 9);
inline constexpr std::uint16_t kSpace = KeyWord(0x39, 32);
// What the BIOS stores for Ctrl-Break.
inline constexpr std::uint16_t kCtrlBreak = 0x0000;

// US-layout scan codes of the characters 00h-7Fh (0: none on the keyboard). Control characters
// carry the scan code of the letter typed with Ctrl.
inline constexpr std::array<std::uint8_t, 128> kUsScanCodes = [] {
    std::array<std::uint8_t, 128> codes{};
    constexpr const char* kRows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`",
                                     "\\zxcvbnm,./"};
    constexpr const char* kShifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~",
                                        "|ZXCVBNM<>?"};
    constexpr std::uint8_t kFirstScan[] = {0x02, 0x10, 0x1E, 0x2B};
    for (int row = 0; row < 4; ++row)
        for (int i = 0; kRows[row][i] != 0; ++i) {
            auto scan = static_cast<std::uint8_t>(kFirstScan[row] + i);
            codes[static_cast<std::uint8_t>(kRows[row][i])] = scan;
            codes[static_cast<std::uint8_t>(kShifted[row][i])] = scan;
        }
    for (int c = 'a'; c <= 'z'; ++c) codes[c - 'a' + 1] = codes[c];  // Ctrl-A .. Ctrl-Z
    codes[27] = 0x01;
    codes[28] = 0x2B;  // Ctrl-backslash
    codes[29] = 0x1B;  // Ctrl-]
    codes[30] = 0x07;  // Ctrl-^
    codes[31] = 0x0C;  // Ctrl-_
    codes[8] = 0x0E;
    codes[9] = 0x0F;
    codes[13] = 0x1C;
    codes[32] = 0x39;
    codes[127] = 0x0E;  // Ctrl-Backspace
    return codes;
}();

// The key word of a typed character; characters above 7Fh have no scan code.
inline constexpr std::uint16_t CharacterKey(std::uint8_t character) {
    return KeyWord(character < 128 ? kUsScanCodes[character] : 0, character);
}

}  // namespace keys
