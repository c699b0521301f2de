// DOS paths and masks. The input is four lines: a current directory, a name to resolve against
// it, a mask and a file name. Invariants: a resolved path is a full upper-case DOS path with no
// empty, "." or ".." component; resolving it again, from anywhere, gives itself; the limit of a
// file's full path is the only difference between the two resolutions; a split puts the path back
// together; every name matches "*.*" and itself, a mask with a character made "?" matches at
// least what it matched, and case never matters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/dos_path.h"
#include "platform/dos_types.h"

namespace {

using platform::DosFilePath;
using platform::DosPath;
using platform::IsPathSeparator;
using platform::MatchesAttributes;
using platform::MatchesMask;
using platform::ResolvePath;
using platform::ResolvePathText;
using platform::SplitPath;
using platform::UpperNameChar;

std::vector<std::string_view> Lines(std::string_view input, std::size_t count) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; lines.size() < count;) {
        std::size_t end = std::min(input.find('\n', at), input.size());
        lines.push_back(at < input.size() ? input.substr(at, end - at) : std::string_view());
        at = end + 1;
    }
    return lines;
}

void CheckFullPath(std::string_view full) {
    FUZZ_CHECK(full.size() >= 3 && full[1] == ':' && full[2] == '\\');
    FUZZ_CHECK(full.size() == 3 || full.back() != '\\');
    FUZZ_CHECK(full.find('/', 2) == std::string_view::npos);
    for (std::size_t at = 3; at < full.size();) {
        std::size_t end = std::min(full.find('\\', at), full.size());
        std::string_view part = full.substr(at, end - at);
        FUZZ_CHECK(!part.empty() && part != "." && part != "..");
        at = end + 1;
    }
    for (std::size_t i = 3; i < full.size(); ++i) FUZZ_CHECK(UpperNameChar(full[i]) == full[i]);
}

void CheckResolve(std::string_view currentDir, std::string_view name) {
    CountedText<255> text;
    DosFilePath full;
    bool fits = ResolvePath(currentDir, name, full);
    bool resolved = ResolvePathText(currentDir, name, text);
    FUZZ_CHECK(fits == (resolved && text.Length() <= DosFilePath::Capacity()));
    if (!resolved) return;
    if (fits) FUZZ_CHECK(full.View() == text.View());
    CheckFullPath(text.View());

    CountedText<255> again;
    FUZZ_CHECK(ResolvePathText("Q:\\ELSE\\WHERE", text.View(), again));
    FUZZ_CHECK(again == text);
    FUZZ_CHECK(ResolvePathText(text.View(), ".", again) && again == text);
    // The parent: one component less, and the root stays.
    FUZZ_CHECK(ResolvePathText(text.View(), "..", again));
    std::size_t cut = text.View().rfind('\\');
    FUZZ_CHECK(again.View() == (cut == 2 ? text.View().substr(0, 3) : text.View().substr(0, cut)));
}

void CheckSplit(std::string_view path) {
    DosPath dir;
    CountedText<8> base;
    CountedText<4> ext;
    const bool dirFits = SplitPath(path, dir, base, ext);
    FUZZ_CHECK(path.substr(0, dir.Length()) == dir.View());
    // A cut directory is reported, so that it is never taken for one of its ancestors.
    const std::size_t dirEnd = path.find_last_of("\\/:");
    // A directory of the full length fits without its closing separator.
    const bool fullLength = dirEnd == dir.Capacity() && IsPathSeparator(path[dirEnd]);
    FUZZ_CHECK(dirFits ==
               (dirEnd == std::string_view::npos || dirEnd < dir.Capacity() || fullLength));
    if (dir.Length() < dir.Capacity())
        FUZZ_CHECK(dir.Empty() || IsPathSeparator(static_cast<char>(dir.Last())) ||
                   dir.Last() == ':');
    for (std::string_view part : {base.View(), ext.View()})
        for (char c : part) FUZZ_CHECK(!IsPathSeparator(c) && c != ':');
    FUZZ_CHECK(base.View().find('.') == std::string_view::npos);
    FUZZ_CHECK(ext.Empty() || ext[0] == '.');
    std::string whole(dir.View());
    whole.append(base.View()).append(ext.View());
    if (whole.size() == path.size())
        FUZZ_CHECK(whole == path);
    else
        FUZZ_CHECK(dir.Length() == 67 || base.Length() == 8 || ext.Length() == 4);
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = UpperNameChar(c);
    return out;
}

void CheckMask(std::string_view mask, std::string_view name) {
    bool dotEntry = name == "." || name == "..";
    FUZZ_CHECK(MatchesMask(name, "*.*"));
    if (!dotEntry) FUZZ_CHECK(MatchesMask(name, name));
    bool matches = MatchesMask(name, mask);
    if (!dotEntry) FUZZ_CHECK(MatchesMask(Upper(name), mask) == matches);
    FUZZ_CHECK(MatchesMask(name, Upper(mask)) == matches);
    if (!matches) return;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] == '.' || mask[i] == '*') continue;
        std::string wider(mask);
        wider[i] = '?';
        FUZZ_CHECK(MatchesMask(name, wider));
    }
}

void CheckAttributes(std::uint8_t entry, std::uint8_t search) {
    // More bits in the search never hide an entry; everything is found by all of them.
    bool found = MatchesAttributes(entry, search);
    for (std::uint8_t bit = 1; bit < 0x40; bit = static_cast<std::uint8_t>(bit << 1))
        if (found) FUZZ_CHECK(MatchesAttributes(entry, static_cast<std::uint8_t>(search | bit)));
    FUZZ_CHECK(MatchesAttributes(entry, 0x3F));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> lines = Lines(input, 4);
    // The current directory is always a full path, as the services keep it.
    CountedText<255> current;
    if (!ResolvePathText("C:\\", lines[0], current)) current.Assign("C:\\");
    if (current.Length() > DosPath::Capacity()) current.Assign("C:\\");
    // Names come from the program's texts, which hold at most 255 characters.
    std::string_view name = lines[1].substr(0, 255);
    CheckResolve(current.View(), name);
    CheckSplit(name);
    CheckMask(lines[2], lines[3]);
    fuzz::Shuffler shuffler(input);
    CheckAttributes(static_cast<std::uint8_t>(shuffler.Next() & 0x3F),
                    static_cast<std::uint8_t>(shuffler.Next() & 0x3F));
    return 0;
}
