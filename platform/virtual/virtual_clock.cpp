/*
 * Answers with the stored time, which reading does not advance.
 */
#include "platform/virtual/virtual_clock.h"

namespace platform::virtual_pc {

DosDateTime VirtualClock::Now() {
    return now;
}

}  // namespace platform::virtual_pc
