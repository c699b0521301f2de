/*
 * Lets one DOS file name stand for the user's host editor. The constructor settles the user's
 * choice once, while each query searches for the editor again from the directory current at that
 * moment. The query then works out the single directory in which the name appears to lie, and
 * accepts a DOS path only if it leads there. Existence checks for that name are answered this way;
 * those for other names go to files_.
 */
#include "platform/host/editor_stand_in.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/dos_path.h"
#include "platform/host/program_search.h"
#include "platform/search_list.h"

namespace platform::host {

namespace {

constexpr std::string_view kStandInName = "EDIT.COM";
constexpr std::array<const char*, 2> kFallbackEditors = {"editor", "vi"};

std::string_view FirstWord(const char* value) {
    if (value == nullptr) return {};
    std::string_view text = value;
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    std::size_t end = text.find_first_of(" \t", start);
    return text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
}

// The part of a DOS path after its last separator or colon.
std::string_view LeafOf(std::string_view dosPath) {
    std::size_t at = dosPath.find_last_of("\\/:");
    return at == std::string_view::npos ? dosPath : dosPath.substr(at + 1);
}

}  // namespace

// chosen_ stays empty only when both values are null or blank, which is what lets Find try the
// fallbacks.
EditorStandIn::EditorStandIn(HostPaths& paths, const char* visual, const char* editor,
                             const char* searchList)
    : paths_(paths), searchList_(searchList ? searchList : kDefaultSearchList) {
    std::string_view word = FirstWord(visual);
    if (word.empty()) word = FirstWord(editor);
    chosen_ = word;
}

EditorStandIn EditorStandIn::FromEnvironment(HostPaths& paths) {
    return {paths, std::getenv("VISUAL"), std::getenv("EDITOR"), std::getenv("PATH")};
}

// Only the path's side is folded, so kStandInName must stay in upper case. The sizes are compared
// first because std::equal reads as many characters from kStandInName as leaf has.
bool EditorStandIn::IsNamedBy(std::string_view dosPath) {
    std::string_view leaf = LeafOf(dosPath);
    return leaf.size() == kStandInName.size() &&
           std::equal(leaf.begin(), leaf.end(), kStandInName.begin(),
                      [](char a, char b) { return UpperAscii(a) == b; });
}

std::string EditorStandIn::Find(const std::string& currentDir) const {
    if (!chosen_.empty()) return FindProgram(chosen_, searchList_, currentDir);
    for (const char* fallback : kFallbackEditors) {
        std::string path = FindProgram(fallback, searchList_, currentDir);
        if (!path.empty()) return path;
    }
    return {};
}

DosPathList EditorStandIn::DosSearchPath() const {
    return paths_.DosSearchList(searchList_);
}

std::string EditorStandIn::EditorAt(std::string_view dosPath) const {
    if (!IsNamedBy(dosPath)) return {};
    std::string current = paths_.HostCurrentDirectory();
    std::string editor = Find(current);
    if (editor.empty()) return {};
    // For an editor at "/vi" the last slash is at 0 and the cut leaves "", so the root is put
    // back.
    std::string editorDir = editor.substr(0, editor.rfind('/'));
    if (editorDir.empty()) editorDir = "/";

    // The directory the DOS search reaches the editor in, else the current one.
    bool reached = paths_.SameDirectory(editorDir, current);
    DosPathList dosList = DosSearchPath();
    for (std::string_view entry : SearchListEntries(dosList.View(), ';')) {
        if (reached) break;
        std::string host;
        // An entry that is empty or has no host path is passed over, and the search goes on with
        // the next.
        if (!entry.empty() && paths_.HostPathOf(entry, host) == 0)
            reached = paths_.SameDirectory(editorDir, host);
    }
    std::string standIn = reached ? editorDir : current;

    // The separator stays on: "C:\DOS\EDIT.COM" gives "C:\DOS\", and a bare "EDIT.COM" gives "".
    std::string_view dir = dosPath.substr(0, dosPath.size() - LeafOf(dosPath).size());
    std::string host;
    if (paths_.HostPathOf(dir, host) != 0) return {};
    return paths_.SameDirectory(host, standIn) ? editor : std::string();
}

bool EditorFiles::FileExists(std::string_view path) {
    // For this name the editor alone decides, and files_ is not asked.
    if (EditorStandIn::IsNamedBy(path)) return !editor_.EditorAt(path).empty();
    return files_.FileExists(path);
}

}  // namespace platform::host
