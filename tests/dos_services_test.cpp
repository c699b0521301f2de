// The DOS services as the program sees them, over the test machine's in-memory drives.
#include "platform/dos.h"
#include "platform/dos_path.h"
#include "platform/text_screen.h"
#include "support/machine_test.h"

namespace {

using platform::DriveKind;
namespace attr = platform::attr;

// Fixture with a small set of drives whose entries differ in attributes, so that searches,
// directory changes and drive probes have both hits and misses. A test that adds or changes drives
// calls Start again before it uses the services.
class DosServicesTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        vm.AddFile("C:\\COMMAND.COM");
        vm.AddDirectory("C:\\DOS");
        vm.AddFile("C:\\DOS\\FORMAT.COM");
        vm.AddFile("C:\\DOS\\README", attr::kArchive | attr::kReadOnly);
        vm.AddFile("C:\\DOS\\SECRET.SYS", attr::kHidden | attr::kSystem);
        vm.AddDirectory("C:\\DOS\\SUB", attr::kDirectory | attr::kArchive);
        // The drive exists but cannot be read: selecting it works, while reaching a directory or
        // searching on it gives 152.
        vm.AddDrive('A', DriveKind::kDiskette).ready = false;
        vm.AddDrive('D', DriveKind::kCdRom);
        vm.AddDrive('E', DriveKind::kNetwork);
        vm.SetCurrentDirectory("C:\\DOS");
        Start();
    }

    // Collects matches as "NAME/attributes" with the attributes in decimal, so README with archive
    // and read-only (0x21) gives "README/33". The default 0x31 asks for read-only, directory and
    // archive entries and leaves out hidden (0x02) and system (0x04). The loop ends on the first
    // nonzero DosError, and that code can still be read afterwards, which the callers use to tell
    // why a search ended.
    std::vector<std::string> Find(std::string_view mask, std::uint8_t attributes = 0x31) {
        std::vector<std::string> names;
        dos::SearchRec rec;
        dos::FindFirst(mask, attributes, rec);
        while (dos::DosError() == 0) {
            names.push_back(std::string(rec.name.View()) + "/" + std::to_string(rec.attr));
            dos::FindNext(rec);
        }
        return names;
    }
    // Drive number 0 means the current drive, so the result also shows which drive is selected.
    std::string Dir() {
        dos::DosPath dir;
        dos::GetDir(0, dir);
        return std::string(dir.View());
    }
};

TEST_F(DosServicesTest, ChangeDirectoryReportsItsIoResult) {
    struct Case {
        std::string path;
        std::uint16_t result;
        std::string dirAfter;
    };
    // The rows run in order on one machine, each starting from the directory the row before left;
    // moving a row changes what the later ones expect. Each drive keeps its own directory: the
    // last row starts on D:, fails, and yet ends in C:\DOS, the directory C: was given two rows
    // earlier.
    const Case cases[] = {
        {"", 0, "C:\\DOS"},
        {"SUB", 0, "C:\\DOS\\SUB"},
        {"..", 0, "C:\\DOS"},
        {"c:/dos/sub", 0, "C:\\DOS\\SUB"},
        {"\\", 0, "C:\\"},
        {"NOWHERE", 3, "C:\\"},
        {"COMMAND.COM", 3, "C:\\"},
        {"Q:\\X", 15, "C:\\"},
        {"A:", 0, "A:\\"},  // a drive alone is selected without reading it
        {"A:\\X", 152, "A:\\"},
        {"C:\\DOS", 0, "C:\\DOS"},
        {"D:\\", 0, "D:\\"},
        // Too long for a DOS path; the drive named has become current all the same.
        {"C:" + std::string(70, 'X'), 3, "C:\\DOS"},
    };
    for (const Case& c : cases) {
        dos::ChDir(c.path);
        EXPECT_EQ(dos::IoResult(), c.result) << c.path;
        EXPECT_EQ(dos::IoResult(), 0) << "reading clears it";
        EXPECT_EQ(Dir(), c.dirAfter) << c.path;
    }
}

TEST_F(DosServicesTest, FindReportsDotEntriesFilesAndDirectoriesInDosOrder) {
    EXPECT_EQ(Find("*.*"),
              (std::vector<std::string>{"./16", "../16", "FORMAT.COM/32", "README/33", "SUB/48"}));
    // 0x37 is the default 0x31 plus hidden and system, which adds SECRET.SYS as the sixth entry.
    EXPECT_EQ(Find("*.*", 0x37).size(), 6u);  // hidden and system files need their bits
    EXPECT_EQ(Find("FOR*.*"), (std::vector<std::string>{"FORMAT.COM/32"}));
    EXPECT_EQ(Find("*.COM"), (std::vector<std::string>{"FORMAT.COM/32"}));
    // "?" matches the blank padding too, so six of them find names of up to six characters.
    EXPECT_EQ(Find("??????"), (std::vector<std::string>{"./16", "../16", "README/33", "SUB/48"}));
    EXPECT_EQ(Find("?????"), (std::vector<std::string>{"./16", "../16", "SUB/48"}));
    EXPECT_EQ(Find("R*"), (std::vector<std::string>{"README/33"}));
    EXPECT_EQ(Find("\\*.*"),
              (std::vector<std::string>{"COMMAND.COM/32", "DOS/16"}));  // a root has no ".."
    EXPECT_TRUE(Find("X*.*").empty());
    // 18 is how a search ends when nothing more matches; a missing directory gives 3 and an
    // unreadable drive 152.
    EXPECT_EQ(dos::DosError(), 18);
    Find("NOWHERE\\*.*");
    EXPECT_EQ(dos::DosError(), 3);
    Find("A:*.*");
    EXPECT_EQ(dos::DosError(), 152);
}

TEST_F(DosServicesTest, SplitExpandAndSearch) {
    dos::DosPath dir;
    CountedText<8> name;
    CountedText<4> ext;
    struct Case {
        std::string path, dir, name, ext;
    };
    // The name ends at the first dot after the directory, so "X.Y.Z" splits into "X" and ".Y.Z".
    // Without a trailing backslash the last part counts as a name, even if it is a directory such
    // as C:\DOS. Parts longer than 8 and 4 characters, dot included, are cut.
    for (const Case& c :
         {Case{"C:\\DOS", "C:\\", "DOS", ""}, Case{"C:\\DOS\\*.EXE", "C:\\DOS\\", "*", ".EXE"},
          Case{"*", "", "*", ""}, Case{"A:X.Y.Z", "A:", "X", ".Y.Z"},
          Case{"/usr/share/*.txt", "/usr/share/", "*", ".txt"},
          Case{"VERYLONGNAME.TEXT", "", "VERYLONG", ".TEX"}}) {
        dos::FSplit(c.path, dir, name, ext);
        EXPECT_EQ(dir.View(), c.dir) << c.path;
        EXPECT_EQ(name.View(), c.name) << c.path;
        EXPECT_EQ(ext.View(), c.ext) << c.path;
    }
    // Relative paths start from the drive's current directory, here C:\DOS, and come back in upper
    // case. A ".." at the root stays there, so "..\..\x" gives C:\X.
    EXPECT_EQ(dos::FExpand("sub").View(), "C:\\DOS\\SUB");
    EXPECT_EQ(dos::FExpand("..").View(), "C:\\");
    EXPECT_EQ(dos::FExpand("..\\..\\x").View(), "C:\\X");
    EXPECT_EQ(dos::FExpand("d:readme").View(), "D:\\README");
    vm.environment["PATH"] = "D:\\;C:\\";
    EXPECT_EQ(dos::GetEnv("PATH").View(), "D:\\;C:\\");
    EXPECT_EQ(dos::GetEnv("NONE").View(), "");
    // The current directory is tried before the list and its hit comes back as the bare name,
    // although the list holds only C:\.
    EXPECT_EQ(dos::FSearch("FORMAT.COM", "C:\\").View(), "FORMAT.COM");
    EXPECT_EQ(dos::FSearch("COMMAND.COM", "D:\\;C:\\").View(), "C:\\COMMAND.COM");
    EXPECT_EQ(dos::FSearch("SUB", "C:\\DOS").View(), "");  // a directory is no file
    EXPECT_EQ(dos::FSearch("EDIT.COM", "C:\\;C:\\DOS").View(), "");
}

TEST_F(DosServicesTest, TheCommandTailIsSplitAtBlanksAndControls) {
    // Leading, trailing and doubled blanks yield no empty parameters, and the tab separates like a
    // blank.
    vm.commandTail = "  /DN\tsecond  third ";
    EXPECT_EQ(dos::ParamCount(), 3);
    EXPECT_EQ(dos::ParamStr(1).View(), "/DN");
    EXPECT_EQ(dos::ParamStr(2).View(), "second");
    EXPECT_EQ(dos::ParamStr(3).View(), "third");
    EXPECT_EQ(dos::ParamStr(4).View(), "");
}

TEST_F(DosServicesTest, DriveProbesAnswerFromTheDriveKinds) {
    vm.AddDrive('F', DriveKind::kRemovableDisk);
    Start();
    std::uint16_t attributes = 0;
    // Drives count from 1 for A:. The return value tells whether the drive answered at all, and
    // bit 0x0800 of the attributes tells local drives from redirected ones, so true alone does not
    // mean remote.
    EXPECT_TRUE(dos::IsDriveRemote(1, attributes));
    EXPECT_EQ(attributes & 0x0800, 0x0800);  // diskette: local, removable-media calls
    EXPECT_TRUE(dos::IsDriveRemote(3, attributes));
    EXPECT_EQ(attributes & 0x0800, 0x0800);
    EXPECT_TRUE(dos::IsDriveRemote(4, attributes));
    EXPECT_EQ(attributes & 0x0800, 0);  // CD-ROM: redirected
    EXPECT_TRUE(dos::IsDriveRemote(5, attributes));
    EXPECT_EQ(attributes & 0x0800, 0);
    EXPECT_TRUE(dos::IsDriveRemote(6, attributes));
    EXPECT_EQ(attributes & 0x0800, 0x0800);  // a removable disk answers as a hard disk does
    // B: and Z: do not exist here, so the probe fails.
    EXPECT_FALSE(dos::IsDriveRemote(2, attributes));
    EXPECT_FALSE(dos::IsDriveRemote(26, attributes));
    // The count starts at 9 so that the check must overwrite it. The first CD-ROM drive counts
    // from 0 for A:, so D: is 3 here but 4 in the probes above.
    std::uint16_t count = 9, first = 0;
    EXPECT_TRUE(dos::CdRomInstallationCheck(count, first));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(first, 3);
}

TEST_F(DosServicesTest, TheEquipmentWordCountsDisketteDrives) {
    vm.SetDisketteDrives(2);
    Start();
    // Bits 6 and 7 hold the number of diskette drives less one, so two drives are stored as 1.
    EXPECT_EQ(((dos::EquipmentList() >> 6) & 3) + 1, 2);
}

TEST_F(DosServicesTest, ChildrenStartFailAndEndAsTheTestSays) {
    vm.AddFile("C:\\DOS\\GOOD.EXE");
    // The first number is the error that keeps the program from starting, 0 for none; the second
    // is the exit code of one that runs. A plain file such as GOOD.EXE starts and ends with 0.
    vm.AddProgram("C:\\DOS\\BAD.EXE", {0, 0x0201, nullptr});
    vm.AddProgram("C:\\DOS\\BIG.EXE", {8, 0, nullptr});
    dos::Exec("C:\\DOS\\GOOD.EXE", "/X");
    EXPECT_EQ(dos::DosError(), 0);
    EXPECT_EQ(dos::DosExitCode(), 0);
    dos::Exec("C:\\DOS\\BAD.EXE", "");
    EXPECT_EQ(dos::DosExitCode(), 0x0201);
    EXPECT_EQ(dos::DosExitCode(), 0);  // reading clears it
    dos::Exec("C:\\DOS\\BIG.EXE", "");
    EXPECT_EQ(dos::DosError(), 8);
    dos::Exec("C:\\DOS\\NONE.EXE", "");
    EXPECT_EQ(dos::DosError(), 2);
    // Attempts that fail to start are recorded too, even the one for the missing NONE.EXE.
    ASSERT_EQ(vm.executions.size(), 4u);
    EXPECT_EQ(vm.executions[0].commandTail, "/X");
    // The calls work in pairs, the first handing over and the second taking back. The log holds
    // just these two entries, so Exec does not swap by itself.
    dos::SwapVectors();
    dos::SwapVectors();
    EXPECT_EQ(vm.terminalLog, (std::vector<std::string>{"hand-over", "take-back"}));
}

TEST_F(DosServicesTest, TheClockIsTheTestsAndMovesOnWithTicks) {
    vm.Tick(53 + 3600 * 15);  // 9:04:07 + 15 h 53 s = 0:05:00 the next day
    vm.Run([] { crt::KeyPressed(); });
    std::uint16_t year;
    std::uint8_t month, day, dayOfWeek, hour, minute, second, hundredths;
    dos::GetDate(year, month, day, dayOfWeek);
    dos::GetTime(hour, minute, second, hundredths);
    EXPECT_EQ(year, 1997);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(day, 6);
    EXPECT_EQ(hour, 0);
    EXPECT_EQ(minute, 5);
    EXPECT_EQ(second, 0);
}

TEST(DosMasks, MasksMatchAsOnDos) {
    struct Case {
        std::string_view name, mask;
        bool matches;
    };
    for (Case c :
         {Case{"README", "*.*", true}, Case{"README.TXT", "*.*", true},
          Case{"README.TXT", "*", false}, Case{"README", "*", true},
          Case{"FORMAT.COM", "FOR*.*", true}, Case{"FOO.COM", "FOR*.*", false},
          Case{"A.B", "?.?", true}, Case{"AB.B", "?.?", false}, Case{"A", "A?????.???", true},
          Case{"README.TXT", "readme.txt", true}, Case{"X.TXT", "*.T*", true},
          Case{"..", "*.*", true}, Case{".", "*.*", true}, Case{"..", "FOR*.*", false},
          Case{"DOS.EXE", "DOS.*", true}, Case{"DOSX", "DOS.*", false}})
        EXPECT_EQ(platform::MatchesMask(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

}  // namespace
