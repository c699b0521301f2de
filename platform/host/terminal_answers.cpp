#include "platform/host/terminal_answers.h"

#include <algorithm>

namespace platform::host {

namespace {

constexpr std::string_view kColourAnswer = "\x1b]4;";
// DCS 1 $ r (0 in terminals of the DEC manual's first reading), then the setting.
constexpr std::string_view kSettingAnswers[] = {"\x1bP1$r", "\x1bP0$r"};
constexpr std::string_view kAttributesAnswer = "\x1b[?";
constexpr std::string_view kAskCursorStyle = "\x1bP$q q\x1b\\";
constexpr std::string_view kAskAttributes = "\x1b[c";

bool Printable(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x20 && c != 0x7F; });
}

bool Digits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The string an OSC or DCS carries, up to BEL or ST; npos in length where it is cut short.
std::string_view StringBody(std::string_view input, std::size_t start, std::size_t& length,
                            bool bellEnds) {
    std::size_t end = input.find_first_of(bellEnds ? "\a\x1b" : "\x1b", start);
    if (end == std::string_view::npos || (input[end] == '\x1b' && end + 1 >= input.size())) {
        length = std::string_view::npos;
        return {};
    }
    length = input[end] == '\a' ? end + 1 : end + 2;
    return input.substr(start, end - start);
}

// One answer at the start of input: its length, or 0 where input starts with none (or with
// one cut short).
std::size_t TakeOne(std::string_view input, Answers& answers) {
    std::size_t length = 0;
    if (input.starts_with(kColourAnswer)) {
        std::string_view body = StringBody(input, kColourAnswer.size(), length, true);
        if (length == std::string_view::npos) return 0;
        std::size_t semicolon = body.find(';');
        if (semicolon == std::string_view::npos || !Printable(body)) return length;
        std::string_view number = body.substr(0, semicolon);
        if (Digits(number) && number.size() <= 2) {
            int n = std::stoi(std::string(number));
            if (n < static_cast<int>(answers.colours.size()) && semicolon + 1 < body.size())
                answers.colours[static_cast<std::size_t>(n)] = body.substr(semicolon + 1);
        }
        return length;
    }
    for (std::string_view prefix : kSettingAnswers) {
        if (!input.starts_with(prefix)) continue;
        std::string_view body = StringBody(input, prefix.size(), length, false);
        if (length == std::string_view::npos) return 0;
        if (body.ends_with(" q") && Digits(body.substr(0, body.size() - 2)) && body.size() <= 4)
            answers.cursorStyle = std::stoi(std::string(body.substr(0, body.size() - 2)));
        return length;
    }
    if (input.starts_with(kAttributesAnswer)) {
        std::size_t end = input.find_first_not_of("0123456789;", kAttributesAnswer.size());
        if (end == std::string_view::npos || input[end] != 'c') return 0;
        answers.last = true;
        return end + 1;
    }
    return 0;
}

}  // namespace

Questions QuestionsFor(const TerminalCaps& caps, bool keepPalette) {
    Questions questions;
    // The console takes ESC P for a colour of its own; tmux answers nothing of this.
    bool insideTmux = caps.family == TerminalFamily::kTmux && !caps.insideGnuScreen;
    if (caps.family == TerminalFamily::kLinux || insideTmux) return questions;
    questions.colours = !keepPalette;
    questions.cursorStyle = !caps.insideGnuScreen;
    if (!questions.colours && !questions.cursorStyle) return questions;
    std::string plain;
    if (questions.colours)
        for (int n = 0; n < 16; ++n) plain += "\x1b]4;" + std::to_string(n) + ";?\a";
    if (questions.cursorStyle) plain += kAskCursorStyle;
    if (!caps.insideGnuScreen) {
        questions.text = plain + std::string(kAskAttributes);
        return questions;
    }
    // One passthrough each: screen ends its passthrough at the first ST, and an OSC ended by
    // BEL has none.
    for (std::size_t at = 0; at < plain.size();) {
        std::size_t end = plain.find('\a', at) + 1;
        questions.text += "\x1bP" + plain.substr(at, end - at) + "\x1b\\";
        at = end;
    }
    questions.text += "\x1bP" + std::string(kAskAttributes) + "\x1b\\";
    return questions;
}

bool Answers::Complete(const Questions& asked) const {
    if (last) return true;
    bool allColours = std::all_of(colours.begin(), colours.end(),
                                  [](const std::string& c) { return !c.empty(); });
    return (!asked.colours || allColours) && (!asked.cursorStyle || cursorStyle >= 0);
}

void TakeAnswers(std::string_view input, Answers& answers, std::string& others) {
    while (!input.empty()) {
        std::size_t escape = input.find('\x1b');
        others.append(input.substr(0, escape));
        if (escape == std::string_view::npos) return;
        input.remove_prefix(escape);
        std::size_t length = TakeOne(input, answers);
        if (length == 0) {
            others += input[0];
            input.remove_prefix(1);
        } else {
            input.remove_prefix(std::min(length, input.size()));
        }
    }
}

}  // namespace platform::host
