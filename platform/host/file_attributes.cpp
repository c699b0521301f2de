/*
 * Derives the DOS attribute byte from a stat result and the user's credentials alone; the entry's
 * kind is settled first, and only a regular file is tested for writing.
 */
#include "platform/host/file_attributes.h"

#include <algorithm>

#include "platform/dos_types.h"

namespace platform::host {

bool CanWrite(const struct stat& status, const Credentials& user, bool readOnlyMount) {
    if (readOnlyMount) return false;
    if (user.uid == 0) return true;
    // The first class that matches decides alone: with mode 0070 the owner is refused, even as a
    // member of the group.
    if (status.st_uid == user.uid) return (status.st_mode & S_IWUSR) != 0;
    // getgroups may leave out the effective group, so gid is compared separately.
    bool member = status.st_gid == user.gid || std::find(user.groups.begin(), user.groups.end(),
                                                         status.st_gid) != user.groups.end();
    if (member) return (status.st_mode & S_IWGRP) != 0;
    return (status.st_mode & S_IWOTH) != 0;
}

std::uint8_t DosAttributes(std::string_view hostName, const struct stat& status,
                           const Credentials& user, bool readOnlyMount) {
    std::uint8_t attributes = 0;
    if (S_ISDIR(status.st_mode)) {
        attributes = attr::kDirectory;
    } else if (S_ISREG(status.st_mode)) {
        attributes = attr::kArchive;
        if (!CanWrite(status, user, readOnlyMount)) attributes |= attr::kReadOnly;
    } else {
        attributes = attr::kSystem;
    }
    // Added to whichever kind was set: a directory ".git" gives 10h + 02h = 12h.
    if (!hostName.empty() && hostName[0] == '.') attributes |= attr::kHidden;
    return attributes;
}

}  // namespace platform::host
