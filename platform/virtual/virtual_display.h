// The test machine's screen: video memory stays where the program wrote it, for the test to read
// back; what the program asks of a real screen is counted and logged.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"

namespace platform::virtual_pc {

class VirtualDisplay : public Display {
  public:
    void Present(const Pc& pc) override;
    void ShowDosScreen() override;

    int presents = 0;
    // What happened to the terminal, in order: "dos-screen" here, "hand-over" and "take-back"
    // from the child programs.
    std::vector<std::string> terminalLog;
};

}  // namespace platform::virtual_pc
