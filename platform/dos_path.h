// DOS path and name rules that every host shares: the path split, the textual resolution of
// "." and "..", and the matching of names against wildcard masks and search attributes.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/dos_types.h"
#include "platform/search_list.h"

namespace platform {

inline bool IsPathSeparator(char c) {
    return c == '\\' || c == '/';
}

// Directory up to its last separator or colon, name up to the next dot, the rest with the dot
// as the extension; each part cut to its capacity. Returns false when the directory was cut;
// a directory of 67 characters and its separator loses only the separator.
bool SplitPath(std::string_view path, DosPath& dir, CountedText<8>& name, CountedText<4>& ext);

// A name resolved against a current directory ("C:\DOS") into a full upper-case path: a drive
// of its own, a rooted or relative path, "." and ".." textually, "/" as a separator. Returns
// false when the result would not fit the 80 characters of a file's full path.
bool ResolvePath(std::string_view currentDir, std::string_view name, DosFilePath& full);
// The same without the limit of a DOS path, for a host whose names shorten on the way; false
// only when even 255 characters do not hold it. With keepCase the components of name keep
// their letter case, for a host whose names have one.
bool ResolvePathText(std::string_view currentDir, std::string_view name, CountedText<255>& full,
                     bool keepCase = false);

// Upper case of a-z only, as for drive letters.
char UpperAscii(char c);
// Upper case as DOS compares names: a-z, and the small letters of code page 437 that have their
// capital in it (ä to Ä, é to É, ...).
char UpperNameChar(char c);

// Whether an 8.3 name matches a mask: "*" fills its field with "?", and "?" also matches the
// blank padding, so "*.*" matches names without a dot.
bool MatchesMask(std::string_view name, std::string_view mask);

// Whether an entry with these attributes is reported by a search for the given attributes:
// read-only and archive never hide an entry; hidden, system and directory entries need their
// bits in the search.
bool MatchesAttributes(std::uint8_t entryAttributes, std::uint8_t searchAttributes);

// name itself when it names a file, else name in the first directory of a DOS search list
// (";") that holds it; empty when none does or name is empty. fileExists(path) tells whether
// a DOS path names a file.
template <typename FileExists>
CountedText<79> SearchAlong(std::string_view name, std::string_view list, FileExists fileExists) {
    if (name.empty()) return {};
    if (fileExists(name)) return CountedText<79>(name);
    for (std::string_view dir : SearchListEntries(list, ';')) {
        if (dir.empty()) continue;
        CountedText<79> candidate(dir);
        if (!IsPathSeparator(static_cast<char>(candidate.Last())) && candidate.Last() != ':')
            candidate.Append("\\");
        candidate.Append(name);
        if (fileExists(candidate.View())) return candidate;
    }
    return {};
}

}  // namespace platform
