#include "platform/host/locale_text.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <utility>

#include "platform/text_codec.h"

namespace platform::host {

namespace {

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
            // Skip the whole offending UTF-8 character, or one byte of anything else.
            bool fromUtf8 = std::string_view(from) == "UTF-8";
            std::size_t skip = fromUtf8 ? DecodeUtf8(std::string_view(in, inLeft)).length : 1;
            out += fromUtf8 ? StandIn(std::string_view(in, skip)) : "?";
            in += skip;
            inLeft -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

bool LocaleIsUtf8() {
    return IsUtf8Codeset(nl_langinfo(CODESET));
}

}  // namespace

bool IsUtf8Codeset(std::string_view codeset) {
    std::string name;
    for (char c : codeset)
        if (c != '-' && c != '_') name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    return name == "UTF8";
}

std::string Cp437ToLocale(std::string_view cp437) {
    std::string utf8 = Cp437ToUtf8(cp437);
    if (LocaleIsUtf8()) return utf8;
    return Convert(utf8, nl_langinfo(CODESET), "UTF-8");
}

std::string LocaleToCp437(std::string_view text) {
    if (LocaleIsUtf8()) return Utf8ToCp437(text);
    return Utf8ToCp437(Convert(text, "UTF-8", nl_langinfo(CODESET)));
}

}  // namespace platform::host
