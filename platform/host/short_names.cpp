#include "platform/host/short_names.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

#include "platform/code_page.h"
#include "platform/dos_path.h"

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
        std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t cp = lead & (0x3F >> extra);
        bool valid = extra > 0 && lead >= 0xC2 && lead <= 0xF4 && i + extra < hostName.size();
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(hostName[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms and surrogates are not UTF-8 either.
        if (valid &&
            ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
             (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (!valid) {
            MarkUnshown(out, exact);
            ++i;
            continue;
        }
        i += extra + 1;
        std::optional<std::uint8_t> byte = cp >= 0x80 ? Cp437FromUnicode(cp) : std::nullopt;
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
    auto it = byHost_.find(std::string(hostName));
    return it == byHost_.end() ? nullptr : &it->second;
}

const std::string* GivenAliases::HostNameOf(std::string_view alias) const {
    auto it = byAlias_.find(std::string(alias));
    return it == byAlias_.end() ? nullptr : &it->second;
}

void GivenAliases::Give(std::string_view hostName, const DosName& alias) {
    if (alias.Empty()) return;
    auto [it, added] = byHost_.try_emplace(std::string(hostName), alias);
    if (added) byAlias_.try_emplace(std::string(alias.View()), it->first);
}

void AssignShortNames(std::vector<NamedEntry>& sorted, const GivenAliases* given) {
    std::vector<bool> done(sorted.size(), false);
    // Aliases of the 8.3 passes; generated ones cannot meet each other (below). The views look
    // into the entries, which do not move.
    std::unordered_set<std::string_view> taken;
    auto free = [&](std::string_view alias) {
        return !taken.count(alias) && !(given && given->HostNameOf(alias));
    };
    auto take = [&](std::size_t i, std::string_view alias) {
        if (!free(alias)) return false;
        sorted[i].alias = DosName(alias);
        taken.insert(sorted[i].alias.View());
        done[i] = true;
        return true;
    };

    if (given && !given->Empty()) {
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            if (const DosName* alias = given->AliasOf(sorted[i].hostName)) {
                sorted[i].alias = *alias;
                done[i] = true;
            }
        }
    }
    // Only a name of at most 12 characters can be 8.3; a stray continuation byte, which this
    // count leaves out, makes a name inexact anyway.
    auto may83 = [&](std::size_t i) {
        if (done[i]) return false;
        std::string_view name = sorted[i].hostName;
        return std::count_if(name.begin(), name.end(), [](char c) {
                   return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
               }) <= static_cast<std::ptrdiff_t>(kBaseLength + 1 + kExtensionLength);
    };
    std::string cp437;
    // Upper-case 8.3 names are their own short names; no two host names share one.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (!may83(i) || !NameToCp437(sorted[i].hostName, cp437)) continue;
        if (Is83(cp437) && Upper(cp437) == cp437) take(i, cp437);
    }
    // 8.3 names in other case take their upper-case form while it is free.
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (!may83(i) || !NameToCp437(sorted[i].hostName, cp437)) continue;
        if (Is83(cp437)) take(i, Upper(cp437));
    }

    // Everything else: the basis with the smallest free "~N". The tail of N's digits cuts the
    // basis, so one alias form is a (cut basis, extension, digit count); each form remembers
    // the smallest number not yet seen taken. Taken names never come free, so a form's count
    // only goes up, and two forms never make the same alias: the work is linear.
    std::unordered_map<std::string, std::uint32_t> nextOfForm;
    std::string alias;
    std::string form;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        if (done[i]) continue;
        NameToCp437(sorted[i].hostName, cp437);
        Basis basis = BasisOf(cp437);
        std::uint32_t first = 1;
        for (std::size_t digits = 1; digits <= kMaxTailDigits && !done[i]; ++digits) {
            std::uint32_t last = first * 10 - 1;
            std::size_t cut = std::min(basis.base.size(), kBaseLength - 1 - digits);
            form.assign(basis.base, 0, cut);
            form += '\0';
            form += basis.ext;
            form += static_cast<char>('0' + digits);
            std::uint32_t& n = nextOfForm.try_emplace(form, first).first->second;
            for (; n <= last; ++n) {
                alias.assign(basis.base, 0, cut);
                alias += '~';
                alias += std::to_string(n);
                if (!basis.ext.empty()) {
                    alias += '.';
                    alias += basis.ext;
                }
                if (free(alias)) {
                    sorted[i].alias = DosName(alias);
                    done[i] = true;
                    ++n;
                    break;
                }
            }
            first *= 10;
        }
    }
}

std::vector<DosName> ShortNames(const std::vector<std::string>& names) {
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
    std::vector<NamedEntry> sorted;
    sorted.reserve(names.size());
    for (std::size_t i : order) sorted.push_back({names[i], DosName(), 0});
    AssignShortNames(sorted, nullptr);
    std::vector<DosName> aliases(names.size());
    for (std::size_t k = 0; k < order.size(); ++k) aliases[order[k]] = sorted[k].alias;
    return aliases;
}

}  // namespace platform::host
