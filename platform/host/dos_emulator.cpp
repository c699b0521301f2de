#include "platform/host/dos_emulator.h"

#include <dirent.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/dos_path.h"
#include "platform/dos_types.h"
#include "platform/host/program_kinds.h"
#include "platform/host/program_search.h"
#include "platform/host/system_calls.h"
#include "platform/text_codec.h"

namespace platform::host {

namespace {

// What an emulator takes beyond the options all of them share, the DOS line that switches it to
// its secure mode (no more drives mounted, no configuration written), and how it reads the bytes
// of its lines. A TORLANE_DOS_EMULATOR whose file name begins with none of these names takes the
// last row's, DOSBox's own.
struct Emulator {
    std::string_view name;
    // Each keeps the configuration in the directory it starts in, the program's, from replacing
    // the user's own; "" for none.
    std::array<std::string_view, 5> options;
    std::string_view secureMode;
    bool utf8Lines;  // as UTF-8, turned into its DOS code page; else as code page 437 bytes
};
constexpr std::array<Emulator, 3> kEmulators = {{
    // No logo and welcome banner, and no question for a folder to mount. -userconf reads the
    // user's file; a -conf that opens keeps the directory's from being read where that fails.
    {"dosbox-x",
     {"-fastlaunch", "-nopromptfolder", "-userconf", "-conf", "/dev/null"},
     "Z:\\SYSTEM\\CONFIG.COM -securemode",
     false},
    // It always reads the user's file, and the one of the directory unless told not to. Its
    // start-up lines are UTF-8 since version 0.81.
    {"dosbox-staging", {"--nolocalconf"}, "Z:\\CONFIG.COM -securemode", true},
    {"dosbox", {"-userconf", "-conf", "/dev/null"}, "Z:\\CONFIG.COM -securemode", false},
}};
// The emulator's own start-up lines are left out: they may mount a drive C: of their own.
constexpr std::string_view kSkipStartUpLines = "-noautoexec";
// Each -c line runs in order; "." is the directory the emulator starts in, so that no host path
// of the user's is written into a DOS command line. The program runs once the secure mode is on.
constexpr std::string_view kLineOption = "-c";
constexpr std::string_view kMountHere = "MOUNT C .";
constexpr std::string_view kMountRunDir = "MOUNT Y ";
constexpr std::string_view kChangeToC = "C:";
constexpr std::string_view kMarkFailure = "IF ERRORLEVEL 1 MD Y:\\FAILED";
constexpr std::string_view kFailureMark = "FAILED";
constexpr std::string_view kEndEmulator = "EXIT";
// DOSBox and DOSBox-X take eleven -c lines and drop the others, the EXIT among them.
constexpr std::size_t kMostLines = 11;
constexpr std::size_t kFixedLines = 6;  // the mounts, the secure mode, C:, the mark and EXIT
constexpr std::uint16_t kFailedCode = 1;

constexpr std::string_view kProgramDrive = "C:\\";
constexpr std::string_view kPipeFile = "Y:\\PIPE";
constexpr std::string_view kPipeExtension = ".TMP";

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

// Where the run's private directory is made: TMPDIR when it can stand unquoted in the emulator's
// MOUNT line, else /tmp. mkdtemp's own letters are plain too.
constexpr const char* kFallbackTempDir = "/tmp";
constexpr std::string_view kRunDirPattern = "/torlane-dos.XXXXXX";

bool IsPlainAbsolutePath(const char* path) {
    if (path == nullptr || path[0] != '/') return false;
    std::string_view text = path;
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::string_view("/._-").find(c) != std::string_view::npos;
    });
}

// Whether another entry of the directory has the same name in other case: the emulator, which
// ignores case, might then start that one.
bool HasCaseTwin(const std::string& directory, std::string_view hostName) {
    OwnedDir dir(opendir(directory.c_str()));
    if (dir.Get() == nullptr) return false;
    bool twin = false;
    while (const dirent* entry = readdir(dir.Get())) {
        std::string_view name = entry->d_name;
        twin = name != hostName && name.size() == hostName.size() &&
               std::equal(name.begin(), name.end(), hostName.begin(),
                          [](char a, char b) { return UpperAscii(a) == UpperAscii(b); });
        if (twin) break;
    }
    return twin;
}

}  // namespace

std::vector<std::string> DosCommandLines(std::string_view dosName, std::string_view commandTail) {
    std::string line = IsBatchName(dosName) ? "CALL " : "";
    line.append(kProgramDrive).append(dosName);
    if (!commandTail.empty()) line += ' ';
    line += commandTail;
    std::vector<std::string> stages(1);
    bool quoted = false;
    for (char c : line) {
        auto code = static_cast<unsigned char>(c);
        if (code < 0x20 || code == 0x7F) continue;
        if (c == '"') quoted = !quoted;
        if (c == '|' && !quoted) {
            stages.emplace_back();
            continue;
        }
        stages.back() += c;
        if (c == '%') stages.back() += '%';
    }
    for (std::size_t i = 1; i < stages.size(); ++i) {
        std::string file = std::string(kPipeFile) + std::to_string(i) + std::string(kPipeExtension);
        stages[i - 1].append(" >").append(file);
        stages[i].append(" <").append(file);
    }
    return stages;
}

DosEmulator::DosEmulator(const char* chosen, const char* searchList, const char* tempDir)
    : chosen_(chosen ? chosen : ""),
      searchList_(searchList ? searchList : kDefaultSearchList),
      tempDir_(IsPlainAbsolutePath(tempDir) ? tempDir : kFallbackTempDir) {}

DosEmulator DosEmulator::FromEnvironment() {
    return {std::getenv("TORLANE_DOS_EMULATOR"), std::getenv("PATH"), std::getenv("TMPDIR")};
}

std::uint16_t DosEmulator::CommandFor(const std::string& hostPath, std::string_view commandTail,
                                      std::vector<std::string>& args, std::string& directory) {
    directory = hostPath.substr(0, hostPath.size() - LeafOf(hostPath).size());
    if (directory.empty()) directory = "/";
    std::string emulator = FindEmulator();
    if (emulator.empty()) {
        missing_ = true;
        return dos_error::kFileNotFound;
    }
    std::string dosName = DosNameOf(LeafOf(hostPath));
    if (dosName.empty() || HasCaseTwin(directory, LeafOf(hostPath)))
        return dos_error::kFileNotFound;

    std::vector<std::string> stages = DosCommandLines(dosName, commandTail);
    if (kFixedLines + stages.size() > kMostLines) return dos_error::kFileNotFound;
    std::string runDir = tempDir_ + std::string(kRunDirPattern);
    if (mkdtemp(runDir.data()) == nullptr) return dos_error::kAccessDenied;
    runDir_ = runDir;

    args = EmulatorArgs(emulator, std::move(stages));
    return 0;
}

std::string DosEmulator::FindEmulator() const {
    if (!chosen_.empty()) return FindProgramOutsideCurrentDir(chosen_, searchList_);
    for (const Emulator& e : kEmulators) {
        std::string emulator = FindProgramOutsideCurrentDir(e.name, searchList_);
        if (!emulator.empty()) return emulator;
    }
    return {};
}

std::vector<std::string> DosEmulator::EmulatorArgs(const std::string& emulator,
                                                   std::vector<std::string> stages) const {
    const Emulator& kind = EmulatorNamed(LeafOf(emulator));
    std::vector<std::string> args = {emulator};
    for (std::string_view option : kind.options)
        if (!option.empty()) args.emplace_back(option);
    args.emplace_back(kSkipStartUpLines);
    std::vector<std::string> lines = {std::string(kMountHere), std::string(kMountRunDir) + runDir_,
                                      std::string(kind.secureMode), std::string(kChangeToC)};
    for (std::string& stage : stages)
        lines.push_back(kind.utf8Lines ? Cp437ToUtf8(stage) : std::move(stage));
    lines.emplace_back(kMarkFailure);
    lines.emplace_back(kEndEmulator);
    for (std::string& line : lines) {
        args.emplace_back(kLineOption);
        args.push_back(std::move(line));
    }
    return args;
}

std::uint16_t DosEmulator::EndRun() {
    if (runDir_.empty()) return 0;
    std::error_code error;
    bool failed = std::filesystem::exists(runDir_ + "/" + std::string(kFailureMark), error);
    std::filesystem::remove_all(runDir_, error);
    runDir_.clear();
    return failed ? kFailedCode : 0;
}

std::string DosEmulator::EndNotice() const {
    if (!missing_) return {};
    std::string notice;
    if (chosen_.empty())
        notice =
            "no DOS emulator (dosbox-x, dosbox-staging or dosbox) was found along the "
            "absolute entries of PATH";
    else
        notice.append("the DOS emulator TORLANE_DOS_EMULATOR names (")
            .append(chosen_)
            .append(
                ") was not found (an absolute path, or a name along the absolute entries of "
                "PATH)");
    notice += ", so DOS programs cannot run: install one, such as Debian's package dosbox";
    return notice;
}

}  // namespace platform::host
