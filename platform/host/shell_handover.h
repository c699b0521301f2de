// The hand-over to the shell that started Torlane: the directory it is to change into and,
// after F1 with /DN, the name to put on its command line unexecuted.
//
// With the shell integration (share/torlane/), TORLANE_HANDOVER names a private file that the
// shell function reads after Torlane has ended: raw bytes, the host path of the current
// directory and a NUL, then the name and a NUL when there is one. Nothing in it is ever
// evaluated. Without the integration the name is typed into the terminal where the kernel
// allows it and the name is text in the terminal's encoding, and one line on standard error
// says how to load the integration.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {
class Pc;
}

namespace platform::host {

class HostFiles;

// False when the name holds a C0 control, DEL or a C1 control, either as a raw byte
// 80h-9Fh (what an 8-bit terminal obeys) or in its UTF-8 form; such a name, written to a
// terminal, could drive it. Other bytes, invalid UTF-8 among them, are fine.
bool FitsOnCommandLine(std::string_view name);

// The word that goes on the command line for a host name: "./" before a name that begins
// with "-", so that the command the user completes cannot take it for an option.
std::string CommandLineWord(std::string_view hostName);

// Quoting that sh, bash, zsh and fish all read back as the same word: single quotes, with a
// quote or a backslash each standing outside them behind a backslash. A word of harmless
// characters stays as it is.
std::string QuoteForAnyShell(std::string_view word);

// The characters the program left in the emulated BIOS keyboard ring, oldest first, in code
// page 437.
std::string TypedText(const Pc& pc);

enum class HandOverFileResult {
    kWritten,
    kSymbolicLink,
    kNotRegularFile,
    kNotOwnedByUser,
    kOtherLinks,  // another name leads to the same file
    kNotEmpty,
    kOpenToOthers,  // group or others have some access
    kReadOnly,
    kSystemError,  // errno tells
};

// Writes the directory, a NUL, and the name and a NUL when there is one. Only a file such as
// mktemp makes is written: regular, owned by the effective user, with one link, empty, writable
// by its owner and open to no one else; the last component is never followed. A file that is
// refused is left as it is.
HandOverFileResult WriteHandOverFile(const std::string& path, std::string_view directory,
                                     const std::optional<std::string>& name);

class ShellHandOver {
  public:
    // Takes TORLANE_HANDOVER out of the environment, so that no child program writes there,
    // and notes the directory the shell is in.
    explicit ShellHandOver(HostFiles& files);

    // At each end of the program, after the terminal is restored. A name is handed over only
    // at a normal end that left one in the keyboard ring.
    void Deliver(std::uint8_t exitCode, const Pc& pc);

  private:
    HostFiles& files_;
    std::optional<std::string> handOverPath_;
    std::string startDirectory_;  // the current directory at start, as HostFiles gives it
    std::string shellDirectory_;  // the directory the shell is in
};

}  // namespace platform::host
