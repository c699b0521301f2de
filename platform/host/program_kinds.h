// What a chosen file runs as on the host. A host program is a regular file the user may execute;
// on a file system without execute bits, which shows every file as executable, only one that
// begins with an ELF header or "#!". A DOS program is a regular file the host would not execute
// whose name ends in .EXE (beginning with MZ or ZM), .COM or .BAT, in any case; it runs in the
// user's DOS emulator. Only the chosen file is examined, never a listing's.
#pragma once

#include <string>
#include <string_view>

namespace platform::host {

class FileSystem;

enum class ProgramKind { kNone, kHost, kDos };

// File systems that show every file as executable.
bool LacksExecuteBits(std::string_view fsType);

// Whether a host name ends in .BAT, in any case: the DOS program is a batch file.
bool IsBatchName(std::string_view hostName);

ProgramKind ProgramKindOf(FileSystem& fileSystem, const std::string& hostPath);

}  // namespace platform::host
