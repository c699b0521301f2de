#include "platform/host/short_names.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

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

bool IsDeviceName(std::string_view base) {
    return std::find(kDeviceNames.begin(), kDeviceNames.end(), base) != kDeviceNames.end();
}

bool IsShortNameChar(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return kShortNamePunctuation.find(c) != std::string_view::npos;
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = UpperNameChar(c);
    return out;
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
    return !IsDeviceName(Upper(base));
}

struct Basis {
    std::string base;
    std::string ext;
};

// Upper case, "_" for what a short name cannot hold, spaces and leading dots dropped, the
// extension from the last dot and the other dots dropped.
Basis BasisOf(const std::string& cp437) {
    std::string_view name = cp437;
    while (!name.empty() && name.front() == '.') name.remove_prefix(1);
    std::size_t lastDot = name.rfind('.');
    auto convert = [](std::string_view part, std::size_t limit) {
        std::string out;
        for (char c : part) {
            if (c == ' ' || c == '.') continue;
            if (out.size() == limit) break;
            out += IsShortNameChar(c) ? UpperNameChar(c) : '_';
        }
        return out;
    };
    Basis basis;
    basis.base = convert(name.substr(0, lastDot), kBaseLength);
    if (lastDot != std::string_view::npos)
        basis.ext = convert(name.substr(lastDot + 1), kExtensionLength);
    if (basis.base.empty()) basis.base = "_";
    return basis;
}

void MarkUnshown(std::string& out, bool& exact) {
    out += '_';
    exact = false;
}

}  // namespace

bool NameToCp437(std::string_view hostName, std::string& out) {
    out.clear();
    bool exact = true;
    for (std::size_t i = 0; i < hostName.size();) {
        auto lead = static_cast<unsigned char>(hostName[i]);
        if (lead < 0x80) {
            bool control = lead < 0x20 || lead == 0x7F;
            if (control)
                MarkUnshown(out, exact);
            else
                out += static_cast<char>(lead);
            ++i;
            continue;
        }
        Utf8Sequence sequence = DecodeUtf8(hostName.substr(i));
        if (sequence.kind != Utf8Sequence::Kind::kCharacter) {
            MarkUnshown(out, exact);
            ++i;
            continue;
        }
        i += sequence.length;
        std::optional<std::uint8_t> byte = Cp437FromUnicode(sequence.codePoint);
        if (byte && *byte >= 0x80)
            out += static_cast<char>(*byte);
        else
            MarkUnshown(out, exact);
    }
    return exact;
}

Cp437Name NameToCp437(std::string_view hostName) {
    Cp437Name name;
    name.exact = NameToCp437(hostName, name.text);
    return name;
}

const DosName* GivenAliases::AliasOf(std::string_view hostName) const {
    auto it = byHost_.find(hostName);
    return it == byHost_.end() ? nullptr : &it->second;
}

const std::string* GivenAliases::HostNameOf(std::string_view alias) const {
    auto it = byAlias_.find(alias);
    return it == byAlias_.end() ? nullptr : &it->second;
}

void GivenAliases::Give(std::string_view hostName, const DosName& alias) {
    if (alias.Empty()) return;
    auto [it, added] = byHost_.try_emplace(std::string(hostName), alias);
    if (added) byAlias_.try_emplace(std::string(alias.View()), it->first);
}

bool MayBe83(std::string_view hostName) {
    // A stray continuation byte, which this count leaves out, makes a name inexact anyway.
    constexpr std::size_t kLongest83 = kBaseLength + 1 + kExtensionLength;
    if (hostName.size() <= kLongest83) return true;
    if (hostName.size() > 4 * kLongest83) return false;
    return static_cast<std::size_t>(std::count_if(hostName.begin(), hostName.end(), [](char c) {
               return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
           })) <= kLongest83;
}

ShortNameAssigner::ShortNameAssigner(std::vector<NamedEntry>& sorted, const GivenAliases* given)
    : sorted_(sorted), given_(given), done_(sorted.size(), false) {
    if (given_ && !given_->Empty()) {
        for (std::size_t i = 0; i < sorted_.size(); ++i) {
            if (const DosName* alias = given_->AliasOf(sorted_[i].hostName)) {
                sorted_[i].alias = *alias;
                done_[i] = true;
            }
        }
    }
    std::vector<std::uint32_t> candidates;
    for (std::size_t i = 0; i < sorted_.size(); ++i) {
        if (done_[i] || !sorted_[i].mayBe83) continue;
        if (NameToCp437(sorted_[i].hostName, cp437_) && Is83(cp437_))
            candidates.push_back(static_cast<std::uint32_t>(i));
    }
    // Upper-case 8.3 names are their own short names; no two host names share one.
    for (std::uint32_t i : candidates) {
        NameToCp437(sorted_[i].hostName, cp437_);
        if (Upper(cp437_) == cp437_) Take(i, cp437_);
    }
    // 8.3 names in other case take their upper-case form while it is free.
    for (std::uint32_t i : candidates) {
        if (done_[i]) continue;
        NameToCp437(sorted_[i].hostName, cp437_);
        Take(i, Upper(cp437_));
    }
}

bool ShortNameAssigner::Free(std::string_view alias) const {
    return !taken_.count(alias) && !(given_ && given_->HostNameOf(alias));
}

bool ShortNameAssigner::Take(std::size_t i, std::string_view alias) {
    if (!Free(alias)) return false;
    sorted_[i].alias = DosName(alias);
    taken_.insert(sorted_[i].alias.View());
    done_[i] = true;
    return true;
}

// Everything else: the basis with the smallest free "~N". The tail of N's digits cuts the
// basis, so one alias form is a (cut basis, extension, digit count); each form remembers the
// smallest number not yet seen taken. Taken names never come free, so a form's count only goes
// up, and two forms never make the same alias: the work is linear.
void ShortNameAssigner::AssignFirst(std::size_t count) {
    for (; next_ < std::min(count, sorted_.size()); ++next_) {
        std::size_t i = next_;
        if (done_[i]) continue;
        NameToCp437(sorted_[i].hostName, cp437_);
        Basis basis = BasisOf(cp437_);
        std::uint32_t first = 1;
        for (std::size_t digits = 1; digits <= kMaxTailDigits && !done_[i]; ++digits) {
            std::uint32_t last = first * 10 - 1;
            std::size_t cut = std::min(basis.base.size(), kBaseLength - 1 - digits);
            form_.assign(basis.base, 0, cut);
            form_ += '\0';
            form_ += basis.ext;
            form_ += static_cast<char>('0' + digits);
            std::uint32_t& n = nextOfForm_.try_emplace(form_, first).first->second;
            for (; n <= last; ++n) {
                alias_.assign(basis.base, 0, cut);
                alias_ += '~';
                alias_ += std::to_string(n);
                if (!basis.ext.empty()) {
                    alias_ += '.';
                    alias_ += basis.ext;
                }
                if (Free(alias_)) {
                    sorted_[i].alias = DosName(alias_);
                    done_[i] = true;
                    ++n;
                    break;
                }
            }
            first *= 10;
        }
    }
}

void AssignShortNames(std::vector<NamedEntry>& sorted, const GivenAliases* given) {
    ShortNameAssigner(sorted, given).AssignFirst(sorted.size());
}

std::vector<DosName> ShortNames(const std::vector<std::string>& names) {
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
    std::vector<NamedEntry> sorted;
    sorted.reserve(names.size());
    for (std::size_t i : order) sorted.push_back({names[i], DosName(), 0, MayBe83(names[i])});
    AssignShortNames(sorted, nullptr);
    std::vector<DosName> aliases(names.size());
    for (std::size_t k = 0; k < order.size(); ++k) aliases[order[k]] = sorted[k].alias;
    return aliases;
}

}  // namespace platform::host
