#include "platform/host/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>

#include "platform/host/screen_placement.h"
#include "platform/host/system_calls.h"
#include "platform/host/terminal_signals.h"
#include "platform/host/write_all.h"
#include "platform/keys.h"
#include "platform/mouse.h"

namespace platform::host {

namespace {

constexpr std::string_view kEnterAlternate = "\x1b[?1049h";
constexpr std::string_view kLeaveAlternate = "\x1b[?1049l";
constexpr std::string_view kAutowrapOff = "\x1b[?7l";
constexpr std::string_view kAutowrapOn = "\x1b[?7h";
constexpr std::string_view kMouseOn = "\x1b[?1003h\x1b[?1006h";
// Also the mouse modes a child may have left on.
constexpr std::string_view kMouseOff =
    "\x1b[?1006l\x1b[?1015l\x1b[?1005l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
// The other modes a child may leave on: application cursor keys, keypad mode, bracketed paste,
// focus reports, origin mode, insert mode, a scrolling region.
constexpr std::string_view kChildModesOff =
    "\x1b[?1l\x1b>\x1b[?2004l\x1b[?1004l\x1b[?6l\x1b[4l\x1b[r";
constexpr std::string_view kPlainLook = "\x1b[0m\x1b(B";
constexpr std::string_view kShowCursor = "\x1b[?25h";
constexpr std::string_view kClearScreen = "\x1b[0m\x1b[H\x1b[2J";
// Ctrl-L asks for a repaint, as in other full-screen programs.
constexpr std::uint16_t kRepaintKey = keys::CharacterKey(0x0C);
// Ctrl-Z suspends, where a shell with job control can bring Torlane back.
constexpr std::uint16_t kSuspendKey = keys::CharacterKey(0x1A);
constexpr std::size_t kReadChunk = 4096;
// Every terminal at hand answers within a few milliseconds, and one that never answers delays
// the first frame no more than this; answers that come later, over a slow link, still count.
constexpr Millis kAnswerWait = 50;
// Longer than the program ever takes to handle a key and draw, shorter than a person notices.
constexpr Millis kBusyBeforeTypeAhead = 250;

// Until the wall clock's second changes, rounded up so that it has changed on waking.
Millis MsToNextSecond() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return (1'000'000'000 - ts.tv_nsec + 999'999) / 1'000'000;
}

termios RawModes(termios modes) {
    // Signals off: Ctrl-C, Ctrl-Z and Ctrl-\ are keys, as on a PC with break checking off.
    modes.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    modes.c_cflag |= CS8;
    // Reads return at once: the wait is in poll().
    modes.c_cc[VMIN] = 0;
    modes.c_cc[VTIME] = 0;
    return modes;
}

}  // namespace

Terminal::Terminal()
    : fd_(open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC)),
      caps_(LookUpTerminal(std::getenv("TERM"),
                           InGnuScreenWindow(std::getenv("STY"), std::getenv("TMUX")))),
      glyphs_(nl_langinfo(CODESET), caps_.lineDrawing),
      presenter_(glyphs_,
                 caps_.family == TerminalFamily::kLinux ? kLinuxCursorShapes : kUsersCursorShape,
                 caps_.eraseCharacters),
      decoder_(HighBytesForCodeset(nl_langinfo(CODESET))),
      // A shell with job control runs each job in a process group of its own. The group of the
      // session's leader (a terminal's or a tmux pane's own command, or a job of a shell
      // without job control) has no one to continue it: a stop there is for good, or is
      // discarded by the kernel.
      suspendable_(getpgrp() != getsid(0)) {
    palette_ = PaletteFor(caps_, std::getenv("TORLANE_PALETTE"));
    // The console's own sequence for its default cursor, which its entry does not name.
    if (caps_.family == TerminalFamily::kLinux) cursorGiveBack_ = "\x1b[?0c";
    BuildSequences();
}

void Terminal::BuildSequences() {
    // Taking the terminal back from a child: its modes undone, ours set. The screen stays
    // where it is, so that the child's output still stands.
    takeBackSequence_ = kMouseOff;
    takeBackSequence_ += kChildModesOff;
    takeBackSequence_ += kAutowrapOff;
    if (caps_.mouse) takeBackSequence_ += kMouseOn;
    takeBackSequence_ += palette_.set;
    resumeSequence_ = std::string(kEnterAlternate) + takeBackSequence_;
    // Undoes what the setup, the frames and a child changed, before leaving or clearing the
    // screen.
    giveBackLook_ = kMouseOff;
    giveBackLook_ += kChildModesOff;
    giveBackLook_ += kPlainLook;
    giveBackLook_ += cursorGiveBack_;
    giveBackLook_ += kShowCursor;
    giveBackLook_ += kAutowrapOn;
    giveBackLook_ += palette_.reset;
    // Cleared first for a terminal that has no alternate screen, or has it turned off (GNU
    // screen without altscreen, the Linux console): the shell's prompt then starts at the top
    // of an empty screen instead of somewhere in the middle of Torlane's.
    leaveSequence_ = std::string(kClearScreen) + std::string(kLeaveAlternate);
    restoreSequence_ = giveBackLook_ + leaveSequence_;
}

void Terminal::AskTerminal() {
    questions_ = QuestionsFor(caps_, KeepsPalette(std::getenv("TORLANE_PALETTE")));
    if (questions_.text.empty()) return;
    Write(questions_.text);
    std::string received;
    std::string others;
    Millis end = MonotonicMs() + kAnswerWait;
    for (;;) {
        answers_ = {};
        others.clear();
        TakeAnswers(received, answers_, others);
        if (answers_.Complete(questions_) || MonotonicMs() >= end) break;
        pollfd p{fd_.Get(), POLLIN, 0};
        if (PollUntil(&p, 1, end) <= 0 || !(p.revents & POLLIN)) break;
        char buffer[kReadChunk];
        ssize_t n = RetryInterrupted([&] { return read(fd_.Get(), buffer, sizeof buffer); });
        if (n <= 0) break;
        received.append(buffer, static_cast<std::size_t>(n));
    }
    awaitingAnswers_ = !answers_.last;
    GiveBackAsAnswered();
    decoder_.Feed(others, MonotonicMs());
}

void Terminal::GiveBackAsAnswered() {
    palette_ = PaletteFor(caps_, std::getenv("TORLANE_PALETTE"), answers_.colours);
    if (answers_.cursorStyle >= 0 && cursorGiveBack_.empty()) {
        cursorGiveBack_ = "\x1b[" + std::to_string(answers_.cursorStyle) + " q";
        presenter_.SetCursorShapes(kDecCursorShapes);
    }
    BuildSequences();
}

ssize_t Terminal::ReadInput(char* buffer, std::size_t size) {
    ssize_t n = read(fd_.Get(), buffer, size);
    if (n <= 0) return n;
    std::string_view bytes(buffer, static_cast<std::size_t>(n));
    if (!awaitingAnswers_) {
        decoder_.Feed(bytes, MonotonicMs());
        return n;
    }
    // Answers that came after the wait: what they report is still what Torlane found.
    Answers before = answers_;
    std::string others;
    TakeAnswers(bytes, answers_, others);
    awaitingAnswers_ = !answers_.last;
    if (answers_.colours != before.colours || answers_.cursorStyle != before.cursorStyle) {
        GiveBackAsAnswered();
        UpdateHold();
    }
    decoder_.Feed(others, MonotonicMs());
    return n;
}

Terminal::~Terminal() {
    Restore();
    // The signal handlers forget the descriptor here: it closes after this, with the member.
    if (installed_) signals::Release();
}

PcConfig Terminal::Probe() {
    winsize size{};
    if (fd_.Get() < 0 || ioctl(fd_.Get(), TIOCGWINSZ, &size) != 0) size = {};
    probedSize_ = {size.ws_col, size.ws_row};
    return CheckDisplay(fd_.Get() >= 0, caps_, size.ws_col, size.ws_row);
}

std::string Terminal::SizeAdvice() const {
    return "the terminal is " + std::to_string(probedSize_.columns) + " x " +
           std::to_string(probedSize_.rows) + ", and " + std::to_string(kColumns) + " x " +
           std::to_string(kFewestRows) +
           " is needed: enlarge the window (inside tmux or screen, the pane).";
}

std::string Terminal::ColourAdvice() const {
    return NoColourAdvice(fd_.Get() >= 0, std::getenv("TERM"), caps_);
}

TerminalSize Terminal::QuerySize() const {
    winsize size{};
    if (ioctl(fd_.Get(), TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return {};
    return {size.ws_col, size.ws_row};
}

void Terminal::Write(std::string_view bytes) const {
    WriteAll(fd_.Get(), bytes);
}

void Terminal::SetRaw() {
    tcsetattr(fd_.Get(), TCSANOW, &raw_);
    // Only now that a key is a key again.
    signals::HeedKeySignals();
}
void Terminal::SetUserModes() {
    tcsetattr(fd_.Get(), TCSANOW, &user_);
}

void Terminal::UpdateHold() {
    if (!installed_) return;
    signals::Hold hold;
    switch (state_) {
        case State::kFullScreen:
            hold = {restoreSequence_, resumeSequence_, true, caps_.mouse};
            break;
        case State::kDosScreen:
            hold = {"", "", true, false};
            break;
        case State::kChildOnAlternate:
            hold = {leaveSequence_, "", false, false};
            break;
        case State::kChildOnNormal:
        case State::kUser:
            break;
    }
    signals::SetHold(hold);
}

void Terminal::EnterFullScreen(std::string& out) {
    const bool first = !installed_;
    if (first) {
        tcgetattr(fd_.Get(), &user_);
        raw_ = RawModes(user_);
        signals::Install(fd_.Get(), user_, raw_);
        installed_ = true;
    }
    SetRaw();
    if (first) AskTerminal();
    Resize();
    signals::TakeResized();
    out += resumeSequence_;
    state_ = State::kFullScreen;
    UpdateHold();
}

void Terminal::Resize() {
    TerminalSize size = QuerySize();
    presenter_.Resize(size);
    mouseInput_.SetTerminalSize(size);
}

bool Terminal::Alive() {
    if (fd_.Get() < 0 || dead_) return false;
    dead_ = !signals::TerminalAlive(fd_.Get());
    return !dead_;
}

void Terminal::EndOnHangUp() {
    dead_ = true;
    signals::EndOnHangUp();
}

void Terminal::LeaveFullScreen(std::string_view last) {
    Write(giveBackLook_ + std::string(last));
    if (caps_.mouse) signals::DrainInput(fd_.Get());
}

void Terminal::Present(const Pc& pc) {
    lastPc_ = &pc;
    if (fd_.Get() < 0 || state_ == State::kChildOnAlternate || state_ == State::kChildOnNormal)
        return;
    out_.clear();
    if (state_ != State::kFullScreen) EnterFullScreen(out_);
    if (signals::TakeResized()) Resize();
    if (signals::TakeContinued()) {
        presenter_.Invalidate();
        mouseInput_.Forget();
        // The keys read on the way to the stop, without the mouse reports among them.
        std::size_t before = decoder_.Events().size();
        decoder_.Feed(signals::TakeKeptInput(), MonotonicMs());
        auto& events = decoder_.Events();
        events.erase(
            std::remove_if(
                events.begin() + static_cast<std::ptrdiff_t>(before), events.end(),
                [](const InputEvent& event) { return event.kind == InputEvent::Kind::kMouse; }),
            events.end());
    }
    // A key the terminal took while it was cooked for a child, whose signal came late, threw
    // away what was sent after it.
    if (signals::TakeKeyFlush()) {
        out_ += takeBackSequence_;
        presenter_.Invalidate();
    }
    // A child may have left the alternate screen; entering it again clears it in many
    // terminals, which matters only once the frame is sent in full anyway.
    if (childMayHaveLeftAlternate_ && presenter_.RepaintsInFull(pc)) {
        out_ += kEnterAlternate;
        childMayHaveLeftAlternate_ = false;
    }
    out_ += presenter_.Render(pc);
    if (!out_.empty()) Write(out_);
}

void Terminal::ShowDosScreen() {
    if (state_ != State::kFullScreen) return;
    LeaveFullScreen(leaveSequence_);
    state_ = State::kDosScreen;
    UpdateHold();
}

// A PC handles each key long before the next can be typed; bytes that arrive together (a paste,
// a burst over a slow link) are therefore handed over one key per wait, each with the mouse
// reports before it, so that emptying the ring before a wait drops none of them. A left press
// ends a delivery as a key does: the two presses of a double click that arrive together are
// two presses for the menu, not one count of two.
bool Terminal::Deliver(Pc& pc, MouseDriver& mouse) {
    auto& events = decoder_.Events();
    std::size_t taken = 0;
    bool delivered = false;
    while (taken < events.size()) {
        const InputEvent& event = events[taken++];
        if (event.kind == InputEvent::Kind::kKey && event.keyWord == kRepaintKey) {
            Repaint(pc);
            continue;
        }
        if (event.kind == InputEvent::Kind::kKey && event.keyWord == kSuspendKey && suspendable_) {
            // The whole job stops, so that a script that started Torlane stops with it. The
            // continue wakes the wait, which repaints.
            signals::SuspendJob();
            continue;
        }
        delivered = true;
        if (event.kind == InputEvent::Kind::kKey) {
            pc.StoreKey(event.keyWord);
            break;
        }
        if (mouse.Installed() && mouseInput_.Apply(event.mouse, mouse)) break;
    }
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(taken));
    return delivered;
}

// Everything again: a child or a background job may have written over the screen or changed
// the terminal's modes.
void Terminal::Repaint(const Pc& pc) {
    Write(takeBackSequence_);
    presenter_.Invalidate();
    Present(pc);
}

// What reached the terminal while the program was busy (a slow directory, a child that left
// keys unread) was typed ahead, and the program discards type-ahead before it waits.
void Terminal::DropTypeAhead() {
    if (MonotonicMs() - lastReturn_ < kBusyBeforeTypeAhead) return;
    char buffer[kReadChunk];
    pollfd p{fd_.Get(), POLLIN, 0};
    while (poll(&p, 1, 0) > 0 && (p.revents & POLLIN))
        if (ReadInput(buffer, sizeof buffer) <= 0) break;
    decoder_.Events().clear();
}

void Terminal::AwaitInput(Pc& pc, MouseDriver& mouse) {
    WaitForInput(pc, mouse);
    lastReturn_ = MonotonicMs();
}

void Terminal::WaitForInput(Pc& pc, MouseDriver& mouse) {
    Present(pc);
    Millis secondAt = MonotonicMs() + MsToNextSecond();
    if (state_ != State::kFullScreen) {
        // No terminal to read: the caller still sees the clock move, and nothing spins.
        poll(nullptr, 0, static_cast<int>(secondAt - MonotonicMs()));
        return;
    }
    if (decoder_.Events().empty()) DropTypeAhead();
    if (Deliver(pc, mouse)) return;
    for (;;) {
        Millis until = secondAt;
        if (auto deadline = decoder_.Deadline()) until = std::min(until, *deadline);
        pollfd fds[2] = {{fd_.Get(), POLLIN, 0}, {signals::WakeFd(), POLLIN, 0}};
        int ready = PollUntil(fds, signals::WakeFd() >= 0 ? 2 : 1, until);
        if (ready < 0) return;
        if (ready > 0 && (fds[1].revents & POLLIN)) {
            signals::ClearWake();
            Present(pc);
            return;
        }
        if (ready > 0 && fds[0].revents != 0) {
            char buffer[kReadChunk];
            ssize_t n = 0;
            bool any = false;
            while ((n = ReadInput(buffer, sizeof buffer)) > 0) {
                any = true;
                if (static_cast<std::size_t>(n) < sizeof buffer) break;
            }
            // Readable with nothing to read is a hang-up only when the terminal says so: a stop
            // may have read what woke the poll.
            bool hungUp = (n < 0 && errno == EIO) || (fds[0].revents & (POLLHUP | POLLERR));
            if (!any && !(n < 0 && errno == EINTR) && (hungUp || !Alive())) EndOnHangUp();
        }
        decoder_.Expire(MonotonicMs());
        if (Deliver(pc, mouse) || MonotonicMs() >= secondAt) return;
    }
}

void Terminal::HandOver() {
    switch (state_) {
        case State::kFullScreen:
            if (!Alive()) return;
            signals::IgnoreKeySignals();
            LeaveFullScreen(kClearScreen);
            SetUserModes();
            if (lastPc_)
                presenter_.Adopt(*lastPc_);
            else
                presenter_.Invalidate();
            state_ = State::kChildOnAlternate;
            break;
        case State::kDosScreen:
            signals::IgnoreKeySignals();
            SetUserModes();
            state_ = State::kChildOnNormal;
            break;
        case State::kUser:
            state_ = State::kChildOnNormal;
            break;
        case State::kChildOnAlternate:
        case State::kChildOnNormal:
            return;
    }
    UpdateHold();
}

void Terminal::TakeBack() {
    if (fd_.Get() < 0) return;
    if (!Alive()) EndOnHangUp();
    if (state_ == State::kChildOnAlternate) {
        // Still on the alternate screen, with what the child wrote there: only the modes
        // change.
        SetRaw();
        Write(takeBackSequence_);
        mouseInput_.Forget();
        childMayHaveLeftAlternate_ = true;
        state_ = State::kFullScreen;
        UpdateHold();
    } else if (state_ == State::kChildOnNormal) {
        out_.clear();
        EnterFullScreen(out_);
        Write(out_);
    }
}

void Terminal::Restore() {
    if (state_ != State::kUser && !Alive()) state_ = State::kUser;
    switch (state_) {
        case State::kFullScreen:
            LeaveFullScreen(leaveSequence_);
            SetUserModes();
            break;
        case State::kDosScreen:
            SetUserModes();
            break;
        case State::kChildOnAlternate:
            Write(leaveSequence_);
            break;
        case State::kChildOnNormal:
        case State::kUser:
            break;
    }
    state_ = State::kUser;
    UpdateHold();
}

}  // namespace platform::host
