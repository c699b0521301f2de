#include "platform/host/program_kinds.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "platform/dos_path.h"
#include "platform/host/host_file_system.h"

namespace platform::host {

namespace {

constexpr std::array<std::string_view, 6> kWithoutExecuteBits = {"vfat", "msdos", "exfat",
                                                                 "ntfs", "ntfs3", "fuseblk"};
// Enough of a file's start for the ELF magic, "#!" and "MZ".
constexpr std::size_t kStartLength = 4;

bool EndsInAnyCase(std::string_view name, std::string_view upperSuffix) {
    return name.size() > upperSuffix.size() &&
           std::equal(upperSuffix.begin(), upperSuffix.end(), name.end() - upperSuffix.size(),
                      [](char suffix, char c) { return UpperAscii(c) == suffix; });
}

std::string_view LeafOf(std::string_view hostPath) {
    std::size_t slash = hostPath.rfind('/');
    return slash == std::string_view::npos ? hostPath : hostPath.substr(slash + 1);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

bool LacksExecuteBits(std::string_view fsType) {
    return std::find(kWithoutExecuteBits.begin(), kWithoutExecuteBits.end(), fsType) !=
           kWithoutExecuteBits.end();
}

bool IsBatchName(std::string_view hostName) {
    return EndsInAnyCase(hostName, ".BAT");
}

ProgramKind ProgramKindOf(FileSystem& fileSystem, const std::string& hostPath) {
    struct stat status {};
    if (fileSystem.Status(hostPath, status) != 0 || !S_ISREG(status.st_mode))
        return ProgramKind::kNone;

    // The file's first bytes, read once and only where a rule needs them.
    char buffer[kStartLength];
    std::string_view start;
    bool read = false;
    auto fileStart = [&] {
        if (!read)
            start = std::string_view(buffer, fileSystem.ReadStart(hostPath, buffer, kStartLength));
        read = true;
        return start;
    };

    // The host's own formats run on the host whatever the name; a DOS program copied with its
    // execute bits (cp -r from a stick) is still one.
    bool mayExecute = fileSystem.MayExecute(hostPath);
    if (mayExecute && (StartsWith(fileStart(),
                                  "\x7f"
                                  "ELF") ||
                       StartsWith(fileStart(), "#!")))
        return ProgramKind::kHost;
    std::string_view name = LeafOf(hostPath);
    if (EndsInAnyCase(name, ".COM") || IsBatchName(name)) return ProgramKind::kDos;
    if (EndsInAnyCase(name, ".EXE") &&
        (StartsWith(fileStart(), "MZ") || StartsWith(fileStart(), "ZM")))
        return ProgramKind::kDos;
    // Any other format the kernel may know (binfmt_misc), where the execute bits mean something.
    if (!mayExecute) return ProgramKind::kNone;
    // A file system the mount table does not name is taken to keep them.
    std::optional<std::string> fsType = fileSystem.FileSystemType(hostPath);
    return fsType && LacksExecuteBits(*fsType) ? ProgramKind::kNone : ProgramKind::kHost;
}

}  // namespace platform::host
