// Short names of one directory. The input is its host names, separated by "/" (which no host
// name holds). Invariants: no alias is given twice; each is an upper-case 8.3 name that is no
// bare device; upper-case 8.3 host names keep themselves; the aliases do not depend on the order
// of the names; and each alias, in any letter case, leads back to its own host name.
// A name followed by a NUL (which no host name holds) and more is on a FAT volume that stores
// the rest as its short name: then an entry's alias is its stored name in upper case where that
// is an 8.3 name, no device and no earlier entry's, and no alias is another entry's stored name
// (unless the volume gave both that one).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/dos_path.h"
#include "platform/host/directory_listing.h"
#include "platform/host/short_names.h"
#include "support/short_name_list.h"

namespace {

using platform::DosName;
using platform::UpperNameChar;
using platform::host::DirectoryListing;
using platform::host::NameToCp437;

bool IsDevice(std::string_view base) {
    constexpr std::string_view kDevices[] = {
        "CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "COM1", "COM2", "COM3",
        "COM4", "COM5", "COM6", "COM7", "COM8",   "COM9", "LPT1", "LPT2",
        "LPT3", "LPT4", "LPT5", "LPT6", "LPT7",   "LPT8", "LPT9",
    };
    return std::find(std::begin(kDevices), std::end(kDevices), base) != std::end(kDevices);
}

// Letters, digits, the punctuation DOS allows and the bytes from 80h; no small letter that has
// a capital.
bool IsAliasChar(char c) {
    auto b = static_cast<unsigned char>(c);
    if (UpperNameChar(c) != c) return false;
    if (b >= 0x80 || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

bool Is83Alias(std::string_view alias) {
    std::size_t dot = alias.find('.');
    std::string_view base = alias.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : alias.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    if (!std::all_of(base.begin(), base.end(), IsAliasChar)) return false;
    if (!std::all_of(ext.begin(), ext.end(), IsAliasChar)) return false;
    return !IsDevice(base);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::set<std::string> unique;
    std::map<std::string, std::string> stored;
    for (std::size_t at = 0; at <= input.size();) {
        std::size_t end = std::min(input.find('/', at), input.size());
        std::string name(input.substr(at, end - at));
        std::size_t nul = name.find('\0');
        std::string storedName = nul == std::string::npos ? "" : name.substr(nul + 1);
        name = name.substr(0, nul);
        // A directory holds no empty name and no dot entries among its names.
        if (!name.empty() && name != "." && name != "..") {
            unique.insert(name);
            if (storedName.find('\0') == std::string::npos) stored.emplace(name, storedName);
        }
        at = end + 1;
    }
    std::vector<std::string> names(unique.begin(), unique.end());
    std::vector<DosName> aliases = ShortNames(names);
    FUZZ_CHECK(aliases.size() == names.size());

    std::set<std::string> given;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string alias(aliases[i].View());
        if (alias.empty()) continue;  // no alias left free: not shown
        FUZZ_CHECK(given.insert(alias).second);
        FUZZ_CHECK(Is83Alias(alias));
        auto cp437 = NameToCp437(names[i]);
        if (cp437.exact && Is83Alias(cp437.text)) FUZZ_CHECK(alias == cp437.text);
    }

    // The same set of names in another order.
    fuzz::Shuffler shuffler(input);
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (std::size_t i = order.size(); i > 1; --i)
        std::swap(order[i - 1], order[shuffler.Below(i)]);
    std::vector<std::string> shuffled;
    for (std::size_t i : order) shuffled.push_back(names[i]);
    std::vector<DosName> again = ShortNames(shuffled);
    for (std::size_t k = 0; k < order.size(); ++k) FUZZ_CHECK(again[k] == aliases[order[k]]);

    // Back from the alias, as a path component is typed.
    platform::host::NameBlock block;
    for (const std::string& name : shuffled) block.Add(name, 0);
    DirectoryListing listing(std::move(block), nullptr);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (aliases[i].Empty()) continue;
        auto entry = listing.Find(aliases[i].View());
        FUZZ_CHECK(entry && entry->hostName == names[i]);
        // In small letters too, unless that is another entry's exact name.
        std::string lower = Lower(aliases[i].View());
        const std::string* exact = &names[i];
        for (const std::string& name : names) {
            auto cp437 = NameToCp437(name);
            if (lower != aliases[i].View() && cp437.exact && cp437.text == lower) exact = &name;
        }
        entry = listing.Find(lower);
        FUZZ_CHECK(entry && entry->hostName == *exact);
        entry = listing.FindHostName(names[i]);
        FUZZ_CHECK(entry && entry->alias == aliases[i]);
    }
    if (stored.empty()) return 0;

    // On a FAT volume.
    platform::host::NameBlock fatBlock;
    platform::host::StoredNames storedNames;
    for (const std::string& name : shuffled) {
        fatBlock.Add(name, 0);
        if (auto it = stored.find(name); it != stored.end() && !it->second.empty())
            storedNames.Add(name, it->second);
    }
    DirectoryListing fat(std::move(fatBlock), nullptr, &storedNames);
    // The stored names in upper case, by host name, where code page 437 holds them.
    std::map<std::string, std::string> upperStored;
    for (const auto& [host, name] : stored) {
        auto cp437 = NameToCp437(name);
        if (name.empty() || !cp437.exact || cp437.text.size() > DosName::Capacity()) continue;
        for (char& c : cp437.text) c = UpperNameChar(c);
        upperStored[host] = cp437.text;
    }
    std::set<std::string> fatGiven;
    std::set<std::string> storedBefore;
    for (const auto& entry : EntriesByHostName(fat)) {
        std::string alias(entry.alias.View());
        std::string host(entry.hostName);
        auto own = upperStored.find(host);
        if (own != upperStored.end()) {
            if (Is83Alias(own->second) && !storedBefore.count(own->second))
                FUZZ_CHECK(alias == own->second);
            storedBefore.insert(own->second);
        }
        if (alias.empty()) continue;
        FUZZ_CHECK(fatGiven.insert(alias).second);
        FUZZ_CHECK(Is83Alias(alias));
        // (Two entries the volume gives one name share it only there: the first has it.)
        bool ownStored = own != upperStored.end() && own->second == alias;
        for (const auto& [other, name] : upperStored)
            FUZZ_CHECK(other == host || name != alias || ownStored);
        const auto found = fat.Find(alias);
        FUZZ_CHECK(found && found->hostName == entry.hostName);
    }
    return 0;
}
