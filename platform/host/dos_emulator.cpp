#include "platform/host/dos_emulator.h"

#include <dirent.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/dos_path.h"
#include "platform/dos_types.h"
#include "platform/host/program_kinds.h"
#include "platform/host/program_search.h"
#include "platform/text_codec.h"

namespace platform::host {

namespace {

// What an emulator takes beyond the options all of them share, and how it reads the bytes of
// its lines. A TORLANE_DOS_EMULATOR whose file name begins with none of these names takes the
// last row's, DOSBox's own.
struct Emulator {
    std::string_view name;
    std::array<std::string_view, 2> options;  // "" for none
    bool utf8Lines;  // as UTF-8, turned into its DOS code page; else as code page 437 bytes
};
constexpr std::array<Emulator, 3> kEmulators = {{
    // No logo and welcome banner, and no question for a folder to mount.
    {"dosbox-x", {"-fastlaunch", "-nopromptfolder"}, false},
    // Its start-up lines are UTF-8 since version 0.81.
    {"dosbox-staging", {"", ""}, true},
    {"dosbox", {"", ""}, false},
}};
// The emulator's own start-up lines are left out: they may mount a drive C: of their own.
constexpr std::string_view kSkipStartUpLines = "-noautoexec";
// Each -c line runs in order; "." is the directory the emulator starts in, so that no host path
// is written into a DOS command line.
constexpr std::string_view kLineOption = "-c";
constexpr std::string_view kMountHere = "MOUNT C .";
constexpr std::string_view kChangeToC = "C:";
constexpr std::string_view kEndEmulator = "EXIT";

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;

std::string_view LeafOf(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

const Emulator& EmulatorNamed(std::string_view fileName) {
    for (const Emulator& e : kEmulators)
        if (fileName.substr(0, e.name.size()) == e.name) return e;
    return kEmulators.back();
}

constexpr bool IsDosNameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// The host name as the 8.3 name every emulator gives it (upper case, as DOS shows it); "" when
// it is none.
std::string DosNameOf(std::string_view hostName) {
    std::string name;
    for (char c : hostName) name += UpperAscii(c);
    std::size_t dot = name.find('.');
    std::string_view base = std::string_view(name).substr(0, dot);
    std::string_view extension =
        dot == std::string::npos ? std::string_view() : std::string_view(name).substr(dot + 1);
    bool valid = !base.empty() && base.size() <= kBaseLength &&
                 extension.size() <= kExtensionLength &&
                 std::all_of(base.begin(), base.end(), IsDosNameCharacter) &&
                 std::all_of(extension.begin(), extension.end(), IsDosNameCharacter);
    return valid ? name : std::string();
}

// Whether another entry of the directory has the same name in other case: the emulator, which
// ignores case, might then start that one.
bool HasCaseTwin(const std::string& directory, std::string_view hostName) {
    DIR* dir = opendir(directory.c_str());
    if (dir == nullptr) return false;
    bool twin = false;
    while (const dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        twin = name != hostName && name.size() == hostName.size() &&
               std::equal(name.begin(), name.end(), hostName.begin(),
                          [](char a, char b) { return UpperAscii(a) == UpperAscii(b); });
        if (twin) break;
    }
    closedir(dir);
    return twin;
}

}  // namespace

std::string DosCommandLine(std::string_view dosName, std::string_view commandTail) {
    std::string line = IsBatchName(dosName) ? "CALL " : "";
    line += dosName;
    if (!commandTail.empty()) line += ' ';
    line += commandTail;
    std::string text;
    for (char c : line) {
        auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F) continue;
        text += c;
        if (c == '%') text += '%';
    }
    return text;
}

DosEmulator::DosEmulator(const char* chosen, const char* searchList)
    : chosen_(chosen ? chosen : ""), searchList_(searchList ? searchList : kDefaultSearchList) {}

DosEmulator DosEmulator::FromEnvironment() {
    return {std::getenv("TORLANE_DOS_EMULATOR"), std::getenv("PATH")};
}

std::uint16_t DosEmulator::CommandFor(const std::string& hostPath, std::string_view commandTail,
                                      std::vector<std::string>& args, std::string& directory) {
    directory = hostPath.substr(0, hostPath.size() - LeafOf(hostPath).size());
    if (directory.empty()) directory = "/";
    std::string emulator;
    if (!chosen_.empty()) {
        emulator = FindProgram(chosen_, searchList_, directory);
    } else {
        for (const Emulator& e : kEmulators) {
            emulator = FindProgram(e.name, searchList_, directory);
            if (!emulator.empty()) break;
        }
    }
    if (emulator.empty()) {
        missing_ = true;
        return dos_error::kFileNotFound;
    }
    std::string dosName = DosNameOf(LeafOf(hostPath));
    if (dosName.empty() || HasCaseTwin(directory, LeafOf(hostPath)))
        return dos_error::kFileNotFound;

    const Emulator& kind = EmulatorNamed(LeafOf(emulator));
    args.clear();
    args.push_back(emulator);
    for (std::string_view option : kind.options)
        if (!option.empty()) args.emplace_back(option);
    args.emplace_back(kSkipStartUpLines);
    std::string run = DosCommandLine(dosName, commandTail);
    if (kind.utf8Lines) run = Cp437ToUtf8(run);
    for (std::string_view line : {kMountHere, kChangeToC, std::string_view(run), kEndEmulator}) {
        args.emplace_back(kLineOption);
        args.emplace_back(line);
    }
    return 0;
}

std::string DosEmulator::EndNotice() const {
    if (!missing_) return {};
    std::string notice;
    if (chosen_.empty())
        notice = "no DOS emulator (dosbox-x, dosbox-staging or dosbox) was found along PATH";
    else
        notice.append("the DOS emulator TORLANE_DOS_EMULATOR names (")
            .append(chosen_)
            .append(") was not found");
    notice += ", so DOS programs cannot run: install one, such as Debian's package dosbox";
    return notice;
}

}  // namespace platform::host
