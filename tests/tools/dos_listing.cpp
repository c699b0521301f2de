// A small program for the test on FAT volumes: a directory as the program's search sees it.
//
//   dos_listing DIRECTORY [ATTRIBUTES]
//
// Prints one line per entry of the directory, as the real host's drives show it to a search for
// the attribute byte given (a number, 0x37 unless given: every entry): its short name, a tab, its
// host name, a tab, its attribute byte in hex. The entries come in the order of the search; "."
// and ".." are left out. The directory becomes the current one, and the start directory is
// worked out from it as at every start. Exit code 0, or 1 when the directory cannot be searched.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/host/host_files.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3 || chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: dos_listing DIRECTORY [ATTRIBUTES]\n");
        return 1;
    }
    platform::host::HostFiles files;
    constexpr unsigned long kEveryEntry = 0x37;
    const auto attributes =
        static_cast<std::uint8_t>(argc == 3 ? std::strtoul(argv[2], nullptr, 0) : kEveryEntry);
    platform::SearchRec rec;
    std::uint16_t error = files.FindFirst("*.*", attributes, rec);
    for (; error == 0; error = files.FindNext(rec)) {
        std::string name(rec.name.View());
        if (name == "." || name == "..") continue;
        std::printf("%s\t%s\t%02x\n", name.c_str(), files.HostNameOf(name).c_str(), rec.attr);
    }
    return error == platform::dos_error::kNoMoreFiles ? 0 : 1;
}
