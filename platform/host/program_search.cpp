/*
 * Both searches build candidate paths and return the first that IsExecutableFile accepts. They
 * differ over relative paths: one anchors them at the given directory, the other passes over them.
 * Nothing is cached, so a file may change before it is run.
 */
#include "platform/host/program_search.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/search_list.h"

namespace platform::host {

namespace {

std::string Joined(std::string_view dir, std::string_view name) {
    std::string path(dir);
    // "/" and "ls" give "/ls", not "//ls".
    if (path.empty() || path.back() != '/') path += '/';
    path += name;
    return path;
}

}  // namespace

bool IsExecutableFile(const std::string& path) {
    struct stat status {};
    // Directories can pass X_OK too, hence the type test; AT_EACCESS checks with the effective
    // ids.
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
}

std::string FindProgram(std::string_view name, std::string_view searchList,
                        const std::string& currentDir) {
    auto anchored = [&](std::string_view path) {
        return !path.empty() && path.front() == '/' ? std::string(path) : Joined(currentDir, path);
    };
    if (name.find('/') != std::string_view::npos) {
        std::string path = anchored(name);
        return IsExecutableFile(path) ? path : std::string();
    }
    // An empty list would split into one empty entry, which the loop reads as the current
    // directory.
    if (searchList.empty()) return {};
    for (std::string_view dir : SearchListEntries(searchList, ':')) {
        std::string path = Joined(dir.empty() ? currentDir : anchored(dir), name);
        if (IsExecutableFile(path)) return path;
    }
    return {};
}

std::string FindProgramOutsideCurrentDir(std::string_view name, std::string_view searchList) {
    auto absolute = [](std::string_view path) { return !path.empty() && path.front() == '/'; };
    if (name.find('/') != std::string_view::npos) {
        std::string path(name);
        return absolute(name) && IsExecutableFile(path) ? path : std::string();
    }
    for (std::string_view dir : SearchListEntries(searchList, ':')) {
        // Drops empty entries too, so an empty list needs no check of its own.
        if (!absolute(dir)) continue;
        std::string path = Joined(dir, name);
        if (IsExecutableFile(path)) return path;
    }
    return {};
}

}  // namespace platform::host
