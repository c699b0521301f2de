// The system's one text codec: strict UTF-8, code page 437, and the locale's charset.
#include "platform/text_codec.h"

#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <optional>
#include <string>

#include "platform/host/locale_text.h"

namespace platform::host {
namespace {

using Kind = platform::Utf8Sequence::Kind;

// The character type of the locale set for the test's scope.
class LocaleCType {
  public:
    explicit LocaleCType(const char* name) : saved_(std::setlocale(LC_CTYPE, nullptr)) {
        if (std::setlocale(LC_CTYPE, name) == nullptr) ADD_FAILURE() << "no locale " << name;
    }
    ~LocaleCType() { std::setlocale(LC_CTYPE, saved_.c_str()); }

  private:
    std::string saved_;
};

TEST(TextCodec, DecodesOnlyWellFormedUtf8) {
    struct Case {
        std::string_view bytes;
        Kind kind;
        std::size_t length;
        char32_t codePoint;
    };
    const Case cases[] = {
        {"A", Kind::kCharacter, 1, U'A'},
        {"\xC3\x9C"
         "X",
         Kind::kCharacter, 2, U'\u00DC'},
        {"\xE2\x95\x94", Kind::kCharacter, 3, U'\u2554'},
        {"\xF4\x8F\xBF\xBF", Kind::kCharacter, 4, U'\U0010FFFF'},
        {"\xC0\xAF", Kind::kBroken, 1, 0},          // overlong "/" in two bytes
        {"\xE0\x80\xAF", Kind::kBroken, 1, 0},      // ... and in three
        {"\xF0\x80\x80\xAF", Kind::kBroken, 1, 0},  // ... and in four
        {"\xED\xA0\x80", Kind::kBroken, 1, 0},      // a surrogate
        {"\xF4\x90\x80\x80", Kind::kBroken, 1, 0},  // past 10FFFFh
        {"\xF5\x80\x80\x80", Kind::kBroken, 1, 0},  // an impossible lead
        {"\x80", Kind::kBroken, 1, 0},              // a stray continuation
        {"\xE2\x95"
         "A",
         Kind::kBroken, 2, 0},  // broken by its third byte
        {"\xE2\x95", Kind::kCutOff, 2, 0},
        {"\xF0\x9F", Kind::kCutOff, 2, 0},
    };
    for (const Case& c : cases) {
        platform::Utf8Sequence got = DecodeUtf8(c.bytes);
        EXPECT_EQ(got.kind, c.kind) << testing::PrintToString(c.bytes);
        EXPECT_EQ(got.length, c.length) << testing::PrintToString(c.bytes);
        if (c.kind == Kind::kCharacter) {
            EXPECT_EQ(got.codePoint, c.codePoint);
        }
    }
}

TEST(TextCodec, EveryByteOfTheCodePageComesBackFromUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string utf8 = platform::Cp437ToUtf8(all);
    EXPECT_EQ(platform::Utf8ToCp437(utf8), all);
    // Controls stay controls; 7Fh and the high bytes are their glyphs.
    EXPECT_EQ(platform::Cp437ToUtf8("\n\x01\x7F\x9A"), "\n\x01\xE2\x8C\x82\xC3\x9C");
    for (char32_t cp : {U'A', U'\u00FC', U'\u2554', U'\U0001F600'}) {
        platform::Utf8Bytes encoded = platform::EncodeUtf8(cp);
        std::string_view bytes = encoded.View();
        EXPECT_EQ(DecodeUtf8(bytes).codePoint, cp);
        EXPECT_EQ(DecodeUtf8(bytes).length, bytes.size());
    }
}

TEST(LocaleText, WhatIsNotUtf8BecomesAQuestionMarkForEachByte) {
    LocaleCType utf8("C.UTF-8");
    EXPECT_EQ(platform::host::LocaleToCp437("a\xE0\x80\xAF"
                                            "b"),
              "a???b");
    EXPECT_EQ(platform::host::LocaleToCp437("\xED\xA0\x80"), "???");
    EXPECT_EQ(platform::host::LocaleToCp437("Gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80"), "Gr\x81\xE1 ?");
}

TEST(LocaleText, ALocaleWithoutTheLettersGetsStandIns) {
    LocaleCType ascii("C");
    EXPECT_EQ(platform::host::Cp437ToLocale("Zur\x81"
                                            "ck \xC9"),
              "Zurueck ?");
    EXPECT_EQ(platform::host::LocaleToCp437("caf\xE9"), "caf?");
}

TEST(LocaleText, OneCharsetForEachCodesetConvertsBothWays) {
    using platform::host::Charset;
    struct Case {
        const char* codeset;
        char32_t character;
        std::optional<std::string> bytes;  // the character's bytes in the charset
        unsigned char byte;
        std::optional<char32_t> decoded;  // what that byte is alone
    };
    const Case cases[] = {
        {"UTF-8", U'\u00FC', "\xC3\xBC", 0xFC, std::nullopt},
        {"ISO-8859-15", U'\u20AC', "\xA4", 0xBC, U'\u0152'},
        {"ISO-8859-15", U'\u2554', std::nullopt, 0xA4, U'\u20AC'},
        {"KOI8-R", U'\u2554', "\xA5", 0xE1, U'\u0410'},
        {"EUC-JP", U'A', "A", 0xA4, std::nullopt},  // a lead byte is no character alone
        {"NO-SUCH-CHARSET", U'A', std::nullopt, 0x41, std::nullopt},
    };
    for (const Case& c : cases) {
        const Charset charset(c.codeset);
        EXPECT_EQ(charset.Encode(c.character), c.bytes) << c.codeset;
        EXPECT_EQ(charset.DecodeByte(c.byte), c.decoded) << c.codeset;
    }
    // A charset iconv does not know passes text as it is.
    const Charset unknown("NO-SUCH-CHARSET");
    EXPECT_EQ(unknown.FromUtf8("Gr\xC3\xBC\xC3\x9F"), "Gr\xC3\xBC\xC3\x9F");
    EXPECT_EQ(Charset("ISO-8859-15").ToUtf8("\xA4\xFF"), "\xE2\x82\xAC\xC3\xBF");
}

TEST(LocaleText, TextIsWhatTheCharsetReadsAsCharacters) {
    using platform::host::Charset;
    struct Case {
        const char* codeset;
        std::string_view bytes;
        bool text;
    };
    const Case cases[] = {
        {"UTF-8", "", true},
        {"UTF-8", "gr\xC3\xBC\xC3\x9F \xF0\x9F\x98\x80", true},
        {"UTF-8", "\xC3-rf", false},    // a lead byte without its continuation
        {"UTF-8", "caf\xE9", false},    // Latin-1
        {"UTF-8", "a\xE2\x95", false},  // cut off at the end
        {"UTF-8", "\xC0\xAF", false},   // overlong
        {"ISO-8859-15", "caf\xE9 \xA4", true},
        {"ANSI_X3.4-1968", "plain -_.txt", true},  // the C locale's ASCII
        {"ANSI_X3.4-1968", "caf\xE9", false},
        {"EUC-JP", "\xA4\xA2", true},
        {"EUC-JP", "a\xA4", false},  // a lead byte at the end
        {"NO-SUCH-CHARSET", "plain", true},
        {"NO-SUCH-CHARSET", "caf\xE9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Charset(c.codeset).IsText(c.bytes), c.text)
            << c.codeset << " " << testing::PrintToString(std::string(c.bytes));
}

TEST(LocaleText, TheLocalesCharsetFollowsAChangeOfLocale) {
    {
        LocaleCType utf8("C.UTF-8");
        EXPECT_TRUE(platform::host::LocaleCharset().IsUtf8());
        EXPECT_EQ(platform::host::Cp437ToLocale("\x81"), "\xC3\xBC");
    }
    LocaleCType ascii("C");
    EXPECT_FALSE(platform::host::LocaleCharset().IsUtf8());
    EXPECT_EQ(platform::host::Cp437ToLocale("\x81"), "ue");
}

}  // namespace
}  // namespace platform::host
