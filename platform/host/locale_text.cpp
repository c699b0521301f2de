#include "platform/host/locale_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <utility>

#include "platform/code_page.h"

namespace platform::host {

namespace {

std::string Utf8FromCp437(std::string_view cp437) {
    std::string out;
    for (char c : cp437) {
        char32_t cp = kCp437ToUnicode[static_cast<unsigned char>(c)];
        // Control bytes of our own texts stay controls on a stream; glyphs are for the screen.
        if (static_cast<unsigned char>(c) < 0x20) cp = static_cast<unsigned char>(c);
        AppendUtf8(out, cp);
    }
    return out;
}

// What a German text shows for its letters where the encoding lacks them.
std::string_view StandIn(std::string_view utf8Sequence) {
    constexpr std::pair<std::string_view, std::string_view> kStandIns[] = {
        {"\xC3\xA4", "ae"}, {"\xC3\xB6", "oe"}, {"\xC3\xBC", "ue"}, {"\xC3\x84", "Ae"},
        {"\xC3\x96", "Oe"}, {"\xC3\x9C", "Ue"}, {"\xC3\x9F", "ss"}};
    for (auto [sequence, standIn] : kStandIns)
        if (utf8Sequence == sequence) return standIn;
    return "?";
}

// Converts between the locale's codeset and UTF-8 with iconv; what cannot be converted becomes
// a stand-in.
std::string Convert(std::string_view text, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(text);
    std::string out;
    std::string input(text);
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // Skip the whole offending UTF-8 sequence, or one byte of anything else.
            std::size_t skip = 1;
            while (skip < inLeft && (static_cast<unsigned char>(in[skip]) & 0xC0) == 0x80) ++skip;
            out += std::string_view(from) == "UTF-8" ? StandIn(std::string_view(in, skip)) : "?";
            in += skip;
            inLeft -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

bool LocaleIsUtf8() {
    std::string_view codeset = nl_langinfo(CODESET);
    return codeset == "UTF-8" || codeset == "utf8";
}

}  // namespace

std::string Cp437ToLocale(std::string_view cp437) {
    std::string utf8 = Utf8FromCp437(cp437);
    if (LocaleIsUtf8()) return utf8;
    return Convert(utf8, nl_langinfo(CODESET), "UTF-8");
}

std::string LocaleToCp437(std::string_view text) {
    std::string utf8 =
        LocaleIsUtf8() ? std::string(text) : Convert(text, "UTF-8", nl_langinfo(CODESET));
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        char32_t cp = extra ? lead & (0x3F >> extra) : lead;
        bool valid = lead < 0x80 || (lead >= 0xC2 && i + extra < utf8.size());
        for (std::size_t k = 1; valid && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        i += extra + 1;
        auto byte = cp < 0x20 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(cp))
                              : Cp437FromUnicode(cp);
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

}  // namespace platform::host
