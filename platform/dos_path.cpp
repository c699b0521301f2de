#include "platform/dos_path.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// The small letters of code page 437 whose capitals it also holds.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> kCp437Capitals = {{
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0x84, 0x8E},  // ä Ä
    {0x86, 0x8F},  // å Å
    {0x87, 0x80},  // ç Ç
    {0x91, 0x92},  // æ Æ
    {0x94, 0x99},  // ö Ö
    {0xA4, 0xA5},  // ñ Ñ
}};

// UpperNameChar for every byte, as names are compared and converted by the thousand.
constexpr std::array<char, 256> kNameCapitals = [] {
    std::array<char, 256> capitals{};
    for (std::size_t b = 0; b < capitals.size(); ++b)
        capitals[b] = static_cast<char>(b >= 'a' && b <= 'z' ? b - 0x20 : b);
    for (auto [small, capital] : kCp437Capitals) capitals[small] = static_cast<char>(capital);
    return capitals;
}();

}  // namespace

bool SplitPath(std::string_view path, DosPath& dir, CountedText<8>& name, CountedText<4>& ext) {
    std::size_t dirEnd = 0;
    for (std::size_t i = 0; i < path.size(); ++i)
        if (IsPathSeparator(path[i]) || path[i] == ':') dirEnd = i + 1;
    dir.Assign(path.substr(0, dirEnd));
    std::string_view rest = path.substr(dirEnd);
    std::size_t dot = rest.find('.');
    if (dot == std::string_view::npos) dot = rest.size();
    name.Assign(rest.substr(0, dot));
    ext.Assign(rest.substr(dot));
    // A directory of the full length still fits without its closing separator.
    return dirEnd <= dir.Capacity() ||
           (dirEnd == dir.Capacity() + 1 && IsPathSeparator(path[dirEnd - 1]));
}

char UpperAscii(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 0x20) : c;
}

char UpperNameChar(char c) {
    return kNameCapitals[static_cast<std::uint8_t>(c)];
}

bool ResolvePath(std::string_view currentDir, std::string_view name, DosFilePath& full) {
    CountedText<255> text;
    if (!ResolvePathText(currentDir, name, text) || text.Length() > DosFilePath::Capacity())
        return false;
    full = DosFilePath(text.View());
    return true;
}

bool ResolvePathText(std::string_view currentDir, std::string_view name, CountedText<255>& full,
                     bool keepCase) {
    // Working buffer longer than a DOS path, so that ".." can shorten what would not fit.
    std::array<char, 512> out{};
    std::size_t length = 0;
    auto append = [&](char c) {
        if (length < out.size()) out[length++] = c;
    };
    char drive = currentDir.empty() ? 'C' : UpperAscii(currentDir[0]);
    std::string_view base = currentDir.size() > 2 ? currentDir.substr(2) : std::string_view("\\");
    if (name.size() >= 2 && name[1] == ':') {
        char named = UpperAscii(name[0]);
        if (named != drive) base = "\\";
        drive = named;
        name = name.substr(2);
    }
    append(drive);
    append(':');
    auto addComponents = [&](std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && IsPathSeparator(text[i])) ++i;
            std::size_t start = i;
            while (i < text.size() && !IsPathSeparator(text[i])) ++i;
            std::string_view part = text.substr(start, i - start);
            if (part.empty() || part == ".") continue;
            if (part == "..") {
                while (length > 2 && out[length - 1] != '\\') --length;
                if (length > 2) --length;
                continue;
            }
            append('\\');
            for (char c : part) append(keepCase ? c : UpperNameChar(c));
        }
    };
    if (name.empty() || !IsPathSeparator(name[0])) addComponents(base);
    addComponents(name);
    if (length == 2) append('\\');
    if (length > CountedText<255>::Capacity()) return false;
    full.Assign(std::string_view(out.data(), length));
    return true;
}

namespace {

// The 11 characters of a name or mask in its two blank-padded fields.
std::array<char, 11> Fields(std::string_view text, bool expandStars) {
    std::array<char, 11> fields;
    fields.fill(' ');
    std::size_t dot = text.find('.');
    std::string_view base = text.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    auto fill = [&](std::string_view part, std::size_t at, std::size_t width) {
        for (std::size_t i = 0; i < width && i < part.size(); ++i) {
            if (expandStars && part[i] == '*') {
                for (std::size_t k = i; k < width; ++k) fields[at + k] = '?';
                return;
            }
            fields[at + i] = UpperNameChar(part[i]);
        }
    };
    fill(base, 0, 8);
    fill(ext, 8, 3);
    return fields;
}

}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
    std::array<char, 11> m = Fields(mask, true);
    // "*.*" and "*", the searches of every listing, match without a look at the name.
    if (std::all_of(m.begin(), m.end(), [](char c) { return c == '?'; })) return true;
    if (name == "." || name == "..") {
        // DOS compares the dot entries as they are: "*.*" and "*" find them, "FOR*.*" does not.
        std::array<char, 11> n{};
        n.fill(' ');
        n[0] = '.';
        if (name.size() == 2) n[1] = '.';
        for (std::size_t i = 0; i < 11; ++i)
            if (m[i] != '?' && m[i] != n[i]) return false;
        return true;
    }
    std::array<char, 11> n = Fields(name, false);
    for (std::size_t i = 0; i < 11; ++i)
        if (m[i] != '?' && m[i] != n[i]) return false;
    return true;
}

bool MatchesAttributes(std::uint8_t entryAttributes, std::uint8_t searchAttributes) {
    constexpr std::uint8_t kSelective = attr::kHidden | attr::kSystem | attr::kDirectory;
    if (entryAttributes & attr::kVolumeLabel) return (searchAttributes & attr::kVolumeLabel) != 0;
    return (entryAttributes & kSelective & ~searchAttributes) == 0;
}

}  // namespace platform
