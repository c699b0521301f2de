// The text-screen library on the emulated PC: windows, cursor, output with wrap and scroll.
#include "platform/text_screen.h"

#include "support/machine_test.h"

namespace {

class TextScreenTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        Start();
    }
};

TEST_F(TextScreenTest, WritingTheBottomRightCellOfAWindowScrollsIt) {
    crt::Window(11, 5, 20, 6);
    crt::SetTextAttr(0x1E);
    crt::Write("0123456789abcdefghij");
    // The last character landed in the bottom-right cell, then the window scrolled up a row.
    EXPECT_EQ(Row(5, 11, 20), "abcdefghij");
    EXPECT_EQ(Row(6, 11, 20), "          ");
    EXPECT_EQ(Attr(11, 6), 0x1E);
    EXPECT_EQ(crt::WhereX(), 1);
    EXPECT_EQ(crt::WhereY(), 2);
    EXPECT_EQ(Row(5, 1, 10), "          ");  // nothing outside the window moved
}

}  // namespace
