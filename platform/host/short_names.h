// VFAT short names for the host's names: how a directory's entries appear as 8.3 DOS names, and
// the memory that keeps an alias with its host name for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/dos_types.h"

namespace platform::host {

// A host name (UTF-8) in code page 437. Characters code page 437 lacks, bytes that are not
// UTF-8, and control characters (which no DOS name holds) become "_"; `exact` tells whether
// none did.
struct Cp437Name {
    std::string text;
    bool exact = true;
};
Cp437Name NameToCp437(std::string_view hostName);
// The same into a buffer the caller keeps: out is replaced; returns `exact`.
bool NameToCp437(std::string_view hostName, std::string& out);

// The aliases given in one directory during the run. A host name keeps the alias it was given,
// and an alias once given goes to no other name, even after its own name has gone: the program
// may still hold a path with it.
class GivenAliases {
  public:
    // Null when the name has none.
    const DosName* AliasOf(std::string_view hostName) const;
    // The host name an alias was given to, the alias exactly as given; null when none.
    const std::string* HostNameOf(std::string_view alias) const;
    // A name given twice keeps its first alias.
    void Give(std::string_view hostName, const DosName& alias);
    bool Empty() const { return byHost_.empty(); }

  private:
    // Looked up by views, without a string made for each name of a big directory.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>()(text);
        }
    };
    template <typename Value>
    using ByText = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;

    ByText<DosName> byHost_;
    ByText<std::string> byAlias_;
};

// One host name of a directory with its short name (empty when none was free) and the kind the
// directory reports for it (a d_type; a link as the kind of its target).
struct NamedEntry {
    std::string_view hostName;
    DosName alias;
    std::uint8_t kind = 0;
    bool mayBe83 = true;  // MayBe83(hostName), found out where the name is read anyway
};

// Whether a host name is short enough to be an 8.3 name: at most 12 characters.
bool MayBe83(std::string_view hostName);

// Gives short names to a directory's entries, sorted by host name (bytewise, no two alike): the
// 8.3 names and those given before at once, the others on demand in sorted order, as a listing
// needs them. The entries stay in place while it works.
class ShortNameAssigner {
  public:
    ShortNameAssigner(std::vector<NamedEntry>& sorted, const GivenAliases* given);
    // Every entry before `count` has its alias (or none, when none was free).
    void AssignFirst(std::size_t count);

  private:
    bool Free(std::string_view alias) const;
    bool Take(std::size_t i, std::string_view alias);

    std::vector<NamedEntry>& sorted_;
    const GivenAliases* given_;
    std::vector<bool> done_;
    // Aliases of the 8.3 names; generated ones cannot meet each other. The views look into the
    // entries.
    std::unordered_set<std::string_view> taken_;
    std::unordered_map<std::string, std::uint32_t> nextOfForm_;
    std::size_t next_ = 0;
    std::string cp437_, form_, alias_;  // working buffers
};

// Gives each entry its short name. The entries are sorted by host name (bytewise, no two
// alike); an alias depends only on that set of names and on the aliases given before: a name
// given one keeps it, and no other name takes one. Upper-case 8.3 names keep themselves; 8.3
// names in other case take the upper-case form while it is free (in sorted order); every other
// name gets its basis and the smallest free "~N".
void AssignShortNames(std::vector<NamedEntry>& sorted, const GivenAliases* given);

// The short names of a set of names in any order, result[i] for names[i], with nothing given
// before.
std::vector<DosName> ShortNames(const std::vector<std::string>& names);

}  // namespace platform::host
