// The tour driver against a small program of its own that waits as the program under test does:
// one event a wait, in order; presses on their cells; the wheel; the standing clock; the end
// with its exit code, directory and keyboard ring.
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "platform/virtual/screen_text.h"
#include "tour.h"

namespace {

using platform::virtual_pc::AttrAt;
using platform::virtual_pc::CharAt;
using platform::virtual_pc::RowBytes;

TEST(TourDriver, DeliversOneEventAWaitAndRecordsTheScreenBeforeIt) {
    tour::Tour t("driver");
    t.program = tour::FixturePath("KEYECHO.COM");
    t.Directory("C:\\WORK");
    t.startDirectory = "C:\\WORK";
    t.Key(keys::CharacterKey('a'));
    t.PressOnCell(5, 10);
    t.Key(keys::CharacterKey('b'));
    t.Wheel(2);
    t.Key(keys::kEsc);

    std::string error;
    tour::Outcome out = t.InDosbox(error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(out.waits.size(), 5U);
    // The clock of the script stands still: 10:30 as raw bytes on row 1.
    for (const auto& s : out.waits) {
        EXPECT_EQ(RowBytes(s.video, 1, 1, 2), "\x0A\x1E");
        EXPECT_EQ(AttrAt(s.video, 1, 1), 0x1E);
    }
    EXPECT_EQ(RowBytes(out.waits[0].video, 2, 1, 2), "  ");
    EXPECT_EQ(RowBytes(out.waits[1].video, 2, 1, 2), "a ");
    EXPECT_EQ(AttrAt(out.waits[1].video, 1, 2), 0x1F);
    EXPECT_EQ(CharAt(out.waits[1].video, 5, 10), ' ');
    EXPECT_EQ(CharAt(out.waits[2].video, 5, 10), '*');
    EXPECT_EQ(RowBytes(out.waits[3].video, 2, 1, 2), "ab");
    EXPECT_EQ(RowBytes(out.waits[3].video, 3, 1, 2), "  ");
    // Two notches towards the user: the pointer from row 13 (y 96) down four rows.
    EXPECT_EQ(RowBytes(out.waits[4].video, 3, 1, 2), "2Q");
    EXPECT_FALSE(out.scriptUsedUp);
    EXPECT_EQ(out.exitCode, 21);
    EXPECT_EQ(out.currentDir, "C:\\WORK");
    EXPECT_EQ(out.keysLeft, "OK");
    EXPECT_EQ(RowBytes(out.last.video, 2, 1, 2), "ab");
    EXPECT_TRUE(out.executions.empty());
}

TEST(TourDriver, EndsAProgramThatWaitsPastTheScript) {
    tour::Tour t("driver-used-up");
    t.program = tour::FixturePath("KEYECHO.COM");
    t.Type("xy");

    std::string error;
    tour::Outcome out = t.InDosbox(error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(out.waits.size(), 3U);
    EXPECT_TRUE(out.scriptUsedUp);
    EXPECT_FALSE(out.exitCode.has_value());
    EXPECT_EQ(RowBytes(out.last.video, 2, 1, 2), "xy");
}

}  // namespace
