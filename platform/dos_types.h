// Records that the DOS services fill.
#pragma once

#include <cstdint>

#include "platform/counted_text.h"
#include "platform/pc.h"

namespace platform {

using DosPath = CountedText<67>;
// A file's full path: a DOS path, a backslash and an 8.3 name.
using DosFilePath = CountedText<80>;
using DosName = CountedText<12>;
using DosPathList = CountedText<255>;

// Exit codes that a host tells apart.
namespace exit_code {
inline constexpr std::uint8_t kUnsuitableDisplay = 255;  // the display checks failed
inline constexpr std::uint8_t kBreak = 255;  // Ctrl-Break while the run time checks for it
}  // namespace exit_code

namespace attr {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kVolumeLabel = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
// Every bit a search may report.
inline constexpr std::uint8_t kEvery = 0x3F;
}  // namespace attr

namespace dos_error {
inline constexpr std::uint16_t kFileNotFound = 2;
inline constexpr std::uint16_t kPathNotFound = 3;
inline constexpr std::uint16_t kAccessDenied = 5;
inline constexpr std::uint16_t kNotEnoughMemory = 8;
inline constexpr std::uint16_t kBadFormat = 11;
inline constexpr std::uint16_t kInvalidDrive = 15;
inline constexpr std::uint16_t kNoMoreFiles = 18;
inline constexpr std::uint16_t kDriveNotReady = 152;
}  // namespace dos_error

// The find-first / find-next record. `attr` and `name` are what the program reads; `handle` and
// `position` belong to the host that fills it.
struct SearchRec {
    std::uint8_t attr = 0;
    DosName name;
    std::uint32_t handle = 0;
    std::uint32_t position = 0;
};

// The kinds of drive. The program tells four apart by the probes (the remote test, the diskette
// count, the CD-ROM range); a drive line of the list keeps its kind in the byte where a file's
// line keeps its attributes, so every kind lies above any attribute byte. A removable disk
// answers the probes as a hard disk does: only a host tells it apart, to order its letters.
namespace drive_kind {
enum DriveKind : std::uint8_t {
    kRemovableDisk = 251,
    kCdRom = 252,
    kDiskette = 253,
    kNetwork = 254,
    kHardDisk = 255
};
}  // namespace drive_kind
using drive_kind::DriveKind;

struct DosDateTime {
    std::uint16_t year = 1980;
    std::uint8_t month = 1;
    std::uint8_t day = 1;
    std::uint8_t dayOfWeek = 2;  // 0 = Sunday
    std::uint8_t hour = 0;
    std::uint8_t minute = 0;
    std::uint8_t second = 0;
    std::uint8_t hundredths = 0;

    // Moves the time on, and the date with it: the day of the week, the months' lengths, leap
    // years by the Gregorian rule, the year.
    void Advance(std::uint32_t hundredthsLater);
};

}  // namespace platform
