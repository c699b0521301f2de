// The system's one text codec: strict UTF-8, code page 437, and the locale's charset.
#include "platform/text_codec.h"

#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <string>

#include "platform/host/locale_text.h"

namespace {

using platform::DecodeUtf8;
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

}  // namespace
