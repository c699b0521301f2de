#include "browser/browse.h"

#include "browser/drive_list.h"
#include "browser/entry_order.h"
#include "browser/list_page.h"
#include "launch/drive_guard.h"
#include "menu/menu_run.h"
#include "platform/dos.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "toolkit/line_editor.h"
#include "toolkit/message_boxes.h"
#include "toolkit/shared_state.h"
#include "toolkit/title_screen.h"
#include "toolkit/window_drawing.h"
#include "toolkit/window_slots.h"

namespace {

constexpr std::uint8_t kListBackground = crt::kLightGreen;
// The directory's line below the heading, and the list: its page of lines from the window's
// second column and row, the scroll arrows in its first column.
constexpr std::uint8_t kPathLineRow = 8;
constexpr std::uint8_t kPathLineWidth = kPathLineRight - kPathLineLeft + 1;
constexpr crt::WindowCorners kListWindow{27, 10, 54, 20};
constexpr std::uint8_t kBoxHeight = 15;

// The hot keys of the list, by their number in hotKeys.
namespace hot_key {
constexpr std::uint8_t kHome = 1;
constexpr std::uint8_t kEnd = 2;
constexpr std::uint8_t kF1 = 3;
}  // namespace hot_key

enum class Outcome { Stay, NewDirectory, Leave };

// Working values of one call; the table is rebuilt for every directory shown.
struct BrowserState {
    EntryTable table;
    std::uint8_t prevItemCount = 0;
    std::uint16_t changeResult = 0;
    bool tooDeep = false;  // the directory asked for or chosen has no DOS path
};

void OpenPathLine(WindowSlot& slot, std::uint8_t windowNo) {
    slot.background = ValueFieldBackground;
    slot.noShadow = 1;
    PlaceSlot(slot, kPathLineLeft, kPathLineRow, kPathLineRight, kPathLineRow);
    OpenWindow(windowNo);
}

void OpenListWindow(WindowSlot& slot, std::uint8_t windowNo) {
    PlaceSlot(slot, kListWindow);
    slot.noShadow = 1;
    slot.background = kListBackground;
    OpenWindow(windowNo);
}

// From the entry after the highlighted one, wrapping, to the first whose name begins with the
// typed key; back at the highlighted entry when none does.
void LetterSearch(EntryTable& table, WindowSlot& slot) {
    std::uint16_t start = slot.lastChoice + table.scrollOffset;
    table.searchPos = start;
    do {
        if (++table.searchPos > table.count) table.searchPos = 1;
    } while (table.entries[table.searchPos].name.At(1) != LastKey && table.searchPos != start);
    if (table.searchPos > table.scrollOffset &&
        table.searchPos <= table.scrollOffset + slot.itemCount) {
        slot.lastChoice = static_cast<std::uint8_t>(table.searchPos - table.scrollOffset);
    } else {
        table.scrollOffset = static_cast<std::uint16_t>(table.searchPos - 1);
        slot.lastChoice = 1;
    }
}

void MoveOnCode(EntryTable& table, WindowSlot& slot) {
    switch (slot.choice) {
        case menu_choice::kPastLast:
            ++table.scrollOffset;
            break;
        case menu_choice::kBeforeFirst:
            --table.scrollOffset;
            break;
        case menu_choice::kPageDown:
            table.scrollOffset = static_cast<std::uint16_t>(table.scrollOffset + kPageLines);
            break;
        case menu_choice::kPageUp:
            table.scrollOffset = table.scrollOffset < kPageLines
                                     ? 0
                                     : static_cast<std::uint16_t>(table.scrollOffset - kPageLines);
            break;
        case menu_choice::kCharacterTyped:
            LetterSearch(table, slot);
            break;
        default:
            break;
    }
}

// One page: rendered, run through the menu, and acted on.
Outcome PagePass(BrowserState& state, WindowSlot& slot, std::uint8_t windowNo,
                 platform::DosPath& dirText, platform::DosName& maskText, bool& f1Exit) {
    EntryTable& table = state.table;
    state.prevItemCount = slot.itemCount;
    RenderPage(table, table.scrollOffset, windowNo);
    // Reopened (and so cleared) only when the number of lines changes; otherwise the menu
    // redraws its lines in place.
    if (slot.itemCount != state.prevItemCount) OpenListWindow(slot, windowNo);

    slot.letterExit = 1;
    slot.moreAbove = table.scrollOffset > 0;
    slot.moreBelow = table.scrollOffset + slot.itemCount < table.count;
    if (slot.lastChoice > slot.itemCount) slot.lastChoice = slot.itemCount;
    slot.hotKeyCount = 3;
    slot.hotKeyLimit = slot.itemCount;
    slot.hotKeys[hot_key::kHome] = keys::kScanHome;
    slot.hotKeys[hot_key::kEnd] = keys::kScanEnd;
    slot.hotKeys[hot_key::kF1] = keys::kScanF1;
    RunMenu(windowNo);

    f1Exit = slot.hotKeyHit == hot_key::kF1;
    std::uint8_t result = slot.choice;
    if (f1Exit) {
        maskText = table.entries[table.scrollOffset + slot.choice].name;
        result = menu_choice::kCancelled;
    }
    if (result == menu_choice::kCancelled) {
        CancelFlag = true;
        return Outcome::Leave;
    }
    MoveOnCode(table, slot);

    if (slot.hotKeyHit == hot_key::kHome || slot.hotKeyHit == hot_key::kEnd) {
        slot.lastChoice = 1;
        table.scrollOffset =
            slot.hotKeyHit == hot_key::kHome ? 0 : static_cast<std::uint16_t>(table.count - 1);
        return Outcome::Stay;
    }
    if (slot.choice < 1 || slot.choice > slot.itemCount) return Outcome::Stay;

    const DirEntry& chosen = table.entries[table.scrollOffset + slot.choice];
    maskText = platform::DosName("*.*");
    if (chosen.kind >= kFirstKindEnteredAsDrive) {
        dirText = chosen.name;
        return Outcome::NewDirectory;
    }
    if (IsDirectory(chosen)) {
        // A directory deeper than a DOS path is not found, rather than cut to an ancestor or
        // the empty text that would leave everything as it is.
        const platform::DosFilePath expanded = dos::FExpand(chosen.name.View());
        if (expanded.Empty() || expanded.Length() > platform::DosPath::Capacity()) {
            state.tooDeep = true;
            return Outcome::NewDirectory;
        }
        dirText = expanded;
        return Outcome::NewDirectory;
    }
    maskText = chosen.name;
    return Outcome::Leave;
}

// One directory: entered, shown on the path line, read, and paged through. Returns false when
// Browse is to return.
bool DirectoryPass(BrowserState& state, WindowSlot& slot, std::uint8_t windowNo,
                   platform::DosPath& dirText, platform::DosName& maskText,
                   const ExtensionFilters& filters, bool& f1Exit) {
    OpenPathLine(slot, windowNo);
    bool entered = false;
    if (state.tooDeep)
        state.changeResult = platform::dos_error::kPathNotFound;
    else
        entered = ChangeDirChecked(dirText, state.changeResult);
    if (!entered) {
        MessageBox(state.changeResult == platform::dos_error::kDriveNotReady
                       ? CountedText<255>("Laufwerk nicht bereit")
                       : CountedText<255>("Verzeichnis nicht gefunden!"),
                   window::kMessage);
        ReturnHome();
        CancelFlag = true;
        return false;
    }
    dos::GetDir(0, dirText);
    WritePathLine(dirText.View(), kPathLineWidth);

    ResetSlot(windowNo);
    ScanDirectory(state.table, maskText, filters);
    if (CancelFlag) {
        MessageBox(CountedText<255>("File nicht gefunden"), window::kMessage);
        ReturnHome();
        return false;
    }
    SortEntries(state.table);
    AddDrives(state.table);
    ResetSlot(windowNo);
    slot.itemCount = 0;

    Outcome outcome;
    do {
        outcome = PagePass(state, slot, windowNo, dirText, maskText, f1Exit);
    } while (outcome == Outcome::Stay);
    return outcome == Outcome::NewDirectory;
}

}  // namespace

void WritePathLine(std::string_view path, std::uint8_t width) {
    // The last cell stays free: writing it would scroll the one-line window.
    const std::size_t room = width > 2 ? width - 2u : 0u;
    if (path.size() <= room) {
        crt::Write(" ");
        crt::Write(path);
        return;
    }
    crt::WriteChar(kMoreLeftMark);
    crt::Write(path.substr(path.size() - room));
}

void Browse(platform::DosPath& dirText, bool tooDeep, platform::DosName& maskText,
            const ExtensionFilters& filters, std::uint8_t windowNo, bool& f1Exit) {
    WindowSlot& slot = WindowTable[windowNo];
    slot.gapAfter[1] = 0;
    ShowHelpLines("<F1>  : Verzeichnis wechseln und beenden", "<ESC> : Zurück"_cp.View());
    CenterBox(0, kMainBoxWidth, kBoxHeight, windowNo);
    crt::WriteLine(" Bitte Laufwerk, Verzeichnis und Datei wählen:"_cp.View());

    BrowserState state;
    state.tooDeep = tooDeep;
    while (DirectoryPass(state, slot, windowNo, dirText, maskText, filters, f1Exit)) {
    }
}
