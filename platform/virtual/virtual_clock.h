// The test machine's clock: it stands still where the test set it and moves on only with the
// script's ticks.
#pragma once

#include "platform/backend.h"

namespace platform::virtual_pc {

class VirtualClock : public SystemClock {
  public:
    DosDateTime Now() override;

    DosDateTime now{1997, 3, 5, 3, 9, 4, 7, 0};
};

}  // namespace platform::virtual_pc
