// DOS wildcard masks and search attributes over the names a search reports.
#include <gtest/gtest.h>

#include "platform/dos_path.h"

namespace platform::host {
namespace {

struct MaskCase {
    const char* mask;
    const char* name;
    bool matches;
};

constexpr MaskCase kMasks[] = {
    {"*.*", "README.TXT", true},
    {"*.*", "COMMAND", true},  // the blank extension matches "?"
    {"*.*", "..", true},
    {"*.*", ".", true},
    {"*", "COMMAND", true},
    {"*", "README.TXT", false},  // "*" fills the name only; the extension stays blank
    {"*.", "COMMAND", true},
    {"*.", "A.B", false},
    {"FOR*.*", "FORMAT.COM", true},
    {"FOR*.*", "FOR", true},
    {"FOR*.*", "FO.TXT", false},
    {"FOR*.*", "..", false},
    {"A*B.TXT", "AXYZ.TXT", true},  // what follows "*" in its field is not looked at
    {"?.TXT", "A.TXT", true},
    {"?.TXT", "AB.TXT", false},
    {"A?.TXT", "A.TXT", true},  // "?" also matches the blank padding
    {"????????.???", "X", true},
    {"*.T?", "X.T", true},
    {"*.T?", "X.TXT", false},
    {"*.C", "MAIN.C", true},
    {"*.C", "MAIN.CPP", false},
    {"readme.txt", "README.TXT", true},
    {"README.TXT", "README.TX", false},
    {"\x84*.*", "\x8ePFEL", true},  // ä* finds ÄPFEL
    {"LONGNA~1.*", "LONGNA~1.TXT", true},
    {"LONGNA~1.*", "LONGNA~2.TXT", false},
};

TEST(MaskMatch, TableOfMasksAndNames) {
    for (const MaskCase& c : kMasks)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << c.mask << " against " << c.name;
}

struct AttributeCase {
    std::uint8_t entry;
    std::uint8_t search;
    bool reported;
};

constexpr AttributeCase kAttributes[] = {
    {0x20, 0x00, true},  // archive and read-only never hide an entry
    {0x21, 0x31, true},  {0x10, 0x31, true},
    {0x10, 0x21, false},                       // a directory needs the directory bit
    {0x22, 0x31, false},                       // hidden
    {0x22, 0x33, true},  {0x04, 0x31, false},  // system
    {0x04, 0x35, true},  {0x12, 0x31, false},  // a hidden directory
    {0x08, 0x31, false},                       // the volume label only when asked for
    {0x08, 0x08, true},
};

TEST(MaskMatch, SearchAttributes) {
    for (const AttributeCase& c : kAttributes)
        EXPECT_EQ(MatchesAttributes(c.entry, c.search), c.reported)
            << std::hex << int(c.entry) << " searched with " << int(c.search);
}

}  // namespace
}  // namespace platform::host
