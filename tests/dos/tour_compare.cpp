/*
 * Compares the outcomes of one tour from the test machine and from DOSBox and describes what
 * differs, as text for a failed test. Differences goes through the waits, the way the run ended,
 * the last screen, the state left behind, the standard output and the child programs, and adds
 * lines only where the two disagree. ScreenDifferences does the work for a single screen, first
 * the rows and then the cursor. The stack figure is not compared, as only the DOSBox run sets it.
 */
#include <cstdio>

#include "platform/virtual/screen_text.h"
#include "tour.h"

namespace tour {

namespace {

using platform::virtual_pc::VideoMemory;

// Two digits a column and no gaps: column n stands at digits 2n - 1 and 2n.
std::string Hex(const VideoMemory& video, int row) {
    std::string out;
    for (int column = 1; column <= platform::kColumns; ++column) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", platform::virtual_pc::AttrAt(video, column, row));
        out += hex;
    }
    return out;
}

// The rows that differ, text and attributes of both; empty when the screens are alike.
std::string ScreenDifferences(const Screen& a, const Screen& b) {
    std::string out;
    for (int row = 1; row <= platform::kRows; ++row) {
        // A cell takes two bytes, character and attribute, so a row is 2 * kColumns bytes in one
        // piece. A row that differs in colour alone is reported too; its text lines then look
        // alike and the hex lines show the difference.
        const std::size_t from = platform::CellOffset(1, row);
        if (std::equal(a.video.begin() + from,
                       a.video.begin() + from + 2 * std::size_t{platform::kColumns},
                       b.video.begin() + from))
            continue;
        char label[40];
        std::snprintf(label, sizeof label, "  row %2d test machine |", row);
        out += label + platform::virtual_pc::RowText(a.video, row) + "|\n";
        out += "                DOSBox |" + platform::virtual_pc::RowText(b.video, row) + "|\n";
        out += "         test machine  " + Hex(a.video, row) + "\n";
        out += "               DOSBox  " + Hex(b.video, row) + "\n";
    }
    // The position counts only while both cursors are visible, since nobody sees where a hidden
    // one stands. The cursor's shape is not compared.
    if (a.cursorHidden != b.cursorHidden) {
        out += std::string("  cursor hidden: test machine ") + (a.cursorHidden ? "yes" : "no") +
               ", DOSBox " + (b.cursorHidden ? "yes" : "no") + "\n";
    } else if (!a.cursorHidden && (a.column != b.column || a.row != b.row)) {
        out += "  cursor: test machine " + std::to_string(a.column) + "," + std::to_string(a.row) +
               ", DOSBox " + std::to_string(b.column) + "," + std::to_string(b.row) + "\n";
    }
    return out;
}

std::string Quoted(const std::string& text) {
    return "\"" + platform::virtual_pc::Utf8(text) + "\"";
}

}  // namespace

std::string Differences(const Outcome& t, const Outcome& d) {
    std::string out;
    // Only the waits both runs have are compared here; a difference in their number gets its own
    // line below.
    const std::size_t waits = std::min(t.waits.size(), d.waits.size());
    for (std::size_t i = 0; i < waits; ++i) {
        std::string screen = ScreenDifferences(t.waits[i], d.waits[i]);
        if (screen.empty()) continue;
        out += "wait " + std::to_string(i + 1) + ":\n" + screen;
        break;  // the first differing screen; the rest follow from it
    }
    if (t.waits.size() != d.waits.size())
        out += "waits: test machine " + std::to_string(t.waits.size()) + ", DOSBox " +
               std::to_string(d.waits.size()) + "\n";
    if (t.scriptUsedUp != d.scriptUsedUp || t.exitCode != d.exitCode)
        out += "end: test machine " +
               (t.exitCode ? "exit code " + std::to_string(*t.exitCode) : "still waiting") +
               ", DOSBox " +
               (d.exitCode ? "exit code " + std::to_string(*d.exitCode) : "still waiting") + "\n";
    if (std::string last = ScreenDifferences(t.last, d.last); !last.empty())
        out += "the last screen:\n" + last;
    // Directory and keyboard ring are compared only if both programs ended. If just one did, the
    // "end" line already says so.
    if (t.exitCode && d.exitCode) {
        if (t.currentDir != d.currentDir)
            out += "current directory: test machine " + t.currentDir + ", DOSBox " + d.currentDir +
                   "\n";
        if (t.keysLeft != d.keysLeft)
            out += "keyboard ring: test machine " + Quoted(t.keysLeft) + ", DOSBox " +
                   Quoted(d.keysLeft) + "\n";
    }
    if (t.standardOutput != d.standardOutput)
        out += "standard output: test machine " + Quoted(t.standardOutput) + ", DOSBox " +
               Quoted(d.standardOutput) + "\n";
    // Going up to the longer list brings out a child that only one side ran: with two runs against
    // one, child 2 is shown against "none".
    const std::size_t runs = std::max(t.executions.size(), d.executions.size());
    for (std::size_t i = 0; i < runs; ++i) {
        auto text = [i](const std::vector<Execution>& list) {
            return i < list.size() ? list[i].path + " " + Quoted(list[i].commandTail)
                                   : std::string("none");
        };
        if (text(t.executions) != text(d.executions))
            out += "child " + std::to_string(i + 1) + ": test machine " + text(t.executions) +
                   ", DOSBox " + text(d.executions) + "\n";
    }
    return out;
}

}  // namespace tour
