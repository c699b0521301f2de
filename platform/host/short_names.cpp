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

// A name in code page 437 of at most twelve characters in upper case.
DosName UpperForm(std::string_view cp437) {
    std::array<char, kBaseLength + 1 + kExtensionLength> upper{};
    std::size_t length = std::min(cp437.size(), upper.size());
    std::transform(cp437.begin(), cp437.begin() + static_cast<std::ptrdiff_t>(length),
                   upper.begin(), UpperNameChar);
    return DosName(std::string_view(upper.data(), length));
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

KeyTable::Key KeyTable::Digest(std::string_view text) {
    return {std::hash<std::string_view>()(text), static_cast<std::uint32_t>(text.size())};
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

const DosName* GivenAliases::AliasOf(std::string_view hostName) const {
    const std::uint32_t* index = byHost_.Find(
        KeyTable::Digest(hostName), [&](std::uint32_t i) { return NameOf(given_[i]) == hostName; });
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
    byHost_.Add(KeyTable::Digest(hostName), index);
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

ShortNameAssigner::ShortNameAssigner(const NameBlock& names, const GivenAliases* given,
                                     std::span<const std::string_view> stored)
    : names_(names), given_(given && !given->Empty() ? given : nullptr), slots_(names.Count()) {
    if (!stored.empty()) TakeStored(stored);
    TakeOwnForms();
}

void ShortNameAssigner::Keep(std::size_t i, const DosName& alias) {
    aliases_.push_back(alias);
    slots_[i] = static_cast<std::uint32_t>(aliases_.size());
}

// A name given an alias before keeps it; no other name takes it (Free).
bool ShortNameAssigner::KeepGiven(std::size_t i) {
    if (given_ == nullptr) return false;
    const DosName* alias = given_->AliasOf(names_.Name(i));
    if (alias == nullptr) return false;
    Keep(i, *alias);
    return true;
}

// Of the claims to each alias, the one whose name sorts first: by the alias, its place in
// claims.
KeyTable ShortNameAssigner::FirstClaims(const std::vector<Claim>& claims) const {
    KeyTable first;
    first.Reserve(claims.size());
    for (std::size_t c = 0; c < claims.size(); ++c) {
        std::uint32_t& at =
            first.Value(KeyTable::Packed(claims[c].alias.View()), static_cast<std::uint32_t>(c));
        if (names_.Name(claims[c].index) < names_.Name(claims[at].index))
            at = static_cast<std::uint32_t>(c);
    }
    return first;
}

// Every name the volume stores is taken, so that no other entry is given it; an entry whose own
// name cannot serve (a device name, one that is no 8.3 name in code page 437, one given to
// another name) gets a generated one. Of entries the volume gives one name, the first in sorted
// order has it, or none does.
void ShortNameAssigner::TakeStored(std::span<const std::string_view> stored) {
    std::vector<Claim> claims;
    for (std::size_t i = 0; i < stored.size() && i < slots_.size(); ++i) {
        if (stored[i].empty() || stored[i].size() > 4 * DosName::Capacity()) continue;
        if (!NameToCp437(stored[i], cp437_) || cp437_.size() > DosName::Capacity()) continue;
        claims.push_back({static_cast<std::uint32_t>(i), UpperForm(cp437_)});
    }
    const KeyTable first = FirstClaims(claims);
    taken_.Reserve(claims.size());
    for (std::size_t c = 0; c < claims.size(); ++c) {
        const Claim& claim = claims[c];
        KeyTable::Key key = KeyTable::Packed(claim.alias.View());
        if (*first.Find(key) != c) continue;
        if (!KeepGiven(claim.index) && Is83(claim.alias.View()) && Take(claim.index, claim.alias))
            continue;
        if (!taken_.Find(key)) taken_.Add(key, 0);
    }
}

// The 8.3 names in their upper-case form, each name converted once: the upper-case ones are
// their own short names (no two host names share one), the others take theirs while it is free,
// the first in sorted order of those that share it.
void ShortNameAssigner::TakeOwnForms() {
    std::vector<Claim> others;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        std::string_view name = names_.Name(i);
        if (Done(i) || !MayBe83(name)) continue;
        if (!NameToCp437(name, cp437_) || !Is83(cp437_) || KeepGiven(i)) continue;
        DosName alias = UpperForm(cp437_);
        if (alias.View() == cp437_)
            Take(i, alias);
        else
            others.push_back({static_cast<std::uint32_t>(i), alias});
    }
    const KeyTable first = FirstClaims(others);
    for (std::size_t c = 0; c < others.size(); ++c)
        if (*first.Find(KeyTable::Packed(others[c].alias.View())) == c)
            Take(others[c].index, others[c].alias);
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

bool ShortNameAssigner::Free(std::string_view alias) const {
    return !taken_.Find(KeyTable::Packed(alias)) && !(given_ && !given_->HostNameOf(alias).empty());
}

bool ShortNameAssigner::Take(std::size_t i, const DosName& alias) {
    if (!Free(alias.View())) return false;
    Keep(i, alias);
    taken_.Add(KeyTable::Packed(alias.View()), 0);
    return true;
}

// The members of each group side by side in block order, the groups in the order they were met.
void ShortNameAssigner::MakeGroups() {
    grouped_ = true;
    constexpr std::uint32_t kNone = 0xFFFF'FFFF;
    std::vector<std::uint32_t> groupOf(slots_.size(), kNone);
    std::vector<std::uint32_t> sizes;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (Done(i)) continue;
        auto fresh = static_cast<std::uint32_t>(sizes.size());
        std::uint32_t group = groupKeys_.Value(GroupOf(names_.Name(i)), fresh);
        if (group == fresh) sizes.push_back(0);
        ++sizes[group];
        groupOf[i] = group;
    }
    groups_.resize(sizes.size());
    std::uint32_t begin = 0;
    for (std::size_t g = 0; g < sizes.size(); ++g) {
        groups_[g].members = {begin, begin, 0};
        begin += sizes[g];
    }
    members_.resize(begin);
    for (std::size_t i = 0; i < groupOf.size(); ++i)
        if (groupOf[i] != kNone)
            members_[groups_[groupOf[i]].members.end++] = static_cast<std::uint32_t>(i);
}

// The entries of its group that sort before it first, in sorted order, as their forms are its
// forms.
DosName ShortNameAssigner::Alias(std::size_t i) {
    if (Done(i) || KeepGiven(i)) return Worked(i);
    if (!grouped_) MakeGroups();
    Group& group = groups_[*groupKeys_.Find(GroupOf(names_.Name(i)))];
    SortedRun& run = group.members;
    const std::string_view name = names_.Name(i);
    while (run.sorted < run.Size() &&
           (run.sorted == 0 || names_.Name(members_[run.begin + run.sorted - 1]) < name))
        run.SortFirst(run.sorted + 1, members_, names_);
    for (; group.next < run.sorted && !Done(i); ++group.next)
        Generate(members_[run.begin + group.next]);
    return Worked(i);
}

void ShortNameAssigner::AssignAll() {
    if (!grouped_) MakeGroups();
    for (Group& group : groups_) {
        group.members.SortFirst(group.members.Size(), members_, names_);
        for (; group.next < group.members.Size(); ++group.next)
            Generate(members_[group.members.begin + group.next]);
    }
}

DosName ShortNameAssigner::AliasInTurn(std::size_t i) {
    Generate(i);
    return Worked(i);
}

// Everything else: the basis with the smallest free "~N". The tail of N's digits cuts the
// basis, so one alias form is a (cut basis, extension, digit count); each form remembers the
// smallest number not yet seen taken. Taken names never come free, so a form's count only goes
// up, and two forms never make the same alias: the work is linear.
void ShortNameAssigner::Generate(std::size_t i) {
    if (Done(i) || KeepGiven(i)) return;
    const Basis basis = BasisOf(names_.Name(i));
    // The extension of the form and of the alias, with its dot.
    std::array<char, 1 + kExtensionLength> ext{'.'};
    std::copy(basis.ext.begin(), basis.ext.begin() + basis.extLength, ext.begin() + 1);
    const std::size_t extLength = basis.extLength == 0 ? 0 : 1 + basis.extLength;
    std::uint32_t first = 1;
    for (std::size_t digits = 1; digits <= kMaxTailDigits; ++digits) {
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
                Keep(i, DosName(text));
                ++n;
                return;
            }
        }
        first *= 10;
    }
    slots_[i] = kNoAlias;
}

}  // namespace platform::host
