// Terminal input into PC key words: the sequences of each terminal family, UTF-8, the Esc
// timeout, mouse reports and broken input.
#include "platform/host/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/keys.h"

namespace platform::host {
namespace {

// What the bytes decode to as key words, fed at once and then given all the time they need.
std::vector<std::uint16_t> Keys(KeyDecoder& decoder, std::string_view bytes) {
    decoder.Feed(bytes, 0);
    decoder.Expire(1000);
    std::vector<std::uint16_t> keys;
    for (const InputEvent& event : decoder.Events())
        if (event.kind == InputEvent::Kind::kKey) keys.push_back(event.keyWord);
    decoder.Events().clear();
    return keys;
}

std::vector<std::uint16_t> Keys(std::string_view bytes) {
    KeyDecoder decoder;
    return Keys(decoder, bytes);
}

using KeyList = std::vector<std::uint16_t>;

struct SequenceCase {
    const char* family;
    const char* bytes;
    std::uint16_t key;
};

constexpr std::uint16_t F(int n) {
    return keys::FunctionKey(n);
}
constexpr std::uint16_t Ext(int scan) {
    return keys::Extended(static_cast<std::uint8_t>(scan));
}

// The keys Torlane uses and the other function keys, as each family sends them.
constexpr SequenceCase kSequences[] = {
    // xterm and its kin, normal and application cursor mode.
    {"xterm", "\x1bOP", F(1)},
    {"xterm", "\x1bOQ", F(2)},
    {"xterm", "\x1bOR", F(3)},
    {"xterm", "\x1bOS", F(4)},
    {"xterm", "\x1b[15~", F(5)},
    {"xterm", "\x1b[17~", F(6)},
    {"xterm", "\x1b[18~", F(7)},
    {"xterm", "\x1b[19~", F(8)},
    {"xterm", "\x1b[20~", F(9)},
    {"xterm", "\x1b[21~", F(10)},
    {"xterm", "\x1b[23~", F(11)},
    {"xterm", "\x1b[24~", F(12)},
    {"xterm", "\x1b[H", keys::kHome},
    {"xterm", "\x1b[F", keys::kEnd},
    {"xterm", "\x1bOH", keys::kHome},
    {"xterm", "\x1bOF", keys::kEnd},
    {"xterm", "\x1b[A", keys::kUp},
    {"xterm", "\x1b[B", keys::kDown},
    {"xterm", "\x1b[C", keys::kRight},
    {"xterm", "\x1b[D", keys::kLeft},
    {"xterm", "\x1bOA", keys::kUp},
    {"xterm", "\x1bOD", keys::kLeft},
    {"xterm", "\x1b[5~", keys::kPgUp},
    {"xterm", "\x1b[6~", keys::kPgDn},
    {"xterm", "\x1b[2~", keys::kIns},
    {"xterm", "\x1b[3~", keys::kDel},
    {"xterm", "\x1b[Z", keys::kShiftTab},
    // xterm's modifiers: Shift 2, Alt 3, Ctrl 5, as the PC's own codes; Meta (9, 10 with Shift)
    // as Alt, and Ctrl above both (13: Ctrl and Meta).
    {"xterm", "\x1b[1;2P", Ext(84)},
    {"xterm", "\x1b[1;5P", Ext(94)},
    {"xterm", "\x1b[1;3P", Ext(104)},
    {"xterm", "\x1b[1;2A", keys::kUp},
    {"xterm", "\x1b[1;5D", Ext(115)},
    {"xterm", "\x1b[1;5C", Ext(116)},
    {"xterm", "\x1b[5;5~", Ext(132)},
    {"xterm", "\x1b[15;2~", Ext(88)},
    {"xterm", "\x1b[24;5~", Ext(138)},
    {"xterm", "\x1b[1;3B", Ext(160)},
    {"xterm", "\x1b[1;9P", Ext(104)},
    {"xterm", "\x1b[1;10B", Ext(160)},
    {"xterm", "\x1b[1;13P", Ext(94)},
    {"xterm", "\x1bO2P", Ext(84)},
    {"xterm", "\x1bOM", keys::kEnter},  // the keypad's Enter in application mode
    // tmux and screen.
    {"tmux", "\x1b[1~", keys::kHome},
    {"tmux", "\x1b[4~", keys::kEnd},
    {"tmux", "\x1bOP", F(1)},
    {"tmux", "\x1b[3~", keys::kDel},
    // rxvt.
    {"rxvt", "\x1b[11~", F(1)},
    {"rxvt", "\x1b[12~", F(2)},
    {"rxvt", "\x1b[13~", F(3)},
    {"rxvt", "\x1b[14~", F(4)},
    {"rxvt", "\x1b[7~", keys::kHome},
    {"rxvt", "\x1b[8~", keys::kEnd},
    {"rxvt", "\x1b[2$", keys::kIns},
    {"rxvt", "\x1b[11^", Ext(94)},
    {"rxvt", "\x1b[a", keys::kUp},
    {"rxvt", "\x1bOd", Ext(115)},
    {"rxvt", "\x1b[5^", Ext(132)},
    // The Linux console.
    {"linux", "\x1b[[A", F(1)},
    {"linux", "\x1b[[B", F(2)},
    {"linux", "\x1b[[C", F(3)},
    {"linux", "\x1b[[D", F(4)},
    {"linux", "\x1b[[E", F(5)},
    {"linux", "\x1b[1~", keys::kHome},
    {"linux", "\x1b[4~", keys::kEnd},
    {"linux", "\x1b[17~", F(6)},
};

TEST(KeyDecoderTest, EachFamilysSequencesGiveThePcKeys) {
    for (const SequenceCase& c : kSequences)
        EXPECT_EQ(Keys(c.bytes), KeyList{c.key}) << c.family << " " << (c.bytes + 1);
}

TEST(KeyDecoderTest, SequencesSplitAcrossReadsWithinTheTimeout) {
    KeyDecoder decoder;
    std::string_view bytes = "\x1b[24~\x1b[[A";
    for (std::size_t i = 0; i < bytes.size(); ++i)
        decoder.Feed(bytes.substr(i, 1), static_cast<platform::host::Millis>(i * 5));
    ASSERT_EQ(decoder.Events().size(), 2u);
    EXPECT_EQ(decoder.Events()[0].keyWord, F(12));
    EXPECT_EQ(decoder.Events()[1].keyWord, F(1));
}

TEST(KeyDecoderTest, PlainKeysGetTheirUsScanCodes) {
    EXPECT_EQ(Keys("\r"), KeyList{keys::kEnter});
    EXPECT_EQ(Keys("\x7f"), KeyList{keys::kBackspace});
    EXPECT_EQ(Keys("\b"), KeyList{keys::kBackspace});
    EXPECT_EQ(Keys("\t"), KeyList{keys::kTab});
    EXPECT_EQ(Keys(" "), KeyList{keys::kSpace});
    EXPECT_EQ(Keys("aZ1?"), (KeyList{0x1E61, 0x2C5A, 0x0231, 0x353F}));
    // With signals off, Ctrl-C, Ctrl-Z and Ctrl-\ are keys.
    EXPECT_EQ(Keys("\x03\x1a\x1c"), (KeyList{0x2E03, 0x2C1A, 0x2B1C}));
    // Ctrl-@ is not Ctrl-Break.
    EXPECT_EQ(Keys(std::string_view("\0", 1)), KeyList{0x0300});
    // Alt with a letter or a digit, as the PC gives them.
    EXPECT_EQ(Keys("\x1bx\x1b"
                   "1"),
              (KeyList{Ext(0x2D), Ext(0x78)}));
}

TEST(KeyDecoderTest, Utf8BecomesCodePage437) {
    EXPECT_EQ(Keys("ä"), KeyList{0x0084});
    EXPECT_EQ(Keys("Ä"), KeyList{0x008E});
    EXPECT_EQ(Keys("ß"), KeyList{0x00E1});
    EXPECT_EQ(Keys("Ü╔"), (KeyList{0x009A, 0x00C9}));
    // A glyph of a control byte is that byte as a character, not a Ctrl key.
    EXPECT_EQ(Keys("☺"), KeyList{0x0001});
    // No code page 437 form: nothing.
    EXPECT_EQ(Keys("€x"), KeyList{0x2D78});
}

TEST(KeyDecoderTest, ASingleByteLocaleMapsItsCharset) {
    KeyDecoder decoder(platform::host::HighBytesForCodeset("ISO-8859-1"));
    EXPECT_EQ(Keys(decoder, "\xE4\xDF\xA4"), (KeyList{0x0084, 0x00E1}));  // ä ß, ¤ has none
    EXPECT_FALSE(platform::host::HighBytesForCodeset("UTF-8").has_value());
}

TEST(KeyDecoderTest, EscAloneComesAfterTheTimeoutAndNotBefore) {
    KeyDecoder decoder;
    decoder.Feed("\x1b", 100);
    EXPECT_EQ(decoder.Deadline(), 100 + kEscTimeout);
    decoder.Expire(100 + kEscTimeout - 1);
    EXPECT_TRUE(decoder.Events().empty());
    decoder.Expire(100 + kEscTimeout);
    ASSERT_EQ(decoder.Events().size(), 1u);
    EXPECT_EQ(decoder.Events()[0].keyWord, keys::kEsc);
    EXPECT_FALSE(decoder.Deadline().has_value());
}

TEST(KeyDecoderTest, TheRestOfASequenceWithinTheTimeoutMakesOneKey) {
    KeyDecoder decoder;
    decoder.Feed("\x1b", 100);
    decoder.Feed("[A", 100 + kEscTimeout - 1);
    ASSERT_EQ(decoder.Events().size(), 1u);
    EXPECT_EQ(decoder.Events()[0].keyWord, keys::kUp);
}

TEST(KeyDecoderTest, ALetterAfterTheTimeoutIsEscThenTheLetter) {
    KeyDecoder decoder;
    decoder.Feed("\x1b", 100);
    decoder.Feed("a", 100 + kEscTimeout);
    ASSERT_EQ(decoder.Events().size(), 2u);
    EXPECT_EQ(decoder.Events()[0].keyWord, keys::kEsc);
    EXPECT_EQ(decoder.Events()[1].keyWord, 0x1E61);
    // Two Escs typed together are two Esc keys.
    EXPECT_EQ(Keys("\x1b\x1b"), (KeyList{keys::kEsc, keys::kEsc}));
}

// Bytes arriving at given times; after the Esc timeout whatever was pending is settled and the
// next byte starts afresh.
TEST(KeyDecoderTest, AfterTheEscTimeoutTheNextByteStartsAfresh) {
    struct Feed {
        std::string bytes;
        platform::host::Millis at;
    };
    struct Case {
        const char* what;
        std::vector<Feed> feeds;
        KeyList keys;
    };
    const std::string overlong = "\x1b[" + std::string(40, '1');
    const Case cases[] = {
        {"an overlong sequence cut off",
         {{"ab", 0}, {overlong, 10}, {"xy", 1010}},
         {0x1E61, 0x3062, 0x2D78, 0x1579}},
        {"its rest within the timeout is dropped", {{overlong, 0}, {"1~x", 10}}, {0x2D78}},
        {"an unfinished CSI", {{"\x1b[1;", 0}, {"Ax", 500}}, {0x1E41, 0x2D78}},
        {"an unfinished SS3", {{"\x1bO", 0}, {"P", 500}}, {0x1950}},
        {"a lone Esc", {{"\x1b", 0}, {"[A", 500}}, {keys::kEsc, 0x1A5B, 0x1E41}},
        {"a cut-off UTF-8 character", {{"\xc3", 0}, {"\xa4", 500}}, {}},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder;
        for (const Feed& feed : c.feeds) decoder.Feed(feed.bytes, feed.at);
        decoder.Expire(5000);
        KeyList keys;
        for (const InputEvent& event : decoder.Events())
            if (event.kind == InputEvent::Kind::kKey) keys.push_back(event.keyWord);
        EXPECT_EQ(keys, c.keys) << c.what;
    }
}

TEST(KeyDecoderTest, BrokenInputIsDroppedWithoutStrayKeys) {
    struct Case {
        const char* bytes;
        KeyList keys;
    };
    const Case cases[] = {
        {"\x1b[99~x", {0x2D78}},           // unknown number
        {"\x1b[1;2;3;4Xx", {0x2D78}},      // unknown final, too many fields
        {"\x1b[?1;2cx", {0x2D78}},         // a terminal's answer to a query
        {"\x1b[12\x1b[B", {keys::kDown}},  // broken off by the next sequence
        {"\x1b[[Zx", {0x2D78}},            // no such console key
        {"\x1bO", {}},                     // never finished
        {"\x1b[", {}},                     //
        {"\x1b[1;", {}},                   //
        {"\xc3"
         "a",
         {0x1E61}},                           // a lead byte without its continuation
        {"\x84x", {0x2D78}},                  // a stray continuation byte
        {"\xc0\x80\xe0\x80\x80x", {0x2D78}},  // overlong forms
        {"\xed\xa0\x80x", {0x2D78}},          // a surrogate
        {"\xc2\x85x", {0x2D78}},              // a C1 control
        {"\xe2\x94", {}},                     // cut short
    };
    for (const Case& c : cases) EXPECT_EQ(Keys(c.bytes), c.keys) << (c.bytes + 0);
}

TEST(KeyDecoderTest, AnOverlongSequenceIsDroppedToItsEnd) {
    std::string bytes = "\x1b[";
    bytes.append(60, '1');
    bytes += "~x";
    EXPECT_EQ(Keys(bytes), KeyList{0x2D78});
}

TEST(KeyDecoderTest, AnOverlongSequenceBrokenOffByAPauseEndsThere) {
    // What comes after the timeout is typed anew, even a byte that could end the sequence.
    KeyDecoder decoder;
    decoder.Feed("\x1b[" + std::string(40, '1'), 100);
    decoder.Feed("x", 100 + kEscTimeout);
    ASSERT_EQ(decoder.Events().size(), 1u);
    EXPECT_EQ(decoder.Events()[0].keyWord, 0x2D78);
}

TEST(KeyDecoderTest, MouseReportsInSgrAndX10Form) {
    KeyDecoder decoder;
    decoder.Feed("\x1b[<0;10;5M\x1b[<0;10;5m\x1b[<35;12;6M\x1b[<65;12;6M\x1b[<2;1;1M", 0);
    decoder.Feed("\x1b[M !!\x1b[M#\"\"", 0);  // X10: left press at 1,1, release at 2,2
    const auto& events = decoder.Events();
    ASSERT_EQ(events.size(), 7u);
    for (const InputEvent& e : events) EXPECT_EQ(e.kind, InputEvent::Kind::kMouse);
    EXPECT_EQ(events[0].mouse.action, MouseReport::Action::kPress);
    EXPECT_EQ(events[0].mouse.button, 0);
    EXPECT_EQ(events[0].mouse.column, 10);
    EXPECT_EQ(events[0].mouse.row, 5);
    EXPECT_EQ(events[1].mouse.action, MouseReport::Action::kRelease);
    EXPECT_EQ(events[2].mouse.action, MouseReport::Action::kMotion);
    EXPECT_EQ(events[2].mouse.column, 12);
    EXPECT_EQ(events[3].mouse.action, MouseReport::Action::kWheel);
    EXPECT_EQ(events[3].mouse.wheel, 1);
    EXPECT_EQ(events[4].mouse.button, 2);
    EXPECT_EQ(events[5].mouse.action, MouseReport::Action::kPress);
    EXPECT_EQ(events[5].mouse.column, 1);
    EXPECT_EQ(events[6].mouse.action, MouseReport::Action::kRelease);
    EXPECT_EQ(events[6].mouse.row, 2);
    // Malformed reports are dropped whole.
    EXPECT_EQ(Keys("\x1b[<0;10M\x1b[<0;0;0Mx"), KeyList{0x2D78});
}

}  // namespace
}  // namespace platform::host
