#include "platform/host/key_decoder.h"

#include "platform/host/locale_text.h"
#include "platform/keys.h"
#include "platform/text_codec.h"

namespace platform::host {

namespace {

// A key that comes as a sequence: its PC scan codes plain, with Shift, with Ctrl and with Alt.
struct PcKey {
    std::uint8_t plain, shift, ctrl, alt;
};
namespace pc {
constexpr PcKey kUp{72, 72, 141, 152};
constexpr PcKey kDown{80, 80, 145, 160};
constexpr PcKey kRight{77, 77, 116, 157};
constexpr PcKey kLeft{75, 75, 115, 155};
constexpr PcKey kHome{71, 71, 119, 151};
constexpr PcKey kEnd{79, 79, 117, 159};
constexpr PcKey kIns{82, 82, 146, 162};
constexpr PcKey kDel{83, 83, 147, 163};
constexpr PcKey kPgUp{73, 73, 132, 153};
constexpr PcKey kPgDn{81, 81, 118, 161};
// F1-F10 count up from 59, 84, 94 and 104; F11 and F12 came later and have codes apart.
constexpr PcKey F(int n) {
    if (n == 11) return {133, 135, 137, 139};
    if (n == 12) return {134, 136, 138, 140};
    auto code = [n](int first) { return static_cast<std::uint8_t>(first + n - 1); };
    return {code(59), code(84), code(94), code(104)};
}
}  // namespace pc

// CSI n ~ of all families. Home and End are 1 and 4 for tmux, screen and the Linux console, 7
// and 8 for rxvt; 11-14 are F1-F4 of rxvt and old xterm. rxvt ends the same numbers in $ with
// Shift, ^ with Ctrl and @ with both.
struct NumberKey {
    int number;
    PcKey key;
};
constexpr NumberKey kTildeKeys[] = {
    {1, pc::kHome}, {2, pc::kIns},  {3, pc::kDel},   {4, pc::kEnd},   {5, pc::kPgUp},
    {6, pc::kPgDn}, {7, pc::kHome}, {8, pc::kEnd},   {11, pc::F(1)},  {12, pc::F(2)},
    {13, pc::F(3)}, {14, pc::F(4)}, {15, pc::F(5)},  {17, pc::F(6)},  {18, pc::F(7)},
    {19, pc::F(8)}, {20, pc::F(9)}, {21, pc::F(10)}, {23, pc::F(11)}, {24, pc::F(12)},
};

// CSI [1;m] letter (xterm and kin, tmux/screen) and SS3 letter (the same in application
// mode). rxvt sends Shift-arrows as CSI a-d and Ctrl-arrows as SS3 a-d.
enum Modifier : std::uint8_t { kNone = 0, kShift = 1, kAlt = 2, kCtrl = 4 };
struct LetterKey {
    char final;
    PcKey key;
    Modifier implied;
};
constexpr LetterKey kCsiLetterKeys[] = {
    {'A', pc::kUp, kNone},     {'B', pc::kDown, kNone},  {'C', pc::kRight, kNone},
    {'D', pc::kLeft, kNone},   {'H', pc::kHome, kNone},  {'F', pc::kEnd, kNone},
    {'P', pc::F(1), kNone},    {'Q', pc::F(2), kNone},   {'R', pc::F(3), kNone},
    {'S', pc::F(4), kNone},    {'a', pc::kUp, kShift},   {'b', pc::kDown, kShift},
    {'c', pc::kRight, kShift}, {'d', pc::kLeft, kShift},
};
constexpr LetterKey kSs3LetterKeys[] = {
    {'A', pc::kUp, kNone},    {'B', pc::kDown, kNone}, {'C', pc::kRight, kNone},
    {'D', pc::kLeft, kNone},  {'H', pc::kHome, kNone}, {'F', pc::kEnd, kNone},
    {'P', pc::F(1), kNone},   {'Q', pc::F(2), kNone},  {'R', pc::F(3), kNone},
    {'S', pc::F(4), kNone},   {'a', pc::kUp, kCtrl},   {'b', pc::kDown, kCtrl},
    {'c', pc::kRight, kCtrl}, {'d', pc::kLeft, kCtrl},
};

// SS3 on the keypad in application mode: the characters its keys stand for.
struct KeypadKey {
    char final;
    char character;
};
constexpr KeypadKey kKeypadKeys[] = {
    {'M', '\r'}, {'j', '*'}, {'k', '+'}, {'l', ','}, {'m', '-'}, {'n', '.'},
    {'o', '/'},  {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'},
    {'u', '5'},  {'v', '6'}, {'w', '7'}, {'x', '8'}, {'y', '9'}, {'X', '='},
};

// The Linux console's F1-F5: CSI [ A-E.
constexpr char kLinuxFunctionFirst = 'A';
constexpr char kLinuxFunctionLast = 'E';

// Alt with a digit, '-' or '=' on a PC keyboard.
constexpr std::uint8_t kScanAlt1 = 0x78;
constexpr std::uint8_t kScanAltMinus = 0x82;
constexpr std::uint8_t kScanAltEquals = 0x83;
// Ctrl-@ (Ctrl-2) gives a key word with character 0, like an extended key.
constexpr std::uint16_t kCtrlAt = keys::KeyWord(0x03, 0);

constexpr char kEsc = 0x1B;
constexpr std::size_t kMaxSequence = 32;

constexpr bool IsFinal(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || b == '$';
}
constexpr bool IsParam(unsigned char b) {
    return b >= 0x30 && b <= 0x3F;
}
constexpr bool IsIntermediate(unsigned char b) {
    return b >= 0x20 && b <= 0x2F && b != '$';
}

std::uint16_t NamedKey(const PcKey& key, int modifiers) {
    std::uint8_t scan = modifiers & kCtrl    ? key.ctrl
                        : modifiers & kAlt   ? key.alt
                        : modifiers & kShift ? key.shift
                                             : key.plain;
    return keys::Extended(scan);
}

// Decimal numbers separated by ';', at most values.size() of them. Returns how many, or -1
// for anything else.
int ParseNumbers(std::string_view text, std::array<int, 3>& values) {
    if (text.empty()) return 0;
    std::size_t count = 0;
    int value = -1;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            if (value > 9999) return -1;
        } else if (c == ';' && value >= 0 && count + 1 < values.size()) {
            values[count++] = value;
            value = -1;
        } else {
            return -1;
        }
    }
    if (value < 0) return -1;
    values[count++] = value;
    return static_cast<int>(count);
}

// xterm's modifier parameter: 1 + Shift 1, Alt 2, Ctrl 4 (Meta 8 is taken as Alt).
int ModifierBits(int parameter) {
    int bits = parameter - 1;
    return (bits & 7) | (bits & 8 ? kAlt : 0);
}

std::uint16_t AltCharacter(unsigned char c) {
    if (c >= 'a' && c <= 'z') return keys::Extended(keys::kUsScanCodes[c]);
    if (c >= 'A' && c <= 'Z') return keys::Extended(keys::kUsScanCodes[c]);
    if (c >= '1' && c <= '9') return keys::Extended(static_cast<std::uint8_t>(kScanAlt1 + c - '1'));
    if (c == '0') return keys::Extended(static_cast<std::uint8_t>(kScanAlt1 + 9));
    if (c == '-') return keys::Extended(kScanAltMinus);
    if (c == '=') return keys::Extended(kScanAltEquals);
    return 0;
}

// SGR mouse report parameters: button code, column, row.
bool MouseFromCode(int code, int column, int row, bool release, MouseReport& report) {
    if (code & 128 || column < 1 || row < 1) return false;  // extra buttons
    report.column = column;
    report.row = row;
    report.button = code & 3;
    if (code & 64) {
        if (report.button > 1) return false;  // sideways scrolling
        report.action = MouseReport::Action::kWheel;
        report.wheel = report.button == 0 ? -1 : 1;
        return !release;
    }
    if (code & 32) {
        report.action = MouseReport::Action::kMotion;
        return true;
    }
    if (report.button == 3) {  // a release that does not say which button
        report.action = MouseReport::Action::kRelease;
        report.button = -1;
        return true;
    }
    report.action = release ? MouseReport::Action::kRelease : MouseReport::Action::kPress;
    return true;
}

constexpr bool IsPrivateMarker(char b) {
    return b == '<' || b == '=' || b == '>' || b == '?';
}

// A control sequence read once: CSI, an optional private marker, parameters, intermediates and
// the final byte.
struct Csi {
    char marker = 0;                 // '<', '=', '>' or '?' right after CSI; 0 for none
    std::string_view parameters;     // after the marker, up to the first intermediate
    std::string_view intermediates;  // from there up to the final byte
    char final = 0;
    // The parameters as decimal numbers; count -1 when they are not.
    std::array<int, 3> numbers{};
    int count = 0;
};

// Pre: body is the bytes between CSI and the final byte, each a parameter or an intermediate.
Csi ReadCsi(std::string_view body, char final) {
    Csi csi;
    csi.final = final;
    if (!body.empty() && IsPrivateMarker(body[0])) {
        csi.marker = body[0];
        body.remove_prefix(1);
    }
    std::size_t end = 0;
    while (end < body.size() && IsParam(static_cast<unsigned char>(body[end]))) ++end;
    csi.parameters = body.substr(0, end);
    csi.intermediates = body.substr(end);
    csi.count = ParseNumbers(csi.parameters, csi.numbers);
    return csi;
}

// Pre: csi has no private marker and no intermediates.
std::optional<std::uint16_t> CsiKey(const Csi& csi) {
    if (csi.count < 0 || csi.count > 2) return std::nullopt;
    int first = csi.count >= 1 ? csi.numbers[0] : 1;
    int second = csi.count >= 2 ? csi.numbers[1] : 1;
    char final = csi.final;
    if (final == '~' || final == '$' || final == '^' || final == '@') {
        int modifiers = final == '$'   ? kShift
                        : final == '^' ? kCtrl
                        : final == '@' ? kCtrl | kShift
                                       : ModifierBits(second);
        for (const NumberKey& k : kTildeKeys)
            if (k.number == first) return NamedKey(k.key, modifiers);
        return std::nullopt;
    }
    if (final == 'Z') return first == 1 ? std::optional(keys::kShiftTab) : std::nullopt;
    if (first != 1) return std::nullopt;
    for (const LetterKey& k : kCsiLetterKeys)
        if (k.final == final) return NamedKey(k.key, ModifierBits(second) | k.implied);
    return std::nullopt;
}

// SGR mouse report: CSI < code ; column ; row M (press, motion) or m (release).
// Pre: csi.marker is '<' and csi has no intermediates.
std::optional<MouseReport> SgrMouse(const Csi& csi) {
    MouseReport report;
    if ((csi.final == 'M' || csi.final == 'm') && csi.count == 3 &&
        MouseFromCode(csi.numbers[0], csi.numbers[1], csi.numbers[2], csi.final == 'm', report))
        return report;
    return std::nullopt;
}

// X10 mouse report, CSI M and three bytes: button, column and row, each offset by 32.
// Pre: bytes holds the three.
std::optional<MouseReport> X10Mouse(std::string_view bytes) {
    auto offset = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]) - 32; };
    MouseReport report;
    if (offset(0) >= 0 && MouseFromCode(offset(0), offset(1), offset(2), false, report))
        return report;
    return std::nullopt;
}

// The Linux console's F1-F5, CSI [ A-E. Pre: final is a final byte.
std::optional<std::uint16_t> LinuxFunctionKey(char final) {
    if (final < kLinuxFunctionFirst || final > kLinuxFunctionLast) return std::nullopt;
    return NamedKey(pc::F(final - kLinuxFunctionFirst + 1), kNone);
}

}  // namespace

std::optional<std::array<std::uint8_t, 128>> HighBytesForCodeset(std::string_view codeset) {
    if (IsUtf8Codeset(codeset)) return std::nullopt;
    std::array<std::uint8_t, 128> table{};
    const Charset charset(codeset);
    for (int b = 0x80; b < 0x100; ++b) {
        std::optional<char32_t> cp = charset.DecodeByte(static_cast<unsigned char>(b));
        if (!cp || *cp < 0xA0) continue;
        if (auto byte = Cp437FromUnicode(*cp)) table[b - 0x80] = *byte;
    }
    return table;
}

KeyDecoder::KeyDecoder(std::optional<std::array<std::uint8_t, 128>> highBytes)
    : highBytes_(highBytes) {}

void KeyDecoder::Key(std::uint16_t keyWord) {
    InputEvent event;
    event.keyWord = keyWord;
    events_.push_back(event);
}

void KeyDecoder::Mouse(const MouseReport& report) {
    InputEvent event;
    event.kind = InputEvent::Kind::kMouse;
    event.mouse = report;
    events_.push_back(event);
}

void KeyDecoder::Feed(std::string_view bytes, Millis now) {
    if (bytes.empty()) return;
    Expire(now);
    pending_.append(bytes);
    lastByte_ = now;
    Drain();
}

void KeyDecoder::Expire(Millis now) {
    if (now - lastByte_ < kEscTimeout) return;
    // Only an incomplete token can be left: a lone Esc is the key, anything longer a
    // sequence that never finished. The rest of an overlong one is not coming either.
    if (pending_ == std::string_view("\x1b", 1)) Key(keys::kEsc);
    pending_.clear();
    skippingSequence_ = false;
}

std::optional<Millis> KeyDecoder::Deadline() const {
    if (pending_.empty()) return std::nullopt;
    return lastByte_ + kEscTimeout;
}

void KeyDecoder::Drain() {
    while (!pending_.empty()) {
        if (skippingSequence_) {
            auto b = static_cast<unsigned char>(pending_[0]);
            if (IsParam(b) || IsIntermediate(b) || IsFinal(b)) {
                pending_.erase(0, 1);
                if (IsFinal(b)) skippingSequence_ = false;
                continue;
            }
            skippingSequence_ = false;
        }
        std::size_t used = 0;
        if (ParseOne(used) == Parse::kIncomplete) return;
        pending_.erase(0, used);
    }
}

KeyDecoder::Parse KeyDecoder::ParseOne(std::size_t& used) {
    auto b = static_cast<unsigned char>(pending_[0]);
    used = 1;
    if (b == kEsc) return ParseEscape(used);
    if (b == 0x00) {
        Key(kCtrlAt);
    } else if (b == 0x7F) {
        Key(keys::kBackspace);  // what terminals send for the Backspace key
    } else if (b < 0x80) {
        Key(keys::CharacterKey(b));
    } else if (highBytes_) {
        if (std::uint8_t cp437 = (*highBytes_)[b - 0x80]) Key(keys::KeyWord(0, cp437));
    } else {
        return ParseUtf8(used);
    }
    return Parse::kDone;
}

KeyDecoder::Parse KeyDecoder::ParseEscape(std::size_t& used) {
    if (pending_.size() < 2) return Parse::kIncomplete;
    auto next = static_cast<unsigned char>(pending_[1]);
    if (next == '[') return ParseCsi(used);
    if (next == kEsc) {
        Key(keys::kEsc);
        used = 1;
        return Parse::kDone;
    }
    if (next == 'O') {
        // SS3, with an optional modifier digit before the final byte (old xterm).
        std::size_t i = 2;
        int modifier = 1;
        if (i < pending_.size() && pending_[i] >= '1' && pending_[i] <= '9')
            modifier = pending_[i++] - '0';
        if (i >= pending_.size()) return Parse::kIncomplete;
        auto final = static_cast<unsigned char>(pending_[i]);
        if (!IsFinal(final)) {
            used = i;
            return Parse::kDone;
        }
        used = i + 1;
        int modifiers = ModifierBits(modifier);
        for (const LetterKey& k : kSs3LetterKeys)
            if (k.final == static_cast<char>(final)) {
                Key(NamedKey(k.key, modifiers | k.implied));
                return Parse::kDone;
            }
        for (const KeypadKey& k : kKeypadKeys)
            if (k.final == static_cast<char>(final)) {
                Key(keys::CharacterKey(static_cast<std::uint8_t>(k.character)));
                return Parse::kDone;
            }
        return Parse::kDone;
    }
    if (next >= 0x20 && next < 0x7F) {
        used = 2;
        if (std::uint16_t key = AltCharacter(next)) Key(key);
        return Parse::kDone;
    }
    // Esc before a control or a non-ASCII character: the Esc alone is dropped.
    return Parse::kDone;
}

// Finds where the sequence ends and hands it, read once, to the key or the mouse part.
KeyDecoder::Parse KeyDecoder::ParseCsi(std::size_t& used) {
    if (pending_.size() < 3) return Parse::kIncomplete;
    if (pending_[2] == '[') {
        if (pending_.size() < 4) return Parse::kIncomplete;
        if (!IsFinal(static_cast<unsigned char>(pending_[3]))) {
            used = 3;
            return Parse::kDone;
        }
        used = 4;
        if (auto key = LinuxFunctionKey(pending_[3])) Key(*key);
        return Parse::kDone;
    }
    if (pending_[2] == 'M') {
        if (pending_.size() < 6) return Parse::kIncomplete;
        used = 6;
        if (auto report = X10Mouse(std::string_view(pending_).substr(3, 3))) Mouse(*report);
        return Parse::kDone;
    }
    std::size_t i = 2;
    while (i < pending_.size()) {
        auto b = static_cast<unsigned char>(pending_[i]);
        if (IsFinal(b)) break;
        if (!IsParam(b) && !IsIntermediate(b)) {
            used = i;  // broken off: drop what came so far
            return Parse::kDone;
        }
        if (++i >= kMaxSequence) {
            used = i;
            skippingSequence_ = true;
            return Parse::kDone;
        }
    }
    if (i >= pending_.size()) return Parse::kIncomplete;
    used = i + 1;
    Csi csi = ReadCsi(std::string_view(pending_).substr(2, i - 2), pending_[i]);
    if (!csi.intermediates.empty()) return Parse::kDone;  // none of ours has any
    if (csi.marker == '<') {
        if (auto report = SgrMouse(csi)) Mouse(*report);
    } else if (csi.marker == 0) {
        if (auto key = CsiKey(csi)) Key(*key);
    }
    return Parse::kDone;
}

KeyDecoder::Parse KeyDecoder::ParseUtf8(std::size_t& used) {
    Utf8Sequence sequence = DecodeUtf8(pending_);
    if (sequence.kind == Utf8Sequence::Kind::kCutOff) return Parse::kIncomplete;
    // A broken start is dropped; the byte that broke it is read anew.
    used = sequence.length;
    if (sequence.kind == Utf8Sequence::Kind::kBroken) return Parse::kDone;
    char32_t cp = sequence.codePoint;
    if (cp < 0xA0) return Parse::kDone;  // C1 controls
    // A glyph of a control byte typed as a character is that character, not a Ctrl key.
    if (auto byte = Cp437FromUnicode(cp)) Key(keys::KeyWord(0, *byte));
    return Parse::kDone;
}

}  // namespace platform::host
