/*
 * Turns text from code page 437 or UTF-8 into the bytes of the user's locale and back, with UTF-8
 * as the middle form of each conversion. The free functions at the end fetch one cached charset
 * object and combine its conversions with the code page 437 codec. For a charset other than UTF-8,
 * whole texts go through a loop that replaces what fails, while single characters and validity
 * checks report the failure instead. These paths share two lazily opened iconv descriptors, which
 * keep state between calls even through const methods, so a conversion starts by resetting its
 * descriptor.
 */
#include "platform/host/locale_text.h"

#include <langinfo.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "platform/text_codec.h"

namespace platform::host {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// What a German text shows for its letters where the encoding lacks them.
std::string_view StandIn(std::string_view utf8Sequence) {
    // The match is on the whole sequence, so the caller must pass exactly one character. The
    // replacements are plain ASCII and enter the output without passing through iconv.
    constexpr std::pair<std::string_view, std::string_view> kStandIns[] = {
        {"\xC3\xA4", "ae"}, {"\xC3\xB6", "oe"}, {"\xC3\xBC", "ue"}, {"\xC3\x84", "Ae"},
        {"\xC3\x96", "Oe"}, {"\xC3\x9C", "Ue"}, {"\xC3\x9F", "ss"}};
    for (auto [sequence, standIn] : kStandIns)
        if (utf8Sequence == sequence) return standIn;
    return "?";
}

// One conversion of a short text from the converter's initial state; none when any of it
// fails or the output passes the room given.
std::optional<std::string> ConvertExactly(iconv_t cd, std::string input) {
    if (cd == kNoConverter) return std::nullopt;
    char* in = input.data();
    std::size_t inLeft = input.size();
    // Room for one character: running out of it (E2BIG) counts as failure here, unlike in the
    // loops below.
    char out[8];
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    // An earlier call may have failed midway and left the descriptor in a shifted state.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return std::nullopt;
    return std::string(out, static_cast<std::size_t>(outPtr - out));
}

}  // namespace

bool IsUtf8Codeset(std::string_view codeset) {
    std::string name;
    // Both "utf-8" and "UTF_8" become "UTF8". Only a-z is raised, by arithmetic, so the result
    // does not depend on the locale.
    for (char c : codeset)
        if (c != '-' && c != '_') name += static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    return name == "UTF8";
}

Charset::Charset(std::string_view codeset) : codeset_(codeset), utf8_(IsUtf8Codeset(codeset)) {}

Charset::~Charset() {
    // An empty optional was never opened and a failed open holds the error value; neither may
    // reach iconv_close.
    for (const std::optional<iconv_t>& cd : {fromUtf8_, toUtf8_})
        if (cd && *cd != kNoConverter) iconv_close(*cd);
}

iconv_t Charset::FromUtf8Converter() const {
    // iconv_open takes the target first, then the source. A failed open is stored too, so it is
    // not tried again.
    if (!fromUtf8_) fromUtf8_ = iconv_open(codeset_.c_str(), "UTF-8");
    return *fromUtf8_;
}

iconv_t Charset::ToUtf8Converter() const {
    if (!toUtf8_) toUtf8_ = iconv_open("UTF-8", codeset_.c_str());
    return *toUtf8_;
}

std::optional<std::string> Charset::Encode(char32_t codePoint) const {
    const std::string utf8(EncodeUtf8(codePoint).View());
    if (utf8_) return utf8;
    return ConvertExactly(FromUtf8Converter(), utf8);
}

std::optional<char32_t> Charset::DecodeByte(unsigned char byte) const {
    std::optional<std::string> utf8 = std::string(1, static_cast<char>(byte));
    if (!utf8_) utf8 = ConvertExactly(ToUtf8Converter(), *utf8);
    if (!utf8 || utf8->empty()) return std::nullopt;
    const Utf8Sequence sequence = DecodeUtf8(*utf8);
    // A byte that expands to more than one character is refused as well.
    if (sequence.kind != Utf8Sequence::Kind::kCharacter || sequence.length != utf8->size())
        return std::nullopt;
    return sequence.codePoint;
}

bool Charset::IsText(std::string_view text) const {
    if (utf8_) {
        while (!text.empty()) {
            const Utf8Sequence sequence = DecodeUtf8(text);
            if (sequence.kind != Utf8Sequence::Kind::kCharacter) return false;
            text.remove_prefix(sequence.length);
        }
        return true;
    }
    const iconv_t cd = ToUtf8Converter();
    if (cd == kNoConverter) {
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x80) return false;
        return true;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::string input(text);
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[256];
    // Each piece of input, then the end, where a sequence cut short fails too.
    for (bool end = false; !end;) {
        // Empty input goes straight to this closing call, which flushes the converter, and counts
        // as text.
        end = inLeft == 0;
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t r = end ? iconv(cd, nullptr, nullptr, &out, &outLeft)
                                  : iconv(cd, &in, &inLeft, &out, &outLeft);
        // E2BIG only means the buffer is full: in and inLeft have already moved on, and the next
        // pass overwrites the output, which nobody needs.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
}

std::string Charset::FromUtf8(std::string_view utf8) const {
    return utf8_ ? std::string(utf8) : Convert(FromUtf8Converter(), utf8, true);
}

std::string Charset::ToUtf8(std::string_view text) const {
    return utf8_ ? std::string(text) : Convert(ToUtf8Converter(), text, false);
}

// What cannot be converted becomes a stand-in: for the whole offending UTF-8 character, or for
// one byte of anything else.
std::string Charset::Convert(iconv_t cd, std::string_view text, bool fromUtf8) const {
    if (cd == kNoConverter) return std::string(text);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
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
            // iconv stops with in at the offending bytes. For a missing C3 A4, skip is 2, "ae" is
            // added and inLeft drops by 2. A skip of 0 would loop forever.
            std::size_t skip = fromUtf8 ? DecodeUtf8(std::string_view(in, inLeft)).length : 1;
            out += fromUtf8 ? StandIn(std::string_view(in, skip)) : "?";
            in += skip;
            inLeft -= skip;
        }
    }
    return out;
}

const Charset& LocaleCharset() {
    static std::unique_ptr<Charset> charset;
    const char* codeset = nl_langinfo(CODESET);
    // A changed codeset destroys the old object, so a returned reference must not be kept across a
    // locale change.
    if (!charset || charset->Codeset() != codeset) charset = std::make_unique<Charset>(codeset);
    return *charset;
}

std::string Cp437ToLocale(std::string_view cp437) {
    return LocaleCharset().FromUtf8(Cp437ToUtf8(cp437));
}

std::string LocaleToCp437(std::string_view text) {
    return Utf8ToCp437(LocaleCharset().ToUtf8(text));
}

std::string Cp437LinesToLocale(std::string_view cp437) {
    std::string text;
    // Only a CR directly before LF goes: CR CR LF becomes CR LF, and a CR at the very end stays.
    for (std::size_t i = 0; i < cp437.size(); ++i)
        if (!(cp437[i] == '\r' && i + 1 < cp437.size() && cp437[i + 1] == '\n')) text += cp437[i];
    return Cp437ToLocale(text);
}

}  // namespace platform::host
