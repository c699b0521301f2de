// The controlling terminal as the PC's screen, keyboard and mouse.
#pragma once

#include "platform/backend.h"

namespace platform::host {

class Terminal : public Display, public InputSource {
public:
    Terminal();
    ~Terminal() override;

    // What the terminal offers, for the machine's configuration: no controlling terminal
    // gives a monochrome display.
    PcConfig Probe();
    bool HasMouse() const { return false; }

    void Present(const Pc& pc) override;
    void ShowDosScreen() override;
    void AwaitInput(Pc& pc, MouseDriver& mouse) override;

    // Around a child program, and at the end of the program.
    void HandOver();
    void TakeBack();
    void Restore();

private:
    int fd_ = -1;
};

}  // namespace platform::host
