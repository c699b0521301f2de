// The user's editor standing in for the DOS editor "EDIT.COM": which program it is (VISUAL,
// EDITOR and PATH, read once), and the one directory where the DOS name stands for it.
//
// The rule lives beside the drives rather than in them. The program finds its editor through
// the DOS search, which asks FileExists of each candidate along PATH; EditorFiles answers that
// question for "EDIT.COM" and hands every other call to the drives unchanged, so the drives map
// paths and know no program, and ChildPrograms asks the same EditorStandIn what to run. The
// stand-in needs only a few path translations of the drives (HostPaths), not the drives.
#pragma once

#include <string>
#include <string_view>

#include "platform/backend.h"
#include "platform/host/host_paths.h"

namespace platform::host {

class EditorStandIn {
  public:
    // Over the drives' paths, from the values of VISUAL, EDITOR and PATH (null for unset; a
    // null or blank editor variable counts as unset, an unset PATH is the shell's default list).
    EditorStandIn(HostPaths& paths, const char* visual, const char* editor, const char* searchList);
    // From the process's environment as it is now.
    static EditorStandIn FromEnvironment(HostPaths& paths);

    // "EDIT.COM", in any case, is the last part of the DOS path.
    static bool IsNamedBy(std::string_view dosPath);

    // The user's editor: the first word of VISUAL, else of EDITOR, else "editor", else "vi". A
    // name with a "/" is taken as it stands; a bare name is looked up along PATH only, as the
    // shell does: a program of that name in a directory being browsed is never picked up unless
    // PATH names that directory. Relative names and entries count from `currentDir`. Returns the
    // host path of an executable file, or "" when there is none.
    std::string Find(const std::string& currentDir) const;

    // PATH as the program sees it: the DOS forms of its directories, joined by ";".
    DosPathList DosSearchPath() const;

    // "EDIT.COM" stands for the user's editor in one directory: the one the editor was found in
    // when the DOS search reaches it through the current directory or PATH, else the current
    // directory. The editor's host path when dosPath is that EDIT.COM, else "".
    std::string EditorAt(std::string_view dosPath) const;

  private:
    HostPaths& paths_;
    std::string chosen_;  // the first word of VISUAL or EDITOR, "" for neither
    std::string searchList_;
};

// The drives as the program sees them: "EDIT.COM" exists where the stand-in stands and nowhere
// else, a file of that name on disk included; every other answer is the drives' own.
class EditorFiles final : public DosFiles {
  public:
    EditorFiles(DosFiles& files, const EditorStandIn& editor) : files_(files), editor_(editor) {}

    // "EDIT.COM" where the stand-in stands; every other path as the drives answer.
    bool FileExists(std::string_view path) override;

    // The drives' own answers.
    std::uint16_t GetCurrentDir(std::uint8_t drive, DosPath& path) override {
        return files_.GetCurrentDir(drive, path);
    }
    std::uint16_t ChangeDir(std::string_view path) override { return files_.ChangeDir(path); }
    std::uint16_t FindFirst(std::string_view mask, std::uint8_t attributes, SearchRec& rec,
                            std::uint8_t reported = attr::kEvery) override {
        return files_.FindFirst(mask, attributes, rec, reported);
    }
    std::uint16_t FindNext(SearchRec& rec) override { return files_.FindNext(rec); }
    DosFilePath ExpandPath(std::string_view name) override { return files_.ExpandPath(name); }
    DosPathList TypedPath(std::string_view typed) override { return files_.TypedPath(typed); }
    bool IsProgram(std::string_view path) override { return files_.IsProgram(path); }
    bool DriveDeviceAttributes(std::uint8_t drive, std::uint16_t& attributes) override {
        return files_.DriveDeviceAttributes(drive, attributes);
    }
    void CdRomDrives(std::uint16_t& count, std::uint16_t& first) override {
        files_.CdRomDrives(count, first);
    }

  private:
    DosFiles& files_;
    const EditorStandIn& editor_;
};

}  // namespace platform::host
