/*
 * Queues scripted input events and plays them back, one for each wait of the program. The set-up
 * calls append to script_, and AwaitInput takes from its front, changing the mouse driver, the
 * clock or the BIOS key ring. The meaning of an event's a and b depends on its kind: a position, a
 * cell, or a count in a alone.
 */
#include "platform/virtual/input_script.h"

#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/pc.h"

namespace platform::virtual_pc {

void InputScript::Key(std::uint16_t keyWord) {
    script_.push_back({Event::Kind::Key, keyWord, true, 0, 0, {}});
}

void InputScript::Type(std::string_view cp437) {
    for (char c : cp437) Key(keys::CharacterKey(static_cast<std::uint8_t>(c)));
}

void InputScript::MouseAt(std::uint16_t x, std::uint16_t y) {
    script_.push_back({Event::Kind::MouseAt, 0, false, x, y, {}});
}

void InputScript::KeyAndMouseAt(std::uint16_t keyWord, std::uint16_t x, std::uint16_t y) {
    // Queued as a MouseAt event that also carries a key, so one wait delivers both.
    script_.push_back({Event::Kind::MouseAt, keyWord, true, x, y, {}});
}

void InputScript::MousePress(int presses) {
    script_.push_back({Event::Kind::MousePress, 0, false, presses, 0, {}});
}

void InputScript::MousePressOnCell(int column, int row) {
    script_.push_back({Event::Kind::MousePressOnCell, 0, false, column, row, {}});
}

void InputScript::MouseWheel(int notches) {
    script_.push_back({Event::Kind::MouseWheel, 0, false, notches, 0, {}});
}

void InputScript::TickHundredths(int hundredths) {
    script_.push_back({Event::Kind::Tick, 0, false, hundredths, 0, {}});
}

void InputScript::At(std::function<void(VirtualMachine&)> action) {
    script_.push_back({Event::Kind::Action, 0, false, 0, 0, std::move(action)});
}

void InputScript::AwaitInput(Pc& pc, MouseDriver& mouse) {
    ++waits;
    // Actions at the front run first and use up no event; each is popped before it runs, so
    // whatever it appends lands at the end of the script.
    while (!script_.empty() && script_.front().kind == Event::Kind::Action) {
        Event e = std::move(script_.front());
        script_.pop_front();
        e.action(machine_);
    }
    // Reached also when the script ended in actions: they have run by now.
    if (script_.empty()) throw ScriptExhausted{};
    Event e = std::move(script_.front());
    script_.pop_front();
    switch (e.kind) {
        case Event::Kind::Key:
            break;
        case Event::Kind::MouseAt:
            mouse.SetPosition(static_cast<std::uint16_t>(e.a), static_cast<std::uint16_t>(e.b));
            break;
        case Event::Kind::MousePress:
            if (mouse.Installed())
                for (int i = 0; i < e.a; ++i) mouse.PressLeftOnCell(1, 1);
            break;
        case Event::Kind::MousePressOnCell:
            if (mouse.Installed()) mouse.PressLeftOnCell(e.a, e.b);
            break;
        case Event::Kind::MouseWheel:
            if (mouse.Installed()) mouse.TurnWheel(e.a);
            break;
        case Event::Kind::Tick:
            // The count must not be negative, since the cast would turn -1 into 4294967295.
            clock_.now.Advance(static_cast<std::uint32_t>(e.a));
            break;
        case Event::Kind::Action:
            break;
    }
    if (e.withKey) pc.StoreKey(e.key);
}

}  // namespace platform::virtual_pc
