// Which program stands in for the DOS editor on the host: the user's choice, read once.
#pragma once

#include <string>
#include <string_view>

namespace platform::host {

class EditorStandIn {
  public:
    // From the values of VISUAL, EDITOR and PATH (null for unset; a null or blank editor
    // variable counts as unset, an unset PATH is the shell's default list).
    EditorStandIn(const char* visual, const char* editor, const char* searchList);
    // From the process's environment as it is now.
    static EditorStandIn FromEnvironment();

    // "EDIT.COM", in any case, is the last part of the DOS path.
    static bool IsNamedBy(std::string_view dosPath);

    // The user's editor: the first word of VISUAL, else of EDITOR, else "editor", else "vi". A
    // name with a "/" is taken as it stands; a bare name is looked up along PATH only, as the
    // shell does: a program of that name in a directory being browsed is never picked up unless
    // PATH names that directory. Relative names and entries count from `currentDir`. Returns the
    // host path of an executable file, or "" when there is none.
    std::string Find(const std::string& currentDir) const;

    // PATH, or the shell's default list.
    const std::string& SearchList() const { return searchList_; }

  private:
    std::string chosen_;  // the first word of VISUAL or EDITOR, "" for neither
    std::string searchList_;
};

}  // namespace platform::host
