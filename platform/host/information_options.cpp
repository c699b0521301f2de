/*
 * Compares one argument with two option names and returns the matching text for the caller to
 * print, or nullopt for anything else.
 */
#include "platform/host/information_options.h"

#include "platform/host/locale_text.h"

namespace platform::host {

namespace {

// Plain ASCII with bare line feeds, so it is appended after the usage text has been converted and
// does not go through Cp437LinesToLocale itself.
constexpr std::string_view kEnvironment =
    "\n"
    "Environment:\n"
    "  TERM              the terminal, looked up in terminfo\n"
    "  LC_ALL, LC_CTYPE, LANG\n"
    "                    the locale, whose encoding names are read and texts written in\n"
    "  VISUAL, EDITOR    the editor for files that are not programs (else editor, vi)\n"
    "  PATH              where programs and the editor are found\n"
    "  TORLANE_DOS_EMULATOR\n"
    "                    the DOS emulator for DOS programs (else dosbox-x,\n"
    "                    dosbox-staging, dosbox)\n"
    "  SHELL             which shell integration the hint without it names\n"
    "  TORLANE_PALETTE   \"terminal\" keeps the terminal's own sixteen colours\n"
    "  TORLANE_HANDOVER  the hand-over file, set by the shell integration for one run\n"
    "  TMPDIR            where the shell integration makes that file\n"
    "\n"
    "Manual page: torlane(1)\n";

}  // namespace

// The match is exact and case-sensitive: "--help=all" or "-h" gives nullopt.
std::optional<std::string> InformationFor(std::string_view argument, std::string_view usage) {
    if (argument == "--help") return Cp437LinesToLocale(usage) + std::string(kEnvironment);
    // The pieces are joined at compile time, so TORLANE_VERSION_TEXT must expand to a string
    // literal.
    if (argument == "--version") return "torlane " TORLANE_VERSION_TEXT "\n";
    return std::nullopt;
}

}  // namespace platform::host
