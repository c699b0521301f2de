// The host's file system seen as DOS drives.
#pragma once

#include <string>

#include "platform/backend.h"

namespace platform::host {

class HostFiles : public DosFiles {
public:
    std::uint16_t GetCurrentDir(std::uint8_t drive, DosPath& path) override;
    std::uint16_t ChangeDir(std::string_view path) override;
    std::uint16_t FindFirst(std::string_view mask, std::uint8_t attributes, SearchRec& rec) override;
    std::uint16_t FindNext(SearchRec& rec) override;
    DosPath ExpandPath(std::string_view name) override;
    bool FileExists(std::string_view path) override;
    bool DriveDeviceAttributes(std::uint8_t drive, std::uint16_t& attributes) override;
    void CdRomDrives(std::uint16_t& count, std::uint16_t& first) override;
    // The diskette drives for the equipment word.
    std::uint16_t EquipmentWord() const { return 0; }

    // For the hand-over to the shell: the host path of the current DOS directory, and the host
    // name of one of its entries given by its DOS name (a drive such as "C:" gives its mount
    // point; ".." stays "..").
    std::string HostCurrentDirectory();
    std::string HostNameOf(std::string_view dosName);
};

}  // namespace platform::host
