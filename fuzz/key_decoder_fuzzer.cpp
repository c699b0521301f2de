// Terminal bytes into key words and mouse reports. Invariants: how the bytes are split into
// reads changes nothing; every byte yields at most one event; a mouse report stays in range;
// after the Esc timeout nothing waits and the next key typed comes through as itself.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/host/key_decoder.h"
#include "platform/keys.h"

namespace {

using platform::host::HighBytesForCodeset;
using platform::host::InputEvent;
using platform::host::kEscTimeout;
using platform::host::KeyDecoder;
using platform::host::MouseReport;

bool SameEvents(const std::vector<InputEvent>& a, const std::vector<InputEvent>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const InputEvent& x = a[i];
        const InputEvent& y = b[i];
        if (x.kind != y.kind) return false;
        if (x.kind == InputEvent::Kind::kKey && x.keyWord != y.keyWord) return false;
        if (x.kind == InputEvent::Kind::kMouse &&
            (x.mouse.action != y.mouse.action || x.mouse.button != y.mouse.button ||
             x.mouse.wheel != y.mouse.wheel || x.mouse.column != y.mouse.column ||
             x.mouse.row != y.mouse.row))
            return false;
    }
    return true;
}

void CheckEvent(const InputEvent& event) {
    if (event.kind == InputEvent::Kind::kKey) {
        FUZZ_CHECK(event.keyWord != 0);  // 0000h is Ctrl-Break, which no terminal byte is
        return;
    }
    const MouseReport& m = event.mouse;
    FUZZ_CHECK(m.column >= 1 && m.row >= 1);
    // A motion's button is not read; a press names one of three, a release perhaps none.
    if (m.action == MouseReport::Action::kPress) FUZZ_CHECK(m.button >= 0 && m.button <= 2);
    if (m.action == MouseReport::Action::kRelease) FUZZ_CHECK(m.button >= -1 && m.button <= 2);
    FUZZ_CHECK((m.wheel != 0) == (m.action == MouseReport::Action::kWheel));
    FUZZ_CHECK(m.wheel >= -1 && m.wheel <= 1);
}

void CheckDecoder(std::string_view bytes,
                  const std::optional<std::array<std::uint8_t, 128>>& highBytes) {
    // All at once, and in pieces at the same moment.
    KeyDecoder whole(highBytes);
    whole.Feed(bytes, 0);
    KeyDecoder pieces(highBytes);
    fuzz::Shuffler shuffler(bytes);
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t length = 1 + shuffler.Below(std::min<std::size_t>(bytes.size() - at, 8));
        pieces.Feed(bytes.substr(at, length), 0);
        at += length;
    }
    FUZZ_CHECK(SameEvents(whole.Events(), pieces.Events()));
    FUZZ_CHECK(whole.Deadline().has_value() == pieces.Deadline().has_value());
    FUZZ_CHECK(!whole.Deadline() || *whole.Deadline() == kEscTimeout);

    whole.Expire(kEscTimeout);
    pieces.Expire(kEscTimeout);
    FUZZ_CHECK(SameEvents(whole.Events(), pieces.Events()));
    FUZZ_CHECK(!whole.Deadline().has_value());
    FUZZ_CHECK(whole.Events().size() <= bytes.size());
    for (const InputEvent& event : whole.Events()) CheckEvent(event);

    // Whatever came before, a key typed after the pause is that key and nothing else.
    whole.Events().clear();
    whole.Feed("q", 2 * kEscTimeout);
    FUZZ_CHECK(whole.Events().size() == 1);
    FUZZ_CHECK(whole.Events()[0].kind == InputEvent::Kind::kKey);
    FUZZ_CHECK(whole.Events()[0].keyWord == keys::CharacterKey('q'));
    FUZZ_CHECK(!whole.Deadline().has_value());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto kLatin1 = HighBytesForCodeset("ISO-8859-1");
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckDecoder(bytes, std::nullopt);  // a UTF-8 locale
    CheckDecoder(bytes, kLatin1);
    return 0;
}
