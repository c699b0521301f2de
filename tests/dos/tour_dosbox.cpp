// The DOSBox half of a tour: DOSBox headless with the tree as C: and the harness as D:, the
// resident tour driver loaded first, the program started from the tour's directory; then the
// driver's record read back.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tour.h"

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace tour {

namespace fs = std::filesystem;

namespace {

// DOSBox ends by itself after the autoexec's last line; this is for a program that hangs.
constexpr const char* kDosboxTimeoutSeconds = "60";

// DOSBox's names of the machines, in the order of Machine.
constexpr const char* kMachineNames[] = {"svga_s3", "cga", "hercules"};

// "C:\WORK" gives "C:". The autoexec needs it as a line of its own because DOS's cd does not
// change the current drive.
std::string Drive(const std::string& dosPath) {
    return dosPath.substr(0, 2);
}

// One entry of TOUR.REC without its three header bytes; InDosbox tells the kinds 'S', 'Z', 'X' and
// 'E' apart.
struct Record {
    char kind;
    std::string payload;
};

// A record is a kind byte, a length of two bytes with the low one first, and the payload. Length
// bytes 05 01 mean 5 + 256 = 261, so the next record starts 264 bytes further on. If the last
// record is incomplete, `error` is set and the whole ones before it are still returned.
std::vector<Record> ReadRecords(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Record> records;
    std::size_t at = 0;
    while (at + 3 <= bytes.size()) {
        const std::size_t length =
            static_cast<std::uint8_t>(bytes[at + 1]) |
            static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 8;
        if (at + 3 + length > bytes.size()) break;
        records.push_back({bytes[at], bytes.substr(at + 3, length)});
        at += 3 + length;
    }
    if (at != bytes.size()) error = "the driver's record is cut short";
    return records;
}

// The screen part of a record: mode, cursor column and row (0-based), cursor start and end
// line, the text page.
constexpr std::size_t kScreenBytes = 5 + platform::kVideoBytes;
// Needs kScreenBytes bytes, which it does not check itself. The mode in bytes[0] is not used.
Screen ScreenFrom(std::string_view bytes) {
    Screen s;
    s.column = static_cast<std::uint8_t>(bytes[1]) + 1;
    s.row = static_cast<std::uint8_t>(bytes[2]) + 1;
    s.cursorStart = static_cast<std::uint8_t>(bytes[3]);
    s.cursorEnd = static_cast<std::uint8_t>(bytes[4]);
    s.cursorHidden = (s.cursorStart & platform::kCursorHiddenStart) != 0;
    std::memcpy(s.video.data(), bytes.data() + 5, platform::kVideoBytes);
    return s;
}

// The mount lines of the tour's further drives.
std::string Mounts(const Tour& t, const fs::path& root) {
    std::string lines;
    for (auto [letter, kind] : t.mounts()) {
        const char lower = static_cast<char>(std::tolower(letter));
        // Gives, for example, mount e "<root>/e" -t cdrom. A hard disk gets no -t, as a plain
        // directory is mounted as one by default.
        lines +=
            std::string("mount ") + lower + " \"" + (root / std::string(1, lower)).string() + "\"";
        if (kind == platform::DriveKind::kDiskette) lines += " -t floppy";
        if (kind == platform::DriveKind::kCdRom) lines += " -t cdrom";
        lines += "\n";
    }
    return lines;
}

// The order of the autoexec lines matters. The drives are mounted first, then the driver is loaded
// so that it is resident when the program starts, then drive and directory are changed and the
// screen cleared. The program is called by its path on D:, since the current drive may be another.
// The probe runs straight after it, and "exit" closes DOSBox, which is what ends the wait in
// InDosbox.
std::string Conf(const Tour& t, Machine machine, const fs::path& root) {
    std::string command = "d:\\" + t.program.filename().string();
    if (!t.arguments.empty()) command += " " + t.arguments;
    if (t.redirectOutput) command += " > d:\\out.txt";
    return std::string("[sdl]\noutput=surface\n") +
           "[dosbox]\nmachine=" + kMachineNames[static_cast<int>(machine)] + "\nmemsize=16\n" +
           "[cpu]\ncore=normal\ncycles=max\n" +
           "[mixer]\nnosound=true\n[speaker]\npcspeaker=false\ntandy=off\ndisney=false\n" +
           "[sblaster]\nsbtype=none\noplmode=none\n[gus]\ngus=false\n[midi]\nmpu401=none\n" +
           "[dos]\nkeyboardlayout=none\n" +
           "[autoexec]\n@echo off\n"
           "mount c \"" +
           (root / "c").string() + "\"\n" + "mount d \"" + (root / "d").string() + "\"\n" +
           Mounts(t, root) + "set PATH=" + t.path + "\n" + "d:\\tourdrv.com\n" +
           Drive(t.startDirectory) + "\n" + "cd " + t.startDirectory + "\n" + "cls\n" + command +
           "\n" + (t.probeStack ? "d:\ncd \\\nstackhw.exe stack.txt\n" : "") + "exit\n";
}

}  // namespace

Outcome Tour::InDosbox(std::string& error) const {
    PrepareHarness();
    const fs::path conf = root_ / "dosbox.conf";
    std::ofstream(conf) << Conf(*this, machine, root_);

    // Inherited SDL_ variables and HOME are dropped before new ones are added, as with two entries
    // of one name it would be open which one counts. The dummy drivers let DOSBox run without a
    // display or sound device.
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "SDL_", 4) != 0 && std::strncmp(*e, "HOME=", 5) != 0)
            env.emplace_back(*e);
    env.emplace_back("SDL_VIDEODRIVER=dummy");
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    env.emplace_back("HOME=" + root_.string());  // DOSBox writes its own settings there
    // These pointers lead into the strings of `env`, so `env` must not change from here until the
    // spawn; the same holds for `argv` and `args`. Both lists must end with a null pointer.
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::string log = (root_ / "dosbox.log").string();
    std::vector<std::string> argv = {"timeout", kDosboxTimeoutSeconds, TOUR_DOSBOX, "-conf",
                                     conf.string()};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    // The actions run in this order: standard output goes to the log first, then standard error is
    // made a copy of it. The other way round, errors would go to the test's own output.
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, "timeout", &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    Outcome out;
    if (spawned != 0) {
        error = "cannot start timeout/dosbox";
        return out;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // timeout passes on the exit status of DOSBox and returns 124 when the time is up, so this one
    // test covers both a failure and a hang.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "DOSBox did not end by itself (see " + log + ")";
        return out;
    }

    bool programStarted = false;
    bool probeStarted = false;  // what follows is the probe's
    for (const Record& r : ReadRecords(root_ / "d" / "TOUR.REC", error)) {
        // The probe is a process as well, and its own end record would replace the program's exit
        // code and last screen.
        if (probeStarted) break;
        switch (r.kind) {
            case 'S':
                if (r.payload.size() == kScreenBytes) out.waits.push_back(ScreenFrom(r.payload));
                break;
            case 'Z':
                out.scriptUsedUp = true;
                // The latest wait is the one that found no event left, so its screen is the last.
                if (!out.waits.empty()) out.last = out.waits.back();
                break;
            case 'X': {
                // The first start is the program itself, by the shell.
                if (!programStarted) {
                    programStarted = true;
                    break;
                }
                // The payload is the path, a zero byte, the tail's length and the tail. For
                // "C:\ECHO7.COM" with the tail " ab", the zero is at 12, the length 3 at 13, and
                // the tail starts at 14.
                std::size_t end = r.payload.find('\0');
                Execution e{r.payload.substr(0, end), {}};
                std::string upper = e.path;  // as typed in the autoexec
                for (char& c : upper)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                if (probeStack && upper.ends_with("STACKHW.EXE")) {
                    probeStarted = true;
                    break;
                }
                if (end + 1 < r.payload.size()) {
                    std::size_t length = static_cast<std::uint8_t>(r.payload[end + 1]);
                    e.commandTail = r.payload.substr(end + 2, length);
                }
                out.executions.push_back(e);
                break;
            }
            case 'E': {
                // Every process ends so; the program's own end is the last.
                const std::string& p = r.payload;
                // Byte 0 is the exit code, byte 1 the drive with 0 for A:, and from byte 2 the
                // directory without its root, ended by a zero: 2 and "WORK" give "C:\WORK". Byte
                // 66 counts the keys left, 32 bytes of ring start at 67, and the screen follows at
                // 99. Each such record overwrites the one before, which leaves the program's own.
                out.exitCode = static_cast<std::uint8_t>(p[0]);
                out.currentDir = std::string(1, static_cast<char>('A' + p[1])) + ":\\" +
                                 std::string(p.c_str() + 2);
                out.keysLeft.clear();
                // An entry of the ring has two bytes, and only the first, the character, is kept.
                for (int i = 0; i < static_cast<std::uint8_t>(p[66]); ++i)
                    out.keysLeft.push_back(p[67 + 2 * i]);
                out.last = ScreenFrom(std::string_view(p).substr(67 + 32));
                break;
            }
            default:
                error = std::string("unknown record ") + r.kind;
        }
    }
    // With the script used up the program did not end of its own accord, so a recorded exit code
    // is not its own. The test machine's run has none in this case either.
    if (out.scriptUsedUp) out.exitCode.reset();
    // An error already found in the record is kept, as it says more than this one.
    if (!programStarted && error.empty()) error = "the program did not start (see " + log + ")";
    if (probeStack) {
        std::ifstream in(root_ / "d" / "STACK.TXT");
        // If the file is missing or holds no number, `stackHighWater` stays empty.
        if (int bytes = 0; in >> bytes) out.stackHighWater = bytes;
    }
    if (redirectOutput) {
        std::ifstream in(root_ / "d" / "OUT.TXT", std::ios::binary);
        out.standardOutput.assign(std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>());
    }
    return out;
}

}  // namespace tour
