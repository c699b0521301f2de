/*
 * Converts whole strings between code page 437 and UTF-8 with the header's table and decoder;
 * input that cannot be mapped becomes a question mark rather than an error.
 */
#include "platform/text_codec.h"

namespace platform {

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char c : cp437) {
        auto byte = static_cast<std::uint8_t>(c);
        AppendUtf8(out, byte < 0x20 ? char32_t{byte} : kCp437ToUnicode[byte]);
    }
    return out;
}

std::string Utf8ToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    while (!utf8.empty()) {
        Utf8Sequence sequence = DecodeUtf8(utf8);
        if (sequence.kind != Utf8Sequence::Kind::kCharacter) {
            out += '?';
            // Drops one byte even when the sequence's length is greater, so a cut-off run of three
            // bytes gives three question marks.
            utf8.remove_prefix(1);
            continue;
        }
        utf8.remove_prefix(sequence.length);
        char32_t cp = sequence.codePoint;
        auto byte = cp < 0x20 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(cp))
                              : Cp437FromUnicode(cp);
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

}  // namespace platform
