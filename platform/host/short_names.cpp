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

std::string Joined(std::string_view base, std::string_view ext) {
    std::string out(base);
    if (!ext.empty()) {
        out += '.';
        out += ext;
    }
    return out;
}

void MarkUnshown(std::string& out, bool& exact) {
    out += '_';
    exact = false;
}

}  // namespace

Cp437Name NameToCp437(std::string_view hostName) {
    Cp437Name name;
    name.text.reserve(hostName.size());
    for (std::size_t i = 0; i < hostName.size();) {
        auto lead = static_cast<unsigned char>(hostName[i]);
        if (lead < 0x80) {
            bool control = lead < 0x20 || lead == 0x7F;
            if (control)
                MarkUnshown(name.text, name.exact);
            else
                name.text += static_cast<char>(lead);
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
            MarkUnshown(name.text, name.exact);
            ++i;
            continue;
        }
        i += extra + 1;
        std::optional<std::uint8_t> byte = cp >= 0x80 ? Cp437FromUnicode(cp) : std::nullopt;
        if (byte && *byte >= 0x80)
            name.text += static_cast<char>(*byte);
        else
            MarkUnshown(name.text, name.exact);
    }
    return name;
}

std::vector<DosName> ShortNames(const std::vector<std::string>& names) {
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (!std::is_sorted(names.begin(), names.end()))
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });

    std::vector<Cp437Name> converted;
    converted.reserve(names.size());
    for (const std::string& n : names) converted.push_back(NameToCp437(n));

    // The set of names taken looks into `aliases`, which never moves.
    std::vector<DosName> aliases(names.size());
    std::vector<bool> done(names.size(), false);
    std::unordered_set<std::string_view> taken;
    taken.reserve(names.size() * 2);
    auto take = [&](std::size_t i, std::string_view alias) {
        if (taken.count(alias)) return false;
        aliases[i] = DosName(alias);
        taken.insert(aliases[i].View());
        done[i] = true;
        return true;
    };

    // Upper-case 8.3 names are their own short names; no two host names share one.
    for (std::size_t i : order) {
        const Cp437Name& c = converted[i];
        if (c.exact && Is83(c.text) && Upper(c.text) == c.text) take(i, c.text);
    }
    // 8.3 names in other case take their upper-case form while it is free.
    for (std::size_t i : order) {
        const Cp437Name& c = converted[i];
        if (!done[i] && c.exact && Is83(c.text)) take(i, Upper(c.text));
    }
    // Everything else: the basis with the smallest free "~N". Names only get taken, so the
    // smallest free number of a basis never goes down; each basis remembers where to go on.
    std::unordered_map<std::string, std::uint32_t> nextNumber;
    std::string alias;
    for (std::size_t i : order) {
        if (done[i]) continue;
        Basis basis = BasisOf(converted[i].text);
        std::uint32_t& n = nextNumber[Joined(basis.base, basis.ext)];
        for (++n; n <= 999'999; ++n) {
            std::string tail = "~" + std::to_string(n);
            alias.assign(basis.base, 0, std::min(basis.base.size(), kBaseLength - tail.size()));
            alias += tail;
            if (!basis.ext.empty()) {
                alias += '.';
                alias += basis.ext;
            }
            if (take(i, alias)) break;
        }
    }
    return aliases;
}

}  // namespace platform::host
