#include "platform/host/glyph_table.h"

#include <string>

#include "platform/host/locale_text.h"
#include "platform/text_codec.h"

namespace platform::host {

namespace {

// DEC special graphics stand-ins: the box-drawing, shade and symbol glyphs the set has a
// like shape for. Double and mixed lines become the single lines of the same corner.
struct DecGlyph {
    std::uint8_t cp437;
    char dec;
};
constexpr DecGlyph kDecGlyphs[] = {
    {0xB3, 'x'}, {0xC4, 'q'}, {0xDA, 'l'}, {0xBF, 'k'}, {0xC0, 'm'}, {0xD9, 'j'}, {0xC3, 't'},
    {0xB4, 'u'}, {0xC2, 'w'}, {0xC1, 'v'}, {0xC5, 'n'}, {0xCD, 'q'}, {0xBA, 'x'}, {0xC9, 'l'},
    {0xBB, 'k'}, {0xC8, 'm'}, {0xBC, 'j'}, {0xCC, 't'}, {0xB9, 'u'}, {0xCB, 'w'}, {0xCA, 'v'},
    {0xCE, 'n'}, {0xD5, 'l'}, {0xD6, 'l'}, {0xB8, 'k'}, {0xB7, 'k'}, {0xD4, 'm'}, {0xD3, 'm'},
    {0xBE, 'j'}, {0xBD, 'j'}, {0xC6, 't'}, {0xC7, 't'}, {0xB5, 'u'}, {0xB6, 'u'}, {0xD1, 'w'},
    {0xD2, 'w'}, {0xCF, 'v'}, {0xD0, 'v'}, {0xD8, 'n'}, {0xD7, 'n'}, {0xB0, 'a'}, {0xB1, 'a'},
    {0xB2, 'a'}, {0xF8, 'f'}, {0xF1, 'g'}, {0xF3, 'y'}, {0xF2, 'z'}, {0xE3, '{'}, {0x9C, '}'},
    {0xFA, '~'}, {0xF9, '~'}, {0x04, '`'},
};

// Plain ASCII stand-ins for the bytes that are not printable ASCII themselves.
constexpr std::string_view kAsciiControls = " oO*****#o#mfdd*><|!PS_|^v><L-^v";  // 00h-1Fh
constexpr char kAsciiHouse = '^';                                                // 7Fh
constexpr std::string_view kAsciiHigh =                                          // 80h-FFh
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--%%!<>"
    ".:#|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#_[]\""
    "aBGnEoutOOOd8oen"
    "=+><()/~o..vn2# ";
static_assert(kAsciiControls.size() == 32 && kAsciiHigh.size() == 128);

Glyph Bytes(std::string_view bytes, bool lineDrawing = false) {
    Glyph glyph;
    for (char c : bytes) glyph.bytes[glyph.length++] = c;
    glyph.lineDrawing = lineDrawing;
    return glyph;
}

std::string Utf8(char32_t cp) {
    return std::string(EncodeUtf8(cp).View());
}

// The character in a single-byte locale charset, if it has it as a printable byte (C1
// controls 80h-9Fh excluded: a terminal may act on them).
bool LocaleByte(const Charset& charset, char32_t cp, char& byte) {
    const std::optional<std::string> bytes = charset.Encode(cp);
    if (!bytes || bytes->size() != 1) return false;
    auto b = static_cast<unsigned char>((*bytes)[0]);
    if (!((b >= 0x20 && b < 0x7F) || b >= 0xA0)) return false;
    byte = (*bytes)[0];
    return true;
}

}  // namespace

GlyphTable::GlyphTable(std::string_view codeset, bool lineDrawing) {
    if (IsUtf8Codeset(codeset)) {
        for (int b = 0; b < 256; ++b) glyphs_[b] = Bytes(Utf8(kCp437ToUnicode[b]));
        return;
    }
    std::array<bool, 256> decided{};
    for (int b = 0x20; b < 0x7F; ++b) {
        glyphs_[b] = Bytes(std::string(1, static_cast<char>(b)));
        decided[b] = true;
    }
    const Charset charset(codeset);
    for (int b = 0; b < 256; ++b) {
        char byte;
        if (!decided[b] && LocaleByte(charset, kCp437ToUnicode[b], byte)) {
            glyphs_[b] = Bytes(std::string(1, byte));
            decided[b] = true;
        }
    }
    if (lineDrawing)
        for (const DecGlyph& g : kDecGlyphs)
            if (!decided[g.cp437]) {
                glyphs_[g.cp437] = Bytes(std::string(1, g.dec), true);
                decided[g.cp437] = true;
                usesLineDrawing_ = true;
            }
    for (int b = 0; b < 256; ++b) {
        if (decided[b]) continue;
        char stand = b < 0x20 ? kAsciiControls[b] : b == 0x7F ? kAsciiHouse : kAsciiHigh[b - 0x80];
        glyphs_[b] = Bytes(std::string(1, stand));
    }
}

}  // namespace platform::host
