// Text between code page 437 and the encoding of the user's locale, through the system's codec
// and, where the locale is not UTF-8, iconv. The one place that converts a locale's charset.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::host {

// Whether a charset name, as nl_langinfo(CODESET) gives it, is UTF-8 in any spelling.
bool IsUtf8Codeset(std::string_view codeset);

// A charset and UTF-8 converted into each other. A UTF-8 charset needs no conversion; for any
// other, each direction is opened with iconv at its first use, once. A charset iconv does not
// know converts nothing: text passes as it is, single characters have no bytes.
class Charset {
  public:
    // codeset as nl_langinfo(CODESET) names it.
    explicit Charset(std::string_view codeset);
    ~Charset();
    Charset(const Charset&) = delete;
    Charset& operator=(const Charset&) = delete;

    bool IsUtf8() const { return utf8_; }
    const std::string& Codeset() const { return codeset_; }

    // The bytes of one character in the charset; none when the charset lacks it.
    std::optional<std::string> Encode(char32_t codePoint) const;
    // The character one byte of the charset stands for by itself; none when it is no
    // character alone (a lead byte, a byte the charset leaves undefined).
    std::optional<char32_t> DecodeByte(unsigned char byte) const;

    // Whether every byte of text belongs to a character of the charset, so that what reads
    // the charset (a shell's line editor) takes the bytes as they are. A charset iconv does
    // not know holds no more than ASCII, as far as can be told.
    bool IsText(std::string_view text) const;

    // UTF-8 text in the charset: a character it lacks becomes a close stand-in, else "?".
    std::string FromUtf8(std::string_view utf8) const;
    // Text in the charset as UTF-8: a byte that makes no character becomes "?".
    std::string ToUtf8(std::string_view text) const;

  private:
    std::string Convert(iconv_t cd, std::string_view text, bool fromUtf8) const;
    iconv_t FromUtf8Converter() const;
    iconv_t ToUtf8Converter() const;

    std::string codeset_;
    bool utf8_;
    // Opened at first use; (iconv_t)-1 when iconv does not know the charset.
    mutable std::optional<iconv_t> fromUtf8_;
    mutable std::optional<iconv_t> toUtf8_;
};

// The charset of the locale now set for LC_CTYPE; kept while the locale's codeset stays the
// same, so its converters are opened once per run.
const Charset& LocaleCharset();

// Characters the locale's encoding lacks become a close stand-in, else "?".
std::string Cp437ToLocale(std::string_view cp437);
// Characters code page 437 lacks become "?".
std::string LocaleToCp437(std::string_view text);
// Lines of the program's own for standard output: DOS line ends (CR LF) become LF.
std::string Cp437LinesToLocale(std::string_view cp437);

}  // namespace platform::host
