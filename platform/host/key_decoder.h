// Bytes from the terminal into PC key words and mouse reports. The escape sequences of xterm
// and its kin, tmux and screen, rxvt and the Linux console are read through tables; UTF-8
// (or the locale's single-byte charset) becomes code page 437; a lone Esc is told from the
// start of a sequence by a timeout on a clock the caller supplies. Anything unknown or broken
// is dropped whole, so it never turns into stray keys.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// Milliseconds on a steady clock.
using Millis = std::int64_t;

// How long an Esc waits for the rest of a sequence.
inline constexpr Millis kEscTimeout = 40;

struct MouseReport {
    enum class Action : std::uint8_t { kPress, kRelease, kMotion, kWheel };
    Action action = Action::kMotion;
    // 0 left, 1 middle, 2 right; for a release from a terminal that does not say which, -1.
    int button = 0;
    int wheel = 0;   // notches, positive downwards
    int column = 1;  // 1-based terminal cell
    int row = 1;
};

struct InputEvent {
    enum class Kind : std::uint8_t { kKey, kMouse };
    Kind kind = Kind::kKey;
    std::uint16_t keyWord = 0;
    MouseReport mouse;
};

// For a locale that is not UTF-8, the code page 437 byte of each byte 80h-FFh of its charset
// (0: none); none for UTF-8.
std::optional<std::array<std::uint8_t, 128>> HighBytesForCodeset(std::string_view codeset);

class KeyDecoder {
  public:
    // highBytes as HighBytesForCodeset gives them.
    explicit KeyDecoder(std::optional<std::array<std::uint8_t, 128>> highBytes = std::nullopt);

    // Bytes that arrived at now.
    void Feed(std::string_view bytes, Millis now);
    // Finishes what has waited out the Esc timeout by now; the next byte starts afresh.
    void Expire(Millis now);
    // When Expire has something to finish; none while nothing waits.
    std::optional<Millis> Deadline() const;

    // Decoded so far, oldest first; the caller takes them and clears.
    std::vector<InputEvent>& Events() { return events_; }

  private:
    enum class Parse : std::uint8_t { kDone, kIncomplete };
    Parse ParseOne(std::size_t& used);
    Parse ParseEscape(std::size_t& used);
    Parse ParseCsi(std::size_t& used);
    Parse ParseUtf8(std::size_t& used);
    void Drain();
    void Key(std::uint16_t keyWord);
    void Mouse(const MouseReport& report);

    std::optional<std::array<std::uint8_t, 128>> highBytes_;
    std::string pending_;
    // Past an overlong sequence: its remaining bytes are dropped up to its final byte.
    bool skippingSequence_ = false;
    Millis lastByte_ = 0;
    std::vector<InputEvent> events_;
};

}  // namespace platform::host
