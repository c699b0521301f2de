#include "platform/host/host_files.h"

namespace platform::host {

std::uint16_t HostFiles::GetCurrentDir(std::uint8_t, DosPath& path) {
    path = DosPath("C:\\");
    return 0;
}
std::uint16_t HostFiles::ChangeDir(std::string_view) { return dos_error::kPathNotFound; }
std::uint16_t HostFiles::FindFirst(std::string_view, std::uint8_t, SearchRec&) {
    return dos_error::kNoMoreFiles;
}
std::uint16_t HostFiles::FindNext(SearchRec&) { return dos_error::kNoMoreFiles; }
DosPath HostFiles::ExpandPath(std::string_view name) { return DosPath(name); }
bool HostFiles::FileExists(std::string_view) { return false; }
bool HostFiles::DriveDeviceAttributes(std::uint8_t, std::uint16_t&) { return false; }
void HostFiles::CdRomDrives(std::uint16_t&, std::uint16_t&) {}
std::string HostFiles::HostCurrentDirectory() { return "/"; }
std::string HostFiles::HostNameOf(std::string_view dosName) { return std::string(dosName); }

}  // namespace platform::host
