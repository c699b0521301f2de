// The controlling terminal as the PC's screen, keyboard and mouse. It stays as the user had it
// until the first frame is shown (the usage text and the fatal messages go to the normal
// screen); then it shows video memory on the alternate screen in raw mode with mouse
// reporting, and gives everything back on every way out.
#pragma once

#include <termios.h>

#include <string>

#include "platform/backend.h"
#include "platform/host/glyph_table.h"
#include "platform/host/key_decoder.h"
#include "platform/host/mouse_input.h"
#include "platform/host/presenter.h"
#include "platform/host/system_calls.h"
#include "platform/host/terminal_answers.h"
#include "platform/host/terminal_caps.h"

namespace platform::host {

class Terminal : public Display, public InputSource {
  public:
    Terminal();
    ~Terminal() override;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // The display checks, for the machine's configuration.
    PcConfig Probe();
    bool HasMouse() const { return caps_.mouse; }
    // The message for standard error after "no EGA/VGA": the size found, the size needed, what
    // to do.
    std::string SizeAdvice() const;
    // The message for standard error after "no colour": what is missing.
    std::string ColourAdvice() const;

    void Present(const Pc& pc) override;
    // Leaves the alternate screen: the user's own screen is the DOS screen.
    void ShowDosScreen() override;
    // Shows the frame, then waits for the terminal, a signal or the next clock second.
    void AwaitInput(Pc& pc, MouseDriver& mouse) override;

    // Around a child program: the child gets cooked mode, no mouse reporting, a shown cursor
    // and the user's palette, on the cleared alternate screen, or on the normal screen after
    // ShowDosScreen. Taking back undoes the modes a child may have left on and sets raw mode
    // and mouse reporting again, still on the alternate screen (entering it again would clear
    // the child's output in many terminals); over that output only the cells that change are
    // sent until the next mode set, and after the normal screen the frame is repainted in
    // full. Ctrl-L repaints everything at any time. From before the modes are cooked until
    // they are raw again, no key's signal ends Torlane.
    void HandOver();
    void TakeBack();
    // The terminal as the user had it; called before the process ends.
    void Restore();

  private:
    enum class State : std::uint8_t {
        kUser,              // as found, or given back
        kFullScreen,        // alternate screen, raw, mouse
        kDosScreen,         // the normal screen shown, still raw
        kChildOnAlternate,  // handed over on the cleared alternate screen
        kChildOnNormal,     // handed over on the normal screen
    };

    void BuildSequences();
    // Asks for the colours and the cursor's style before anything changes; waits for the
    // answers a moment at most, keeping the keys typed meanwhile.
    void AskTerminal();
    // The palette's reset and the cursor's shape from the answers so far.
    void GiveBackAsAnswered();
    // Reads what the terminal sent into the decoder, without answers that came late.
    ssize_t ReadInput(char* buffer, std::size_t size);
    void EnterFullScreen(std::string& out);
    void Resize();
    // False once the terminal has hung up; nothing is sent to it after that.
    bool Alive();
    [[noreturn]] void EndOnHangUp();
    void Repaint(const Pc& pc);
    void LeaveFullScreen(std::string_view last);
    void SetRaw();
    void SetUserModes();
    void UpdateHold();
    TerminalSize QuerySize() const;
    void Write(std::string_view bytes) const;
    bool Deliver(Pc& pc, MouseDriver& mouse);
    void WaitForInput(Pc& pc, MouseDriver& mouse);
    void DropTypeAhead();

    OwnedFd fd_;
    TerminalCaps caps_;
    GlyphTable glyphs_;
    Presenter presenter_;
    KeyDecoder decoder_;
    MouseInput mouseInput_;
    Palette palette_;
    // Gives the cursor the shape the user had (DECSCUSR as the terminal reported it, the Linux
    // console's default); empty where it was never changed.
    std::string cursorGiveBack_;
    Questions questions_;
    Answers answers_;
    // Asked, and the last answer not yet seen: answers are taken out of the input, and count.
    bool awaitingAnswers_ = false;
    std::string giveBackLook_;
    std::string leaveSequence_;
    std::string restoreSequence_;
    std::string resumeSequence_;
    std::string takeBackSequence_;
    TerminalSize probedSize_{0, 0};
    bool dead_ = false;
    bool childMayHaveLeftAlternate_ = false;
    termios user_{};
    termios raw_{};
    bool installed_ = false;
    bool suspendable_ = false;
    State state_ = State::kUser;
    const Pc* lastPc_ = nullptr;
    Millis lastReturn_ = 0;  // when the program last got control back from a wait
    std::string out_;
};

}  // namespace platform::host
