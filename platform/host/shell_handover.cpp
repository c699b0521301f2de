#include "platform/host/shell_handover.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/host/host_files.h"
#include "platform/host/host_io.h"
#include "platform/host/locale_text.h"
#include "platform/host/message_lines.h"
#include "platform/host/system_calls.h"
#include "platform/pc.h"
#include "platform/text_codec.h"

namespace platform::host {

namespace {

// Where each shell's rc file loads the integration from, for the hint.
struct ShellRc {
    std::string_view shell;
    std::string_view file;
    std::string_view rc;
};
constexpr ShellRc kShellRcs[] = {
    {"bash", "torlane.bash", "~/.bashrc"},
    {"zsh", "torlane.zsh", "~/.zshrc"},
    {"fish", "torlane.fish", "~/.config/fish/config.fish"},
};
// Where the installation puts the integration: relative to the binary (empty when that is not
// fixed), and as configured. The binary the build made finds it in the source tree.
constexpr std::string_view kIntegrationFromBinary = TORLANE_DATA_FROM_BINARY;
constexpr std::string_view kConfiguredIntegrationDir = TORLANE_DATA_DIR;
constexpr const char* kBuildTreeBinary = TORLANE_BUILD_TREE_BINARY;
constexpr std::string_view kSourceIntegrationDir = TORLANE_SOURCE_DATA_DIR;

// Characters no shell reads as anything but themselves, anywhere in a word.
constexpr bool IsPlainCharacter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-' || c == '/' || c == '+' || c == ',' || c == ':' || c == '@';
}

// Types text into the controlling terminal's input, where the shell reads it next. The
// terminal does not echo it now; the shell's line editor shows it. False when the kernel
// refuses (TIOCSTI is off on many systems) or there is no terminal.
bool TypeIntoTerminal(std::string_view text) {
    const OwnedFd terminal(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    const int fd = terminal.Get();
    if (fd < 0) return false;
    termios saved{};
    const bool haveModes = tcgetattr(fd, &saved) == 0;
    if (haveModes) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
        tcsetattr(fd, TCSANOW, &quiet);
    }
    bool typed = true;
    for (char c : text) {
        if (ioctl(fd, TIOCSTI, &c) != 0) {
            typed = false;
            break;
        }
    }
    // TCSANOW: what was just typed must stay in the input.
    if (haveModes) tcsetattr(fd, TCSANOW, &saved);
    return typed;
}

// The directory a path names its file in: "/usr/bin/torlane" gives "/usr/bin", "/x" gives "".
std::string DirectoryPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? std::string_view()
                                                       : path.substr(0, slash));
}

bool IsDirectory(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The integration of the running binary: the source tree's for the binary in its build tree;
// else the one beside the binary, which is right for every prefix the installation was given;
// else (a binary copied elsewhere, no /proc) where the configured prefix puts it. None when
// none of them is there.
std::optional<std::string> IntegrationDirectory() {
    const std::optional<std::string> binary = LinkTarget("/proc/self/exe");
    if (binary) {
        char* built = realpath(kBuildTreeBinary, nullptr);
        const bool inBuildTree = built && *binary == built;
        std::free(built);
        if (inBuildTree && IsDirectory(std::string(kSourceIntegrationDir)))
            return std::string(kSourceIntegrationDir);
    }
    if (binary && !kIntegrationFromBinary.empty()) {
        // The link names the binary by its real path, so each ".." is the text's parent.
        std::string near = DirectoryPart(*binary);
        std::string_view rest = kIntegrationFromBinary;
        while (rest.substr(0, 3) == "../") {
            near = DirectoryPart(near);
            rest.remove_prefix(3);
        }
        near.append("/").append(rest);
        if (IsDirectory(near)) return near;
    }
    if (IsDirectory(std::string(kConfiguredIntegrationDir)))
        return std::string(kConfiguredIntegrationDir);
    return std::nullopt;
}

std::string InstallHint(bool nameLost) {
    std::string_view shell;
    if (const char* path = std::getenv("SHELL")) {
        shell = path;
        if (auto slash = shell.rfind('/'); slash != std::string_view::npos)
            shell.remove_prefix(slash + 1);
    }
    const std::optional<std::string> found = IntegrationDirectory();
    std::string hint = "the shell integration is not loaded, so the shell stays in its directory";
    if (nameLost) hint += " and the name was not typed";
    if (!found)
        return hint + "; it is not installed: install Torlane, or source it from share/torlane/ " +
               "in Torlane's source tree";
    const std::string& directory = *found;
    for (const ShellRc& rc : kShellRcs) {
        if (rc.shell != shell) continue;
        hint.append("; to load it, add \"source ").append(directory).append("/");
        hint.append(rc.file).append("\" to ").append(rc.rc);
        return hint;
    }
    hint.append("; to load it, source ").append(directory);
    hint.append("/torlane.bash, torlane.zsh or torlane.fish from the shell's rc file");
    return hint;
}

// How to follow by hand into the directory Torlane ended in.
std::string FollowHint(const std::string& directory) {
    if (!FitsOnCommandLine(directory))
        return "the directory Torlane ended in holds a control character in its name";
    return "to go where Torlane ended: cd " + QuoteForAnyShell(directory);
}

// What a refused file "is" or "has", after its name.
constexpr std::pair<HandOverFileResult, std::string_view> kRefusals[] = {
    {HandOverFileResult::kSymbolicLink, " is a symbolic link"},
    {HandOverFileResult::kNotRegularFile, " is not a regular file"},
    {HandOverFileResult::kNotOwnedByUser, " belongs to another user"},
    {HandOverFileResult::kOtherLinks, " has another name too (a hard link)"},
    {HandOverFileResult::kNotEmpty, " is not empty"},
    {HandOverFileResult::kOpenToOthers, " is open to other users"},
    {HandOverFileResult::kReadOnly, " is read-only"},
};

std::string RefusalText(HandOverFileResult result, int error) {
    for (auto [kind, text] : kRefusals)
        if (kind == result) return std::string(text);
    return std::string(": ") + std::strerror(error);
}

}  // namespace

bool FitsOnCommandLine(std::string_view name) {
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7F) return false;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (Utf8Sequence sequence = DecodeUtf8(name.substr(i));
            sequence.kind == Utf8Sequence::Kind::kCharacter) {
            if (sequence.codePoint <= 0x9F) return false;
            i += sequence.length;
        } else {
            if (c <= 0x9F) return false;
            ++i;
        }
    }
    return true;
}

std::string CommandLineWord(std::string_view hostName) {
    std::string word = hostName.starts_with('-') ? "./" : "";
    return word.append(hostName);
}

std::string QuoteForAnyShell(std::string_view word) {
    bool plain = !word.empty();
    for (char c : word) plain = plain && IsPlainCharacter(static_cast<unsigned char>(c));
    if (plain) return std::string(word);
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'' || c == '\\')
            quoted.append("'\\").append(1, c).append("'");
        else
            quoted += c;
    }
    return quoted += '\'';
}

std::string TypedText(const Pc& pc) {
    std::string text;
    WaitingKeys keys = pc.KeysInRing();
    for (std::size_t i = 0; i < keys.count; ++i) text += static_cast<char>(keys.words[i] & 0xFF);
    return text;
}

namespace {

// What the opened file is, judged on its descriptor, so that nothing can change between the
// check and the write.
HandOverFileResult Judge(int fd) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return HandOverFileResult::kSystemError;
    if (!S_ISREG(info.st_mode)) return HandOverFileResult::kNotRegularFile;
    if (info.st_uid != geteuid()) return HandOverFileResult::kNotOwnedByUser;
    if (info.st_nlink != 1) return HandOverFileResult::kOtherLinks;
    if (info.st_size != 0) return HandOverFileResult::kNotEmpty;
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) return HandOverFileResult::kOpenToOthers;
    // Root may open any file for writing; the owner's bit says whether it is meant to be.
    if ((info.st_mode & S_IWUSR) == 0) return HandOverFileResult::kReadOnly;
    return HandOverFileResult::kWritten;
}

}  // namespace

HandOverFileResult WriteHandOverFile(const std::string& path, std::string_view directory,
                                     const std::optional<std::string>& name) {
    // No O_CREAT: the shell function made the file. O_NONBLOCK: opening a FIFO never waits.
    // No O_TRUNC: what the file holds is never thrown away.
    //
    // The directory part is resolved as in any path, symbolic links included, as mktemp
    // resolved it when it made the file: TMPDIR often passes through a link of the user's own
    // (a home or /tmp on another disk). What may be written is judged on the opened file
    // itself: only a file just as mktemp makes it passes, empty, with no other name, the
    // user's and open to no one else, so whichever way the path led, no data is overwritten and
    // none is shown to anybody else. The last component alone is never followed.
    OwnedFd file(open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    const int fd = file.Get();
    if (fd < 0) {
        if (errno == ELOOP) return HandOverFileResult::kSymbolicLink;
        if (errno == EISDIR || errno == ENXIO) return HandOverFileResult::kNotRegularFile;
        return HandOverFileResult::kSystemError;
    }
    HandOverFileResult result = Judge(fd);
    if (result != HandOverFileResult::kWritten) return result;  // errno as Judge left it
    std::string bytes(directory);
    bytes += '\0';
    if (name) bytes.append(*name).append(1, '\0');
    // The whole record in one write. A write cut short (a full disk, a file-size limit) is
    // taken back, leaving the file empty as it was, so that the shell never finds half a
    // record.
    // Over a file-size limit the write fails with EFBIG, which is then the reason given, instead
    // of ending the process with SIGXFSZ.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous {};
    sigaction(SIGXFSZ, &ignore, &previous);
    ssize_t n = RetryInterrupted([&] { return write(fd, bytes.data(), bytes.size()); });
    const int writeError = errno;
    sigaction(SIGXFSZ, &previous, nullptr);
    errno = writeError;
    if (n != static_cast<ssize_t>(bytes.size())) {
        int error = n < 0 ? errno : EFBIG;
        if (n > 0 && ftruncate(fd, 0) != 0) error = errno;
        errno = error;
        result = HandOverFileResult::kSystemError;
    }
    const int error = errno;
    if (file.Close() != 0 && result == HandOverFileResult::kWritten)
        result = HandOverFileResult::kSystemError;
    else
        errno = error;
    return result;
}

ShellHandOver::ShellHandOver(HostFiles& files)
    : files_(files),
      startDirectory_(files.HostCurrentDirectory()),
      shellDirectory_(WorkingDirectory().value_or(std::string())) {
    if (const char* path = std::getenv("TORLANE_HANDOVER")) {
        handOverPath_ = path;
        unsetenv("TORLANE_HANDOVER");
    }
}

void ShellHandOver::Deliver(std::uint8_t exitCode, const Pc& pc) {
    // Where the program still stands where it started (it may have had to start in an
    // ancestor of a long directory), the shell stays in its own directory.
    std::string directory = files_.HostCurrentDirectory();
    if (directory == startDirectory_ && !shellDirectory_.empty()) directory = shellDirectory_;

    // At the other ends of the program the ring may hold type-ahead, never a name.
    std::optional<std::string> word;
    if (const std::string typed = exitCode == 0 ? TypedText(pc) : ""; !typed.empty()) {
        const std::string hostName = files_.HostNameOf(typed);
        if (!FitsOnCommandLine(hostName))
            SayOnStandardError(
                "the name holds a control character, so it is not put on the command line");
        else if (!hostName.empty())
            word = CommandLineWord(hostName);
    }

    if (handOverPath_) {
        const HandOverFileResult result = WriteHandOverFile(*handOverPath_, directory, word);
        const int error = errno;
        if (result != HandOverFileResult::kWritten) {
            std::string line = "nothing handed over to the shell: TORLANE_HANDOVER";
            SayOnStandardError(line.append(RefusalText(result, error)));
        }
        return;
    }
    // A shell's line editor drops or replaces bytes that are no character of its encoding, so
    // a name is typed only as text; the file above takes any bytes.
    const bool typable = word && LocaleCharset().IsText(*word);
    if (word && !typable)
        SayOnStandardError(
            "the name is not valid text in the terminal's encoding, so it is not typed");
    const bool nameLost = word && (!typable || !TypeIntoTerminal(QuoteForAnyShell(*word)));
    const bool moved = directory != shellDirectory_;
    if (nameLost || moved) SayOnStandardError(InstallHint(nameLost));
    if (moved) SayOnStandardError(FollowHint(directory));
}

}  // namespace platform::host
