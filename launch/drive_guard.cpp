#include "launch/drive_guard.h"

#include "platform/dos.h"
#include "toolkit/message_boxes.h"
#include "toolkit/shared_state.h"

bool ChangeDirChecked(const platform::DosPath& dir, std::uint16_t& code) {
    dos::ChDir(dir.View());
    code = dos::IoResult();
    return code == 0;
}

// The notice names the drive whatever went wrong: HomeDir was reachable when the cycle began,
// so a failure here is taken for a drive that went away.
void ReturnHome() {
    dos::ChDir(HomeDir.View());
    if (dos::IoResult() == 0) return;
    CountedText<79> notice("Laufwerk ");
    notice.Append(HomeDir.At(1)).Append(" nicht bereit!");
    AbortBox(notice, CountedText<79>(), true);
}
