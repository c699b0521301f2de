// What a chosen file runs as on the host. A host program is a regular file the user may execute
// that begins with an ELF header or "#!", or, where the file system has execute bits, any other
// such file that is no DOS program. A DOS program is a regular file that is no ELF or "#!" file
// whose name ends in .EXE (beginning with MZ or ZM), .COM or .BAT, in any case, execute bits or
// none; it runs in the user's DOS emulator. Only the chosen file is examined, never a listing's.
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
