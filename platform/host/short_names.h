// VFAT short names for the host's names: how a directory's entries appear as 8.3 DOS names, and
// the memory that keeps an alias with its host name for the whole run.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_types.h"
#include "platform/host/host_file_system.h"
#include "platform/host/name_order.h"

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

// A table from keys of twelve bytes (as two numbers) to numbers, in one block of slots rather
// than a node for each key.
class KeyTable {
  public:
    struct Key {
        std::uint64_t low = 0;
        std::uint32_t high = 0;
        bool operator==(const Key&) const = default;
    };
    // The key of a text of at most twelve bytes none of which is NUL (an alias, a form).
    static Key Packed(std::string_view text);
    // The key of a text of any length (a host name): a digest, which texts may share.
    static Key Digest(std::string_view text);

    // The value of the key, or null. For a key that is only a digest of a longer text, `same`
    // tells which of the values under it is the one looked for.
    template <typename Same>
    const std::uint32_t* Find(const Key& key, Same same) const;
    const std::uint32_t* Find(const Key& key) const {
        return Find(key, [](std::uint32_t) { return true; });
    }
    // Adds a value (below 0xFFFFFFFF) under the key, beside those it may have: a digest may
    // stand for several texts.
    void Add(const Key& key, std::uint32_t value);
    // The value of the key, added with `first` when it had none; in place until the next Add.
    std::uint32_t& Value(const Key& key, std::uint32_t first);
    // Room for `count` keys without growing.
    void Reserve(std::size_t count);
    bool Empty() const { return used_ == 0; }

  private:
    struct Slot {
        Key key;
        std::uint32_t value = kNone;
    };
    static constexpr std::uint32_t kNone = 0xFFFF'FFFF;  // marks a free slot
    static std::size_t HashOf(const Key& key);

    std::vector<Slot> slots_;  // a power of two of them, at most three quarters used
    std::size_t used_ = 0;
};

template <typename Same>
const std::uint32_t* KeyTable::Find(const Key& key, Same same) const {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = HashOf(key) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.value == kNone) return nullptr;
        if (slot.key == key && same(slot.value)) return &slot.value;
    }
}

// The aliases given in one directory during the run. A host name keeps the alias it was given,
// and an alias once given goes to no other name, even after its own name has gone: the program
// may still hold a path with it.
class GivenAliases {
  public:
    // Null when the name has none; valid until the next Give.
    const DosName* AliasOf(std::string_view hostName) const;
    // The host name an alias was given to, the alias exactly as given; empty when none. Valid
    // until the next Give.
    std::string_view HostNameOf(std::string_view alias) const;
    // A name given twice keeps its first alias. Returns the alias the name has now.
    DosName Give(std::string_view hostName, const DosName& alias);
    bool Empty() const { return given_.empty(); }

  private:
    struct Given {
        std::uint32_t start;   // of the host name in names_
        std::uint32_t length;  // of the host name
        DosName alias;
    };
    std::string_view NameOf(const Given& given) const {
        return std::string_view(names_).substr(given.start, given.length);
    }

    std::string names_;  // the host names, one after the other
    std::vector<Given> given_;
    // Indexes into given_: by a digest of the host name, and by the alias.
    KeyTable byHost_;
    KeyTable byAlias_;
};

// Whether a host name is short enough to be an 8.3 name: at most 12 characters.
bool MayBe83(std::string_view hostName);

// The short name an 8.3 host name of ASCII characters takes in a directory that stores none,
// without its listing: its upper-case form, unless that is given or stored for another name, or
// one of `rivals` is in the directory too. The rivals are its case twins that sort before it,
// which would take that form first (none for an upper-case name). False for any other name, and
// for one with too many twins to look each up.
bool OwnShortName(std::string_view hostName, DosName& alias, std::vector<std::string>& rivals);

// Gives short names to the entries of a directory's block of names (no two alike, in any order).
// An alias depends only on that set of names and on the aliases given before: a name given one
// keeps it, and no other name takes one. Upper-case 8.3 names keep themselves; 8.3 names in
// other case take the upper-case form while it is free (the first in sorted order); every other
// name gets its basis and the smallest free "~N", in sorted order. The names given before, those
// the volume stores and the 8.3 names are worked out at once, the others as they are asked for:
// a generated name depends only on the entries before it whose bases begin with the same
// character and that have the same extension, so only those are put in order and worked out
// first.
class ShortNameAssigner {
  public:
    // `names` outlives the assigner. `stored` is empty, or holds for each entry the short name
    // its volume stores for it as the driver reports it ("" for none): that is its alias, in
    // upper case, unless it is a device name, not an 8.3 name or given to another; no other
    // entry is given it.
    ShortNameAssigner(const NameBlock& names, const GivenAliases* given,
                      std::span<const std::string_view> stored = {});
    // The alias of the entry at `i` (empty when none was free).
    DosName Alias(std::size_t i);
    // Every entry has its alias.
    void AssignAll();
    // The alias of the entry at `i` from the aliases worked out so far: the one Alias gives
    // only where every entry that sorts before it has its own, as in a walk through the names
    // in sorted order.
    DosName AliasInTurn(std::size_t i);

  private:
    // Of an entry: not worked out yet, worked out without a free alias, or 1 + its place in
    // aliases_.
    static constexpr std::uint32_t kUnassigned = 0;
    static constexpr std::uint32_t kNoAlias = 0xFFFF'FFFF;
    struct Claim {
        std::uint32_t index;
        DosName alias;
    };
    struct Group {
        SortedRun members;       // in members_
        std::uint32_t next = 0;  // of the sorted members, the first not worked out
    };

    static KeyTable::Key GroupOf(std::string_view hostName);
    bool Done(std::size_t i) const { return slots_[i] != kUnassigned; }
    DosName Worked(std::size_t i) const {
        return slots_[i] == kNoAlias ? DosName() : aliases_[slots_[i] - 1];
    }
    void Keep(std::size_t i, const DosName& alias);
    bool KeepGiven(std::size_t i);
    // Every entry left for a generated name in its group.
    void MakeGroups();
    void Generate(std::size_t i);
    bool Free(std::string_view alias) const;
    bool Take(std::size_t i, const DosName& alias);
    KeyTable FirstClaims(const std::vector<Claim>& claims) const;
    void TakeStored(std::span<const std::string_view> stored);
    void TakeOwnForms();

    const NameBlock& names_;
    const GivenAliases* given_;  // null when the directory has given none
    std::vector<std::uint32_t> slots_;
    std::vector<DosName> aliases_;
    // Aliases of the 8.3 names and the names the volume stores; generated ones cannot meet each
    // other.
    KeyTable taken_;
    // The next number to try for each alias form (cut basis, extension, digit count).
    KeyTable nextOfForm_;
    // The entries left for generated names, by group, the groups by their key (GroupOf); made
    // when the first is asked for.
    KeyTable groupKeys_;
    std::vector<Group> groups_;
    std::vector<std::uint32_t> members_;
    bool grouped_ = false;
    std::string cp437_;  // a working buffer
};

}  // namespace platform::host
