// A test on the test machine: a fresh virtual PC and a freshly loaded program for each test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/mouse.h"
#include "platform/virtual/screen_text.h"
#include "platform/virtual/virtual_machine.h"
#include "support/program_state.h"

// A press of the left button where the pointer is, as a host that reports presses at the
// pointer would give it.
inline void PressLeftAtThePointer(platform::MouseDriver& mouse) {
    mouse.PressLeftAt(mouse.X(), mouse.Y());
}

// A virtual PC of its own with the program freshly loaded: for each case of a table, so that no
// case sees what the one before it left.
class FreshMachine : public platform::virtual_pc::VirtualMachine {
  public:
    FreshMachine() { ResetProgramState(); }
};

class MachineTest : public ::testing::Test {
  protected:
    void SetUp() override { ResetProgramState(); }

    // Starts the machine after the test has set it up (drives, config, command tail).
    void Start() { vm.Start(); }
    const platform::virtual_pc::VideoMemory& Video() { return vm.pc().video; }
    std::string Row(int row, int from = 1, int to = 80) {
        return platform::virtual_pc::RowText(Video(), row, from, to);
    }
    std::uint8_t Char(int column, int row) {
        return platform::virtual_pc::CharAt(Video(), column, row);
    }
    std::uint8_t Attr(int column, int row) {
        return platform::virtual_pc::AttrAt(Video(), column, row);
    }
    std::string Screen() { return platform::virtual_pc::Dump(Video()); }

    platform::virtual_pc::VirtualMachine vm;
};
