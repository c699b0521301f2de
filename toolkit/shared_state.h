// State the whole program shares, and its settings held as initialised data.
//
// Every global lives in one record, ProgramGlobals; the names the program is written with are
// references to its fields. The record is all zeros when the program is loaded, so that it
// takes no room in the binary, and StartGlobals gives it the values a freshly loaded program
// has, at start and whenever a test starts afresh. Both the record and the references are
// constant-initialised, so no constructor runs before main and no order between source files
// matters.
#pragma once

#include <cstdint>

#include "platform/counted_text.h"
#include "platform/dos_types.h"
#include "platform/text_screen.h"
#include "toolkit/program_info.h"
#include "toolkit/window_slots.h"

// Neither a second nor a day a clock reading has: the clock draws both at its next update.
inline constexpr std::uint8_t kNoSecond = 66;
inline constexpr std::uint8_t kNoDay = 33;
// What start-up and every ResetSlot give the shadow and the clock.
inline constexpr std::uint8_t kDefaultShadowBackground = crt::kBlack;
inline constexpr std::uint8_t kDefaultClockBackground = crt::kLightBlue;
inline constexpr std::uint8_t kDefaultClockForeground = crt::kWhite;
// No press has chosen an item yet.
inline constexpr std::int32_t kNoChoosingPress = -1;

struct ProgramGlobals {
    // Set when the user cancels, when Browse ends with Esc or F1 or fails, and by every
    // AbortBox.
    bool cancelFlag = false;
    // The last key code read (see WaitInput and RunMenu for what it holds after each).
    std::uint8_t lastKey = 0;
    // The video mode found at start; RestoreDosScreen sets it again.
    std::uint16_t savedVideoMode = 0;

    Numbered<WindowSlot, window::kCount> windowTable;
    std::uint8_t shadowBackground = 0;
    std::uint8_t clockBackground = 0;
    std::uint8_t clockForeground = 0;

    std::uint8_t clockEnabled = 0;
    std::uint8_t lastSecond = 0;  // the second shown last
    std::uint8_t lastDay = 0;     // the day shown last

    ProgramInfoTexts programInfo;
    // Set by /DN; read when the user leaves with F1.
    bool handOverFlag = false;
    // The current directory of the current drive at the start of each prompt cycle.
    platform::DosPath homeDir;
    // The directory part of the path at the prompt; the browser replaces it by the directory
    // it showed last.
    platform::DosPath browseDir;
    // When the last press that chose (or switched) an item or ended a wait was polled, in
    // hundredths of a second since midnight. It outlives the menu run and the wait: the second
    // press of a double click comes after the screen that the first one ended.
    std::int32_t choosingPressTime = 0;
};

// The program reads and writes the names below, never this record itself.
inline constinit ProgramGlobals Globals{};

// Puts every global to the value a freshly loaded program has: the first thing a program's run
// does.
void StartGlobals();

inline constinit bool& CancelFlag = Globals.cancelFlag;
inline constinit std::uint8_t& LastKey = Globals.lastKey;
inline constinit std::uint16_t& SavedVideoMode = Globals.savedVideoMode;
inline constinit Numbered<WindowSlot, window::kCount>& WindowTable = Globals.windowTable;
inline constinit std::uint8_t& ShadowBackground = Globals.shadowBackground;
inline constinit std::uint8_t& ClockBackground = Globals.clockBackground;
inline constinit std::uint8_t& ClockForeground = Globals.clockForeground;
inline constinit std::uint8_t& ClockEnabled = Globals.clockEnabled;
inline constinit std::uint8_t& LastSecond = Globals.lastSecond;
inline constinit std::uint8_t& LastDay = Globals.lastDay;
inline constinit ProgramInfoTexts& ProgramInfo = Globals.programInfo;
inline constinit bool& HandOverFlag = Globals.handOverFlag;
inline constinit platform::DosPath& HomeDir = Globals.homeDir;
inline constinit platform::DosPath& BrowseDir = Globals.browseDir;
inline constinit std::int32_t& ChoosingPressTime = Globals.choosingPressTime;

// Settings: only read by the program.
inline constexpr std::uint8_t BlinkFlag = 0;  // 0: sixteen background colours, no blinking
inline constexpr std::uint16_t VideoSegment = 0xB800;
inline constexpr std::uint8_t EditFieldBackground = crt::kCyan;
inline constexpr std::uint8_t FieldForeground = crt::kBlack;
inline constexpr std::uint8_t ValueFieldBackground = crt::kGreen;
inline constexpr std::uint8_t ClockRow = 1;
