// A small program for the test on FAT volumes: a directory as the program's search sees it.
//
//   dos_listing DIRECTORY
//
// Prints one line per entry of the directory, as the real host's drives show it: its short name,
// a tab, its host name. The entries come in the order of the search; "." and ".." are left out.
// Exit code 0, or 1 when the directory cannot be searched.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/host/host_files.h"

int main(int argc, char** argv) {
    if (argc != 2 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: dos_listing DIRECTORY\n");
        return 1;
    }
    platform::host::HostFiles files;
    constexpr std::uint8_t kEveryEntry = 0x37;
    platform::SearchRec rec;
    std::uint16_t error = files.FindFirst("*.*", kEveryEntry, rec);
    for (; error == 0; error = files.FindNext(rec)) {
        std::string name(rec.name.View());
        if (name == "." || name == "..") continue;
        std::printf("%s\t%s\n", name.c_str(), files.HostNameOf(name).c_str());
    }
    return error == platform::dos_error::kNoMoreFiles ? 0 : 1;
}
