#include "platform/host/editor_stand_in.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/dos_path.h"
#include "platform/host/search_list.h"

namespace platform::host {

namespace {

constexpr std::string_view kStandInName = "EDIT.COM";
constexpr std::array<const char*, 2> kFallbackEditors = {"editor", "vi"};
// Where the shell looks when PATH is not set.
constexpr const char* kDefaultSearchList = "/bin:/usr/bin";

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
    for (std::string_view dir : SearchListEntries(searchList, ':')) {
        // An empty entry is the current directory, as for the shell.
        std::string path = Joined(dir.empty() ? std::string(currentDir) : anchored(dir), name);
        if (IsExecutableFile(path)) return path;
    }
    return {};
}

}  // namespace

EditorStandIn::EditorStandIn(const char* visual, const char* editor, const char* searchList)
    : searchList_(searchList ? searchList : kDefaultSearchList) {
    std::string_view word = FirstWord(visual);
    if (word.empty()) word = FirstWord(editor);
    chosen_ = word;
}

EditorStandIn EditorStandIn::FromEnvironment() {
    return {std::getenv("VISUAL"), std::getenv("EDITOR"), std::getenv("PATH")};
}

bool EditorStandIn::IsNamedBy(std::string_view dosPath) {
    std::size_t at = dosPath.find_last_of("\\/:");
    std::string_view leaf = at == std::string_view::npos ? dosPath : dosPath.substr(at + 1);
    return leaf.size() == kStandInName.size() &&
           std::equal(leaf.begin(), leaf.end(), kStandInName.begin(),
                      [](char a, char b) { return UpperAscii(a) == b; });
}

std::string EditorStandIn::Find(const std::string& currentDir) const {
    if (!chosen_.empty()) return Located(chosen_, searchList_, currentDir);
    for (const char* fallback : kFallbackEditors) {
        std::string path = Located(fallback, searchList_, currentDir);
        if (!path.empty()) return path;
    }
    return {};
}

}  // namespace platform::host
