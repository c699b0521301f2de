// The line editor on the test machine, driven by random keys in a window placed at random.
// The input: window left, width, top, cursor column and row, maximum length, flags, the length
// of the initial text and its bytes, then one key (or click) per byte. Invariants at every wait:
// nothing outside the field changes, the field keeps its colour, the cursor stands in it; at
// the end: the text never outgrew its limit, a required text is there, a cancel with restore
// gives the initial text back, and what was accepted is what the field showed.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "platform/virtual/virtual_machine.h"
#include "support/program_state.h"
#include "toolkit/line_editor.h"
#include "toolkit/shared_state.h"
#include "toolkit/window_drawing.h"
#include "toolkit/window_slots.h"

namespace {

using platform::virtual_pc::VirtualMachine;

constexpr std::uint8_t kWindow = window::kPrompt;  // the line editor's window at the prompt
constexpr std::size_t kCellBytes = 2;
constexpr int kColumns = 80;

// Keys for the input bytes below 20h; the bytes from 20h on are typed as characters.
constexpr std::array<std::uint16_t, 16> kEditKeys = {
    keys::kHome, keys::kEnd,       keys::kLeft, keys::kRight,
    keys::kDel,  keys::kIns,       keys::kUp,   keys::kDown,
    keys::kTab,  keys::kBackspace, keys::kF1,   keys::kPgUp,
    keys::kEsc,  keys::kBackspace, keys::kLeft, keys::KeyWord(0x1E, 0x01),  // Ctrl-A
};
constexpr std::uint8_t kEnterByte = 0x10;  // one byte of the 32 is Enter, one a click
constexpr std::uint8_t kClickByte = 0x11;

struct Field {
    int left, right, row;  // screen coordinates
    int visible;           // characters of text it shows
};

class Run {
  public:
    explicit Run(std::string_view input) : input_(input) {}

    void Go() {
        if (input_.size() < 7) return;
        ResetProgramState();
        vm_.Start();
        PlaceWindow();
        for (std::size_t i = 0; i < vm_.pc().video.size(); ++i)
            vm_.pc().video[i] = static_cast<std::uint8_t>(i * 37 + i / 160);
        ResetSlot(kWindow);
        WindowSlot& w = WindowTable[kWindow];
        PlaceSlot(w, static_cast<std::uint8_t>(left_), static_cast<std::uint8_t>(top_),
                  static_cast<std::uint8_t>(right_), static_cast<std::uint8_t>(bottom_));
        OpenWindow(kWindow);
        crt::GotoXY(x_, row_);
        FUZZ_CHECK(crt::WhereX() == x_ && crt::WhereY() == row_);
        before_ = vm_.pc().video;
        fieldAttr_ = static_cast<std::uint8_t>(EditFieldBackground << 4 | FieldForeground);

        for (std::size_t i = 7 + initial_.size(); i < input_.size(); ++i) {
            vm_.At([this](VirtualMachine&) { CheckWait(); });
            auto b = static_cast<std::uint8_t>(input_[i]);
            if (b == kClickByte) {
                vm_.MousePress();
            } else if (b == kEnterByte) {
                vm_.Key(keys::kEnter);
            } else if (b < 0x20) {
                vm_.Key(kEditKeys[b % kEditKeys.size()]);
            } else {
                typed_.push_back(static_cast<char>(b));
                vm_.Key(keys::CharacterKey(b));
            }
        }
        platform::DosFilePath result;
        bool ended = false;
        vm_.Run([&] {
            result = EditLine(platform::DosFilePath(initial_),
                              {.restoreOnCancel = restore_,
                               .requireText = requireText_,
                               .upCancels = upCancels_,
                               .downAccepts = downAccepts_},
                              maxLength_, kWindow);
            ended = true;
        });
        CheckOutside();
        if (ended) CheckEnd(std::string(result.View()));
    }

  private:
    void PlaceWindow() {
        auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(input_[i]); };
        left_ = 1 + at(0) % 70;
        right_ = std::min(kColumns, left_ + 3 + at(1) % 77);
        top_ = 1 + at(2) % 22;
        bottom_ = top_ + 2;
        // The field must start inside the window, left of its last column.
        x_ = 1 + at(3) % (right_ - left_ - 1);
        row_ = 1 + (at(3) / 80) % (bottom_ - top_ + 1);
        maxLength_ = static_cast<std::uint8_t>(at(4) % 81);
        restore_ = at(5) & 1;
        requireText_ = at(5) & 2;
        upCancels_ = at(5) & 4;
        downAccepts_ = at(5) & 8;
        std::size_t length = std::min<std::size_t>(at(6) % 68, input_.size() - 7);
        for (std::size_t i = 0; i < length; ++i) {
            // The program's texts hold no control characters.
            auto c = at(7 + i);
            initial_.push_back(static_cast<char>(c < 0x20 ? c + 0x20 : c));
        }
        const int width = right_ - left_;
        field_.left = left_ + x_;
        field_.right = std::min(field_.left + maxLength_ + 1, right_ - 1);
        field_.row = top_ + row_ - 1;
        field_.visible = std::max(width >= x_ + maxLength_ + 2 ? maxLength_ : width - x_ - 2, 0);
    }

    static std::size_t Offset(int column, int row) {
        return (static_cast<std::size_t>(row - 1) * kColumns + column - 1) * kCellBytes;
    }
    static std::uint8_t Cell(const std::array<std::uint8_t, platform::kVideoBytes>& video,
                             int column, int row, int part) {
        return video[Offset(column, row) + static_cast<std::size_t>(part)];
    }
    // One comparison of the whole screen with the field's cells taken from before: the checks
    // must not cost more than the editor they check.
    void CheckOutside() {
        auto video = vm_.pc().video;
        for (int column = field_.left; column <= field_.right; ++column)
            for (std::size_t part = 0; part < kCellBytes; ++part)
                video[Offset(column, field_.row) + part] =
                    before_[Offset(column, field_.row) + part];
        FUZZ_CHECK(std::memcmp(video.data(), before_.data(), video.size()) == 0);
    }

    void CheckWait() {
        CheckOutside();
        const auto& video = vm_.pc().video;
        for (int column = field_.left; column <= field_.right; ++column)
            FUZZ_CHECK(Cell(video, column, field_.row, 1) == fieldAttr_);
        auto screen = vm_.CurrentScreen();
        FUZZ_CHECK(!screen.cursorHidden);
        FUZZ_CHECK(screen.cursorRow == field_.row);
        FUZZ_CHECK(screen.cursorColumn >= field_.left && screen.cursorColumn <= field_.right);
        if (field_.visible > 0) FUZZ_CHECK(screen.cursorColumn > field_.left);
        std::uint8_t first = Cell(video, field_.left, field_.row, 0);
        // In a field of one cell the right marker shares it.
        if (field_.right > field_.left) FUZZ_CHECK(first == ' ' || first == kMoreLeftMark);
        lastShown_ = video;
        ++waits_;
    }

    void CheckEnd(const std::string& result) {
        CheckOutside();
        auto window = crt::GetWindow();
        FUZZ_CHECK(window.left == left_ && window.right == right_ && window.top == top_ &&
                   window.bottom == bottom_);
        FUZZ_CHECK(vm_.CurrentScreen().cursorHidden);
        const int limit = std::min<int>(maxLength_, 80);
        FUZZ_CHECK(result.size() <= std::max<std::size_t>(limit, initial_.size()));
        for (char c : result)
            FUZZ_CHECK(initial_.find(c) != std::string::npos ||
                       typed_.find(c) != std::string::npos);
        if (CancelFlag) {
            if (restore_) FUZZ_CHECK(result == initial_);
            return;
        }
        if (requireText_) FUZZ_CHECK(!result.empty());
        if (waits_ == 0) return;
        // A text that the field showed whole: the field's cells are the text, perhaps with the
        // backslash that the end takes off, and blanks.
        std::string shown;
        for (int column = field_.left + 1; column <= field_.left + field_.visible; ++column)
            shown.push_back(static_cast<char>(Cell(lastShown_, column, field_.row, 0)));
        bool scrolled = Cell(lastShown_, field_.left, field_.row, 0) == kMoreLeftMark ||
                        Cell(lastShown_, field_.right, field_.row, 0) == kMoreRightMark;
        if (scrolled || result.size() > shown.size()) return;
        FUZZ_CHECK(shown.compare(0, result.size(), result) == 0);
        std::string_view rest = std::string_view(shown).substr(result.size());
        if (!rest.empty() && rest[0] == '\\') rest.remove_prefix(1);
        FUZZ_CHECK(rest.find_first_not_of(' ') == std::string_view::npos);
    }

    std::string_view input_;
    VirtualMachine vm_;
    int left_ = 1, right_ = 1, top_ = 1, bottom_ = 1, x_ = 1, row_ = 1;
    std::uint8_t maxLength_ = 0;
    bool restore_ = false, requireText_ = false, upCancels_ = false, downAccepts_ = false;
    std::string initial_;
    std::string typed_;
    Field field_{};
    std::uint8_t fieldAttr_ = 0;
    std::array<std::uint8_t, platform::kVideoBytes> before_{};
    std::array<std::uint8_t, platform::kVideoBytes> lastShown_{};
    int waits_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run(std::string_view(reinterpret_cast<const char*>(data), size)).Go();
    return 0;
}
