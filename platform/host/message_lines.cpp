#include "platform/host/message_lines.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <vector>

#include "platform/host/write_all.h"

namespace platform::host {

namespace {

constexpr std::string_view kPrefix = "torlane: ";

// Columns on a terminal: UTF-8 continuation bytes take none.
std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    for (char c : text) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return columns;
}

// A quote counts only where it closes: an apostrophe in prose ("Debian's") is a letter.
bool Closes(std::string_view message, std::size_t open) {
    const char quote = message[open];
    for (std::size_t i = open + 1; i < message.size(); ++i) {
        if (message[i] == quote) return true;
        if (message[i] == '\\' && quote == '"') ++i;
    }
    return false;
}

// The message split at blanks outside quotes, as sh reads quotes: a backslash outside single
// quotes takes the next character with it.
std::vector<std::string_view> Words(std::string_view message) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < message.size(); ++i) {
        const char c = message[i];
        if (c == '\\' && quote != '\'') {
            ++i;
        } else if (quote != 0) {
            if (c == quote) quote = 0;
        } else if ((c == '\'' || c == '"') && Closes(message, i)) {
            quote = c;
        } else if (c == ' ') {
            if (i > start) words.push_back(message.substr(start, i - start));
            start = i + 1;
        }
    }
    if (start < message.size()) words.push_back(message.substr(start));
    return words;
}

}  // namespace

std::string MessageLines(std::string_view message, std::size_t terminalColumns) {
    // The last column stays free: a line that fills it wraps early in some terminals.
    const std::size_t width = terminalColumns > 0 ? terminalColumns - 1 : 0;
    std::string text(kPrefix);
    std::size_t column = kPrefix.size();
    bool lineEmpty = true;
    for (std::string_view word : Words(message)) {
        const std::size_t wordColumns = Columns(word);
        if (!lineEmpty && column + 1 + wordColumns > width) {
            text.append("\n").append(kPrefix.size(), ' ');
            column = kPrefix.size();
            lineEmpty = true;
        }
        if (!lineEmpty) {
            text += ' ';
            ++column;
        }
        text.append(word);
        column += wordColumns;
        lineEmpty = false;
    }
    return text += '\n';
}

void SayOnStandardError(std::string_view message) {
    winsize size{};
    const bool terminal = ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
    WriteAll(STDERR_FILENO,
             MessageLines(message, terminal ? size.ws_col : kColumnsWithoutTerminal));
}

}  // namespace platform::host
