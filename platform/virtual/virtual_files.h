// The test machine's drives: directories and files held in memory with their attributes, drives
// of each kind, ready or not, and the answers of the drive probes. Paths are DOS paths; the set-up
// calls take them in upper case.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"

namespace platform::virtual_pc {

// Upper case of a-z, as DOS compares the names that the test machine holds.
std::string UpperCase(std::string_view text);

struct Entry {
    std::string name;  // 8.3, as DOS reports it
    std::uint8_t attributes;
};

struct Drive {
    DriveKind kind = DriveKind::kHardDisk;
    bool ready = true;
    std::string currentDir;  // "C:\DOS"
    // Directories by full path ("C:\", "C:\DOS"), each with its entries in the order DOS
    // reports them.
    std::map<std::string, std::vector<Entry>> directories;
    std::optional<std::uint16_t> deviceAttributes;  // overrides what the kind gives
    // The root lists "." and ".." too, as a host directory mounted in DOSBox does.
    bool rootDotEntries = false;
};

// Invariants: the current drive exists; every drive holds its root directory, and an entry's
// directory is held with all its parents. A search reads the matches found at find-first, so the
// tree may change while the program lists it.
class VirtualFiles : public DosFiles {
  public:
    // Drive C: with an empty root, current.
    VirtualFiles();

    // --- Set-up ---
    // A drive added again keeps its tree and goes back to its root.
    Drive& AddDrive(char letter, DriveKind kind = DriveKind::kHardDisk);
    Drive& drive(char letter) { return drives_.at(letter); }
    // Adds the missing parent directories; a directory that exists stays as it is.
    void AddDirectory(std::string_view path, std::uint8_t attributes = attr::kDirectory);
    // Replaces an entry of that name, which moves to the end of its directory.
    void AddFile(std::string_view path, std::uint8_t attributes = attr::kArchive);
    void Remove(std::string_view path);               // a file or a whole directory tree
    void SetCurrentDirectory(std::string_view path);  // also makes its drive current
    std::string CurrentDirectory() const;
    // Overrides the CD-ROM range that the CD-ROM drives give.
    void SetCdRomRange(std::uint16_t count, std::uint16_t first);
    // The user's home directory as a DOS path ("C:\HOME\USER"), which a typed "~" stands for
    // as on a host; empty for none.
    std::string homeDirectory;

    // --- Services ---
    std::uint16_t GetCurrentDir(std::uint8_t drive, DosPath& path) override;
    std::uint16_t ChangeDir(std::string_view path) override;
    std::uint16_t FindFirst(std::string_view mask, std::uint8_t attributes, SearchRec& rec,
                            std::uint8_t reported = attr::kEvery) override;
    std::uint16_t FindNext(SearchRec& rec) override;
    DosFilePath ExpandPath(std::string_view name) override;
    DosPathList TypedPath(std::string_view typed) override;
    bool FileExists(std::string_view path) override;
    bool IsProgram(std::string_view path) override;
    bool DriveDeviceAttributes(std::uint8_t drive, std::uint16_t& attributes) override;
    void CdRomDrives(std::uint16_t& count, std::uint16_t& first) override;

  private:
    std::map<char, Drive> drives_;
    char currentDrive_ = 'C';
    std::optional<std::pair<std::uint16_t, std::uint16_t>> cdRomRange_;
    std::vector<std::vector<Entry>> searches_;

    // The drive and full path a DOS path names, against the current directories.
    bool Resolve(std::string_view path, char& letter, std::string& full) const;
    const std::vector<Entry>* Directory(char letter, const std::string& full) const;
    void AddEntry(std::string_view path, std::uint8_t attributes);
};

}  // namespace platform::virtual_pc
