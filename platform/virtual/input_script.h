// The test machine's input: a script of keys, mouse events, clock ticks and actions, one event
// delivered each time the program waits for input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>

#include "platform/backend.h"
#include "platform/virtual/virtual_clock.h"

namespace platform::virtual_pc {

class VirtualMachine;

// Thrown out of the program when it waits for input and the script has nothing more.
struct ScriptExhausted {};

// Mouse events reach a driver that is installed only; a key that comes with an event goes into
// the BIOS ring after it.
class InputScript : public InputSource {
  public:
    // The machine is what an action is given; the clock is what the ticks move on.
    InputScript(VirtualMachine& machine, VirtualClock& clock) : machine_(machine), clock_(clock) {}

    void Key(std::uint16_t keyWord);
    void Type(std::string_view cp437);               // one key per character
    void MouseAt(std::uint16_t x, std::uint16_t y);  // the pointer as the next poll reads it
    // Presses on the top-left cell, on the title line, where no menu has an item.
    void MousePress(int presses);
    // A press on a screen cell (1-based), as a terminal reports it; the pointer stays.
    void MousePressOnCell(int column, int row);
    void MouseWheel(int notches);  // positive downwards
    void KeyAndMouseAt(std::uint16_t keyWord, std::uint16_t x, std::uint16_t y);
    // The clock moves on (not backwards); no key.
    void Tick(int seconds) { TickHundredths(seconds * 100); }
    void TickHundredths(int hundredths);
    // Runs at that wait without taking its place; the next event follows at once.
    void At(std::function<void(VirtualMachine&)> action);
    std::size_t PendingEvents() const { return script_.size(); }

    // Throws ScriptExhausted when no event is left.
    void AwaitInput(Pc& pc, MouseDriver& mouse) override;

    std::size_t waits = 0;

  private:
    struct Event {
        enum class Kind {
            Key,
            MouseAt,
            MousePress,
            MousePressOnCell,
            MouseWheel,
            Tick,
            Action
        } kind;
        std::uint16_t key = 0;
        bool withKey = false;
        int a = 0, b = 0;
        std::function<void(VirtualMachine&)> action;
    };
    VirtualMachine& machine_;
    VirtualClock& clock_;
    std::deque<Event> script_;
};

}  // namespace platform::virtual_pc
