// The DOS services and the run time's DOS-level routines, as the program calls them.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos_types.h"

namespace dos {

using platform::DosDateTime;
using platform::DosFilePath;
using platform::DosName;
using platform::DosPath;
using platform::DosPathList;
using platform::SearchRec;

// Words of the command tail, separated by characters of code 32 or less; ParamStr(0) is "".
int ParamCount();
CountedText<127> ParamStr(int n);

[[noreturn]] void Halt(std::uint8_t exitCode);
// Text in code page 437 onto the standard output.
void WriteStandardOutput(std::string_view text);

// Drive 0 = current: drive letter, colon, backslash and the path.
void GetDir(std::uint8_t drive, DosPath& dir);
// "" changes nothing; a leading drive letter and colon select that drive first. The outcome is
// left in the I/O result.
void ChDir(std::string_view path);
// 0 success, else a DOS error code; reading clears it.
std::uint16_t IoResult();

// The outcome of the last search or execution: 0, or a DOS error code.
std::uint16_t DosError();
// `reported`: the bits of rec.attr the caller reads (the others may stay clear).
void FindFirst(std::string_view mask, std::uint8_t attributes, SearchRec& rec,
               std::uint8_t reported = platform::attr::kEvery);
void FindNext(SearchRec& rec);

// False when the directory is longer than a DOS path, and so cut to one of its ancestors.
bool FSplit(std::string_view path, DosPath& dir, CountedText<8>& name, CountedText<4>& ext);
DosFilePath FExpand(std::string_view name);
// A typed path in the form FSplit takes: host names and "~" become their DOS forms.
DosPathList TypedPath(std::string_view typed);
// Whether the file of that full path runs as a program (else it opens in the editor).
bool IsProgram(std::string_view path);
CountedText<255> GetEnv(std::string_view name);
// The name in the current directory, else in each ";"-separated directory of the list; "" when
// it is found nowhere.
CountedText<79> FSearch(std::string_view name, std::string_view list);

// Before a child starts the run time's interrupt handlers step aside; the same call afterwards
// takes them back. The terminal goes with them.
void SwapVectors();
// Leaves the execute error code in DosError: 0 the child ran and has ended.
void Exec(std::string_view path, std::string_view commandTail);
// Termination kind * 256 + return code; reading clears it.
std::uint16_t DosExitCode();

void GetDate(std::uint16_t& year, std::uint8_t& month, std::uint8_t& day, std::uint8_t& dayOfWeek);
void GetTime(std::uint8_t& hour, std::uint8_t& minute, std::uint8_t& second,
             std::uint8_t& hundredths);

// Interrupt 11h.
std::uint16_t EquipmentList();
// Interrupt 21h, 4409h for drive n (1 = A:): false (carry) for a drive that does not exist,
// else the device attribute word.
bool IsDriveRemote(std::uint8_t drive, std::uint16_t& attributes);
// Interrupt 2Fh, 1500h with the count preset to 0: false when the carry flag came back set.
bool CdRomInstallationCheck(std::uint16_t& count, std::uint16_t& first);

}  // namespace dos
