// The DOS attribute byte of a host entry, from its status alone: nothing is opened.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <string_view>

#include "platform/host/host_file_system.h"

namespace platform::host {

// Whether the user may write the file as its permission bits say: the owner's bits for its
// owner, the group's for a member, the others' for everyone else; root passes them all. A file
// system mounted read-only writes nothing.
bool CanWrite(const struct stat& status, const Credentials& user, bool readOnlyMount);

// Directory 10h (a link to one too); a regular file archive 20h, plus read-only 01h when the
// user cannot write it; FIFOs, sockets and devices system 04h; a host name beginning with a dot
// hidden 02h. `status` is that of the link's target.
std::uint8_t DosAttributes(std::string_view hostName, const struct stat& status,
                           const Credentials& user, bool readOnlyMount);

}  // namespace platform::host
