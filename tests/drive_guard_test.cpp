// Changing directory with the I/O result reported instead of stopping the program.
#include "launch/drive_guard.h"

#include "platform/dos.h"
#include "support/machine_test.h"

namespace {

using platform::DriveKind;

TEST_F(MachineTest, ChangeDirCheckedReportsTheIoResult) {
    vm.AddDirectory("C:\\DOS");
    vm.AddDrive('A', DriveKind::kDiskette).ready = false;
    vm.SetCurrentDirectory("C:\\DOS");
    Start();
    struct Case {
        std::string_view dir;
        bool changed;
        std::uint16_t code;
        std::string_view currentAfter;
    };
    const Case cases[] = {
        {"", true, 0, "C:\\DOS"},  // nothing changes
        {"A:", true, 0, "A:\\"},   // only the drive is selected; its medium is not read
        {"C:\\", true, 0, "C:\\"},
        {"Q:\\X", false, 15, "C:\\"},  // no such drive
        {"C:\\NOWHERE", false, 3, "C:\\"},
        {"A:\\", false, 152, "A:\\"},  // the drive is switched, the directory is not reached
    };
    for (const Case& c : cases) {
        std::uint16_t code = 99;
        EXPECT_EQ(ChangeDirChecked(platform::DosPath(c.dir), code), c.changed) << c.dir;
        EXPECT_EQ(code, c.code) << c.dir;
        EXPECT_EQ(vm.CurrentDirectory(), c.currentAfter) << c.dir;
        EXPECT_EQ(dos::IoResult(), 0) << "reading the result clears it";
    }
}

}  // namespace
