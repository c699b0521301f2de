#include "platform/host/short_names.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>

#include "platform/dos_path.h"
#include "platform/text_codec.h"

namespace platform::host {

namespace {

// Base names DOS takes for its devices, with any extension.
constexpr std::array<std::string_view, 23> kDeviceNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "CLOCK$", "COM1", "COM2", "COM3",
    "COM4", "COM5", "COM6", "COM7", "COM8",   "COM9", "LPT1", "LPT2",
    "LPT3", "LPT4", "LPT5", "LPT6", "LPT7",   "LPT8", "LPT9",
};
// Punctuation a short name may hold besides letters, digits and the bytes from 80h.
constexpr std::string_view kShortNamePunctuation = "!#$%&'()-@^_`{}~";
constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;
// "~999999" is the longest tail.
constexpr std::size_t kMaxTailDigits = 6;

bool IsShortNameChar(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return kShortNamePunctuation.find(c) != std::string_view::npos;
}

bool IsDeviceName(std::string_view base) {
    constexpr std::size_t kLongestDevice = 6;
    if (base.size() > kLongestDevice) return false;
    std::array<char, kLongestDevice> upper{};
    std::transform(base.begin(), base.end(), upper.begin(), UpperNameChar);
    std::string_view name(upper.data(), base.size());
    return std::find(kDeviceNames.begin(), kDeviceNames.end(), name) != kDeviceNames.end();
}

// Whether a name in code page 437 already has the 8.3 form: a base of one to eight characters,
// an optional dot with one to three more, nothing a short name cannot hold, no device base.
bool Is83(std::string_view name) {
    std::size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    if (base.empty() || base.size() > kBaseLength || ext.size() > kExtensionLength) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    if (!std::all_of(base.begin(), base.end(), IsShortNameChar) ||
        !std::all_of(ext.begin(), ext.end(), IsShortNameChar))
        return false;
    return !IsDeviceName(base);
}

// The code page 437 character of the host name's character at `at`, and the bytes it takes.
struct Cp437Char {
    char c;
    std::size_t length;
    bool exact;
};

Cp437Char Cp437At(std::string_view hostName, std::size_t at) {
    auto lead = static_cast<unsigned char>(hostName[at]);
    if (lead < 0x80) {
        bool control = lead < 0x20 || lead == 0x7F;
        return {control ? '_' : static_cast<char>(lead), 1, !control};
    }
    Utf8Sequence sequence = DecodeUtf8(hostName.substr(at));
    if (sequence.kind != Utf8Sequence::Kind::kCharacter) return {'_', 1, false};
    std::optional<std::uint8_t> byte = Cp437FromUnicode(sequence.codePoint);
    if (byte && *byte >= 0x80) return {static_cast<char>(*byte), sequence.length, true};
    return {'_', sequence.length, false};
}

// A basis in fixed room: the base of at most eight characters, the extension of three.
struct Basis {
    std::array<char, kBaseLength> base;
    std::array<char, kExtensionLength> ext;
    std::size_t baseLength = 0;
    std::size_t extLength = 0;
    std::string_view Base() const { return {base.data(), baseLength}; }
    std::string_view Ext() const { return {ext.data(), extLength}; }
};

// The name in code page 437, upper case, "_" for what a short name cannot hold, spaces and
// leading dots dropped, the extension from the last dot and the other dots dropped. Read from
// the host name as far as the basis needs: a dot is the same byte in both, so the parts are
// the same.
Basis BasisOf(std::string_view hostName, std::size_t baseLimit = kBaseLength) {
    std::size_t from = hostName.find_first_not_of('.');
    if (from == std::string_view::npos) from = hostName.size();
    std::size_t lastDot = hostName.rfind('.');
    if (lastDot < from) lastDot = std::string_view::npos;
    auto convert = [&](std::size_t at, std::size_t end, char* out, std::size_t limit) {
        std::size_t length = 0;
        while (at < end && length < limit) {
            Cp437Char c = Cp437At(hostName, at);
            at += c.length;
            if (c.c == ' ' || c.c == '.') continue;
            out[length++] = IsShortNameChar(c.c) ? UpperNameChar(c.c) : '_';
        }
        return length;
    };
    Basis basis;
    basis.baseLength =
        convert(from, std::min(lastDot, hostName.size()), basis.base.data(), baseLimit);
    if (lastDot != std::string_view::npos)
        basis.extLength = convert(lastDot + 1, hostName.size(), basis.ext.data(), kExtensionLength);
    if (basis.baseLength == 0) {
        basis.base[0] = '_';
        basis.baseLength = 1;
    }
    return basis;
}

}  // namespace

bool NameToCp437(std::string_view hostName, std::string& out) {
    out.clear();
    bool exact = true;
    for (std::size_t i = 0; i < hostName.size();) {
        Cp437Char c = Cp437At(hostName, i);
        out += c.c;
        exact = exact && c.exact;
        i += c.length;
    }
    return exact;
}

Cp437Name NameToCp437(std::string_view hostName) {
    Cp437Name name;
    name.exact = NameToCp437(hostName, name.text);
    return name;
}

KeyTable::Key KeyTable::Packed(std::string_view text) {
    std::array<char, 12> bytes{};
    std::memcpy(bytes.data(), text.data(), std::min(text.size(), bytes.size()));
    Key key;
    std::memcpy(&key.low, bytes.data(), sizeof key.low);
    std::memcpy(&key.high, bytes.data() + sizeof key.low, sizeof key.high);
    return key;
}

// Every bit of the key reaches the low bits that pick the slot: aliases of one form differ only
// in their last bytes.
std::size_t KeyTable::HashOf(const Key& key) {
    std::uint64_t h = key.low ^ (key.high * 0x9E37'79B9'7F4A'7C15u);
    h ^= h >> 33;
    h *= 0xFF51'AFD7'ED55'8CCDu;
    h ^= h >> 33;
    h *= 0xC4CE'B9FE'1A85'EC53u;
    h ^= h >> 33;
    return static_cast<std::size_t>(h);
}

void KeyTable::Reserve(std::size_t count) {
    std::size_t size = std::max<std::size_t>(16, slots_.size());
    while (4 * count > 3 * size) size *= 2;
    if (size == slots_.size()) return;
    std::vector<Slot> old(size);
    old.swap(slots_);
    used_ = 0;
    for (const Slot& slot : old)
        if (slot.value != kNone) Add(slot.key, slot.value);
}

void KeyTable::Add(const Key& key, std::uint32_t value) {
    Reserve(used_ + 1);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = HashOf(key) & mask;
    while (slots_[i].value != kNone) i = (i + 1) & mask;
    slots_[i] = {key, value};
    ++used_;
}

std::uint32_t& KeyTable::Value(const Key& key, std::uint32_t first) {
    Reserve(used_ + 1);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = HashOf(key) & mask;
    while (slots_[i].value != kNone && !(slots_[i].key == key)) i = (i + 1) & mask;
    if (slots_[i].value == kNone) {
        slots_[i] = {key, first};
        ++used_;
    }
    return slots_[i].value;
}

KeyTable::Key GivenAliases::HostKey(std::string_view hostName) {
    return {std::hash<std::string_view>()(hostName), static_cast<std::uint32_t>(hostName.size())};
}

const DosName* GivenAliases::AliasOf(std::string_view hostName) const {
    const std::uint32_t* index = byHost_.Find(
        HostKey(hostName), [&](std::uint32_t i) { return NameOf(given_[i]) == hostName; });
    return index ? &given_[*index].alias : nullptr;
}

std::string_view GivenAliases::HostNameOf(std::string_view alias) const {
    if (alias.empty() || alias.size() > DosName::Capacity()) return {};
    const std::uint32_t* index = byAlias_.Find(
        KeyTable::Packed(alias), [&](std::uint32_t i) { return given_[i].alias.View() == alias; });
    return index ? NameOf(given_[*index]) : std::string_view();
}

DosName GivenAliases::Give(std::string_view hostName, const DosName& alias) {
    if (const DosName* known = AliasOf(hostName)) return *known;
    if (alias.Empty()) return alias;
    auto index = static_cast<std::uint32_t>(given_.size());
    given_.push_back({static_cast<std::uint32_t>(names_.size()),
                      static_cast<std::uint32_t>(hostName.size()), alias});
    names_ += hostName;
    byHost_.Add(HostKey(hostName), index);
    // Two names may have been given one alias by listings of different times: the first keeps
    // it.
    if (HostNameOf(alias.View()).empty()) byAlias_.Add(KeyTable::Packed(alias.View()), index);
    return alias;
}

bool MayBe83(std::string_view hostName) {
    // A stray continuation byte, which this count leaves out, makes a name inexact anyway.
    constexpr std::size_t kLongest83 = kBaseLength + 1 + kExtensionLength;
    if (hostName.size() <= kLongest83) return true;
    if (hostName.size() > 4 * kLongest83) return false;
    std::size_t characters = 0;
    for (char c : hostName)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80 && ++characters > kLongest83)
            return false;
    return true;
}

bool OwnShortName(std::string_view hostName, DosName& alias, std::vector<std::string>& rivals) {
    // Twins of up to six letters: 63 lookups at most.
    constexpr std::size_t kMostLetters = 6;
    rivals.clear();
    if (!MayBe83(hostName) ||
        std::any_of(hostName.begin(), hostName.end(),
                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; }) ||
        !Is83(NameToCp437(hostName).text))
        return false;
    std::string upper(hostName);
    std::transform(upper.begin(), upper.end(), upper.begin(), UpperNameChar);
    alias = DosName(upper);
    if (upper == hostName) return true;
    std::vector<std::size_t> letters;
    for (std::size_t i = 0; i < hostName.size(); ++i)
        if (char folded = static_cast<char>(hostName[i] | 0x20); folded >= 'a' && folded <= 'z')
            letters.push_back(i);
    if (letters.size() > kMostLetters) return false;
    for (std::uint32_t flips = 0; flips < (1u << letters.size()); ++flips) {
        std::string twin(hostName);
        for (std::size_t k = 0; k < letters.size(); ++k)
            if (flips & (1u << k)) twin[letters[k]] ^= 0x20;
        if (twin < hostName) rivals.push_back(std::move(twin));
    }
    return true;
}

ShortNameAssigner::ShortNameAssigner(std::vector<NamedEntry>& sorted, const GivenAliases* given,
                                     std::span<const std::string_view> stored)
    : sorted_(sorted), given_(given && !given->Empty() ? given : nullptr), done_(sorted.size()) {
    if (given_) {
        for (std::size_t i = 0; i < sorted_.size(); ++i) {
            if (const DosName* alias = given_->AliasOf(sorted_[i].hostName)) {
                sorted_[i].alias = *alias;
                done_[i] = true;
            }
        }
    }
    if (!stored.empty()) TakeStored(stored);
    // The 8.3 names in their upper-case form, each name converted once.
    struct Candidate {
        std::uint32_t index;
        bool upper;  // the name is its own upper-case form
        DosName alias;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < sorted_.size(); ++i) {
        if (done_[i] || !sorted_[i].mayBe83) continue;
        if (!NameToCp437(sorted_[i].hostName, cp437_) || !Is83(cp437_)) continue;
        std::array<char, kBaseLength + 1 + kExtensionLength> upper{};
        std::transform(cp437_.begin(), cp437_.end(), upper.begin(), UpperNameChar);
        std::string_view alias(upper.data(), cp437_.size());
        candidates.push_back({static_cast<std::uint32_t>(i), alias == cp437_, DosName(alias)});
    }
    taken_.Reserve(candidates.size());
    // Upper-case 8.3 names are their own short names; no two host names share one.
    for (const Candidate& c : candidates)
        if (c.upper) Take(c.index, c.alias);
    // 8.3 names in other case take their upper-case form while it is free.
    for (const Candidate& c : candidates)
        if (!done_[c.index]) Take(c.index, c.alias);
}

// The first character of the basis and the extension: names whose alias forms can meet share
// them, as the shortest cut of a basis keeps one character.
KeyTable::Key ShortNameAssigner::GroupOf(std::string_view hostName) {
    std::array<char, 1 + kExtensionLength> key{};
    std::size_t length = 0;
    // Most names are ASCII up to the first character of the basis and from the last dot: those
    // parts are read as the basis reads them, without its conversion.
    std::size_t first = hostName.find_first_not_of(". ");
    std::size_t lastDot = hostName.rfind('.');
    auto ascii = [](char c) { return static_cast<unsigned char>(c) < 0x80; };
    auto shortChar = [](char c) {
        bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        return !control && IsShortNameChar(c) ? UpperNameChar(c) : '_';
    };
    bool plain =
        first != std::string_view::npos && first < lastDot && ascii(hostName[first]) &&
        lastDot != std::string_view::npos &&
        std::all_of(hostName.begin() + static_cast<std::ptrdiff_t>(lastDot), hostName.end(), ascii);
    if (plain) {
        key[length++] = shortChar(hostName[first]);
        for (std::size_t at = lastDot + 1; at < hostName.size() && length < key.size(); ++at)
            if (hostName[at] != ' ') key[length++] = shortChar(hostName[at]);
    } else {
        const Basis basis = BasisOf(hostName, 1);
        key[length++] = basis.base[0];
        for (std::size_t i = 0; i < basis.extLength; ++i) key[length++] = basis.ext[i];
    }
    return KeyTable::Packed(std::string_view(key.data(), length));
}

// Every name the volume stores is taken, so that no other entry is given it; an entry whose own
// name cannot serve (a device name, one that is no 8.3 name in code page 437, one given to
// another name) gets a generated one.
void ShortNameAssigner::TakeStored(std::span<const std::string_view> stored) {
    taken_.Reserve(stored.size());
    for (std::size_t i = 0; i < stored.size() && i < sorted_.size(); ++i) {
        if (stored[i].empty() || stored[i].size() > 4 * DosName::Capacity()) continue;
        if (!NameToCp437(stored[i], cp437_) || cp437_.size() > DosName::Capacity()) continue;
        std::array<char, kBaseLength + 1 + kExtensionLength> upper{};
        std::transform(cp437_.begin(), cp437_.end(), upper.begin(), UpperNameChar);
        std::string_view alias(upper.data(), cp437_.size());
        if (!done_[i] && Is83(alias) && Take(i, DosName(alias))) continue;
        if (!taken_.Find(KeyTable::Packed(alias))) taken_.Add(KeyTable::Packed(alias), 0);
    }
}

bool ShortNameAssigner::Free(std::string_view alias) const {
    return !taken_.Find(KeyTable::Packed(alias)) && !(given_ && !given_->HostNameOf(alias).empty());
}

bool ShortNameAssigner::Take(std::size_t i, const DosName& alias) {
    if (!Free(alias.View())) return false;
    sorted_[i].alias = alias;
    taken_.Add(KeyTable::Packed(alias.View()), 0);
    done_[i] = true;
    return true;
}

void ShortNameAssigner::AssignFirst(std::size_t count) {
    for (; next_ < std::min(count, sorted_.size()); ++next_) Assign(next_);
}

// The entries of its group before it first, in sorted order, as their forms are its forms.
void ShortNameAssigner::Assign(std::size_t i) {
    if (i >= sorted_.size() || done_[i]) return;
    GroupUpTo(i + 1);
    const std::uint32_t* group = groups_.Find(GroupOf(sorted_[i].hostName));
    if (group == nullptr) return;
    std::uint32_t& at = groupNext_[*group];
    const std::vector<std::uint32_t>& members = members_[*group];
    for (; at < members.size() && members[at] <= i; ++at) Generate(members[at]);
}

void ShortNameAssigner::GroupUpTo(std::size_t end) {
    for (; grouped_ < end; ++grouped_) {
        if (done_[grouped_]) continue;
        auto fresh = static_cast<std::uint32_t>(members_.size());
        std::uint32_t group = groups_.Value(GroupOf(sorted_[grouped_].hostName), fresh);
        if (group == fresh) {
            members_.emplace_back();
            groupNext_.push_back(0);
        }
        members_[group].push_back(static_cast<std::uint32_t>(grouped_));
    }
}

// Everything else: the basis with the smallest free "~N". The tail of N's digits cuts the
// basis, so one alias form is a (cut basis, extension, digit count); each form remembers the
// smallest number not yet seen taken. Taken names never come free, so a form's count only goes
// up, and two forms never make the same alias: the work is linear.
void ShortNameAssigner::Generate(std::size_t i) {
    const Basis basis = BasisOf(sorted_[i].hostName);
    // The extension of the form and of the alias, with its dot.
    std::array<char, 1 + kExtensionLength> ext{'.'};
    std::copy(basis.ext.begin(), basis.ext.begin() + basis.extLength, ext.begin() + 1);
    const std::size_t extLength = basis.extLength == 0 ? 0 : 1 + basis.extLength;
    std::uint32_t first = 1;
    for (std::size_t digits = 1; digits <= kMaxTailDigits && !done_[i]; ++digits) {
        std::uint32_t last = first * 10 - 1;
        std::size_t cut = std::min(basis.baseLength, kBaseLength - 1 - digits);
        // The form: the cut basis in the low number (no NUL in a basis, so the padding
        // tells its end), the extension and the digit count in the high one.
        KeyTable::Key form = KeyTable::Packed(basis.Base().substr(0, cut));
        std::uint32_t extBits = 0;
        std::memcpy(&extBits, basis.ext.data(), basis.extLength);
        form.high = extBits | static_cast<std::uint32_t>(digits) << 24;
        std::uint32_t& n = nextOfForm_.Value(form, first);
        // "BASIS~N.EXT" in place: twelve characters at most.
        std::array<char, 12> alias{};
        std::copy(basis.base.begin(), basis.base.begin() + cut, alias.begin());
        alias[cut] = '~';
        const std::size_t tailEnd = cut + 1 + digits;
        std::copy(ext.begin(), ext.begin() + extLength, alias.begin() + tailEnd);
        std::string_view text(alias.data(), tailEnd + extLength);
        for (; n <= last; ++n) {
            std::uint32_t rest = n;
            for (std::size_t at = tailEnd; at > cut + 1; rest /= 10)
                alias[--at] = static_cast<char>('0' + rest % 10);
            if (Free(text)) {
                sorted_[i].alias = DosName(text);
                done_[i] = true;
                ++n;
                break;
            }
        }
        first *= 10;
    }
}

void AssignShortNames(std::vector<NamedEntry>& sorted, const GivenAliases* given) {
    ShortNameAssigner(sorted, given).AssignFirst(sorted.size());
}

}  // namespace platform::host
