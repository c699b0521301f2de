// A directory tree in a fresh temporary directory, removed again at the end of the test.
#pragma once

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

// Builds real files, directories, links and FIFOs under a unique root for a test, and runs a
// callback under an unprivileged user to see what permissions allow. Relative names passed to the
// tree are joined to that root, and the destructor deletes whatever is below it. Copying is
// disabled because two owners would both remove the same tree.
class TempTree {
  public:
    TempTree() {
        std::string pattern = (std::filesystem::temp_directory_path() / "torlane-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the root is taken from the buffer afterwards. The
        // directory has mode 0700, so another user cannot enter until a test widens it.
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        root_ = pattern;
    }
    ~TempTree() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::string& Root() const { return root_; }
    std::string Path(const std::string& relative) const { return root_ + "/" + relative; }

    void Dir(const std::string& relative) const {
        std::filesystem::create_directories(Path(relative));
    }
    void File(const std::string& relative, const std::string& text = "", mode_t mode = 0644) const {
        std::ofstream(Path(relative)) << text;
        // Set explicitly because the umask trims creation modes: with umask 022, a requested 0666
        // would end up 0644. Coming after the write, it also allows unreadable or read-only files.
        chmod(Path(relative).c_str(), mode);
    }
    // The target is stored verbatim, so a relative one resolves from the link's own directory, and
    // it need not exist.
    void Link(const std::string& relative, const std::string& target) const {
        if (symlink(target.c_str(), Path(relative).c_str()) != 0) ADD_FAILURE() << "symlink";
    }
    void Fifo(const std::string& relative) const {
        if (mkfifo(Path(relative).c_str(), 0644) != 0) ADD_FAILURE() << "mkfifo";
    }
    std::string Read(const std::string& relative) const {
        // A file that cannot be opened reads as "", just like an empty one.
        std::ifstream in(Path(relative));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::string root_;
};

// What body returns when run as the user "nobody", in a child process: permissions are the
// kernel's to decide, and root passes them all.
inline std::string AsNobody(const std::function<std::string()>& body) {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return "no user nobody";
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        // Groups go first, since after setuid the process may no longer change them. Without the
        // privilege to do this the child exits with 2.
        if (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
            setuid(nobody->pw_uid) != 0)
            _exit(2);
        std::string text = body();
        // _exit skips destructors, so the child does not delete a tree the parent still uses.
        _exit(write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 3);
    }
    // The read loop sees end of file only once every write end is closed, including this one.
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    // Reaped after the pipe is drained; waiting first could deadlock on output larger than the
    // pipe holds.
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "the child failed";
}
