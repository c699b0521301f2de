// What a host component that works with host paths needs of the drives: the few translations
// between DOS and host paths, without the file system's searches and state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_types.h"
#include "platform/host/program_kinds.h"

namespace platform::host {

class HostPaths {
  public:
    virtual ~HostPaths() = default;
    // The host path of the current DOS directory (of its deepest part that still exists).
    virtual std::string HostCurrentDirectory() = 0;
    // The host path a DOS path names. Returns 0, or a DOS error code; with 2 (only its last
    // component is missing) hostPath still holds where it would be.
    virtual std::uint16_t HostPathOf(std::string_view dosPath, std::string& hostPath) = 0;
    // A host search list ("/usr/bin:/bin") as the DOS forms of its directories, joined by ";";
    // entries without a DOS form are left out.
    virtual DosPathList DosSearchList(std::string_view hostList) = 0;
    // Whether two host paths name the same directory (or file), as the host sees them.
    virtual bool SameDirectory(const std::string& a, const std::string& b) = 0;
    // What the file a DOS path names runs as, with its host path ("" when it has none).
    virtual ProgramKind ProgramAt(std::string_view dosPath, std::string& hostPath) = 0;
};

}  // namespace platform::host
