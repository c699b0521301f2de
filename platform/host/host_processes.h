// Child programs on the host.
#pragma once

#include "platform/backend.h"

namespace platform::host {

class Terminal;

class HostProcesses : public DosProcesses {
public:
    explicit HostProcesses(Terminal& terminal) : terminal_(terminal) {}
    void HandOverTerminal() override;
    void TakeBackTerminal() override;
    std::uint16_t Execute(std::string_view path, std::string_view commandTail) override;
    std::uint16_t TakeChildExitCode() override;

private:
    Terminal& terminal_;
    std::uint16_t exitCode_ = 0;
};

}  // namespace platform::host
