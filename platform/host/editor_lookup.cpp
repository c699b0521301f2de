/*
 * Turns the two editor settings into the path of a host executable. A non-blank setting decides
 * the search alone; the built-in names are tried in turn only without one. Each name goes through
 * the same lookup, which tests the paths it forms against the file system and stops at the first
 * hit. Nothing is kept between calls.
 */
#include "platform/host/editor_lookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>

namespace platform::host {

namespace {

constexpr std::array<const char*, 2> kFallbackEditors = {"editor", "vi"};

// Arguments are dropped: "emacs -nw" gives "emacs". The result is a view into value, so value must
// outlive it.
std::string_view FirstWord(const char* value) {
    if (value == nullptr) return {};
    std::string_view text = value;
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    std::size_t end = text.find_first_of(" \t", start);
    return text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
}

std::string Joined(std::string_view dir, std::string_view name) {
    std::string path(dir);
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

// Directories can carry execute permission too, hence the test for a regular file; stat follows
// links, so a link to an editor passes.
bool IsExecutableFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::string Located(std::string_view name, std::string_view searchList,
                    const std::string& currentDir) {
    auto anchored = [&](std::string_view path) {
        return !path.empty() && path.front() == '/' ? std::string(path) : Joined(currentDir, path);
    };
    if (name.find('/') != std::string_view::npos) {
        std::string path = anchored(name);
        return IsExecutableFile(path) ? path : std::string();
    }
    if (searchList.empty()) return {};
    std::size_t at = 0;
    // The "<=" admits an empty last entry: for "/bin:" the second round starts at 5, the list's
    // size, and searches currentDir; at then becomes 6 and the loop ends.
    while (at <= searchList.size()) {
        std::size_t end = searchList.find(':', at);
        if (end == std::string_view::npos) end = searchList.size();
        std::string_view dir = searchList.substr(at, end - at);
        at = end + 1;
        // An empty entry is the current directory, as for the shell.
        std::string path = Joined(dir.empty() ? std::string(currentDir) : anchored(dir), name);
        if (IsExecutableFile(path)) return path;
    }
    return {};
}

}  // namespace

std::string FindEditor(const char* visual, const char* editor, std::string_view searchList,
                       const std::string& currentDir) {
    for (const char* chosen : {visual, editor}) {
        std::string_view word = FirstWord(chosen);
        // A chosen editor that is not found gives "" here, with no fallback tried.
        if (!word.empty()) return Located(word, searchList, currentDir);
    }
    for (const char* fallback : kFallbackEditors) {
        std::string path = Located(fallback, searchList, currentDir);
        if (!path.empty()) return path;
    }
    return {};
}

}  // namespace platform::host
