/*
 * Carries out the DOS calls on a host system. Requests go through Host() to the backend's process,
 * file, child and clock services, while path splitting and command-tail parsing are left to shared
 * platform helpers. Outcomes of directory changes, searches and executions are not returned but
 * kept in TheMachine().dos, to be fetched with IoResult or DosError. Reading the first clears it;
 * the second stays until the next search or Exec overwrites it. A child is run by SwapVectors,
 * Exec, SwapVectors again, then DosExitCode.
 */
#include "platform/dos.h"

#include <cstdlib>

#include "platform/command_tail.h"
#include "platform/dos_path.h"
#include "platform/machine.h"

namespace dos {

namespace {

using platform::TheMachine;

platform::Backend& Host() {
    return TheMachine().backend;
}

}  // namespace

int ParamCount() {
    return platform::CommandTailWordCount(Host().process->CommandTail());
}

CountedText<127> ParamStr(int n) {
    if (n < 1) return {};
    return CountedText<127>(platform::CommandTailWord(Host().process->CommandTail(), n));
}

void Halt(std::uint8_t exitCode) {
    Host().process->Terminate(exitCode, TheMachine().pc);
    std::abort();  // a host's Terminate does not return
}

void WriteStandardOutput(std::string_view text) {
    Host().process->WriteStandardOutput(text);
}

// A failed query leaves an empty dir, which is the only sign of the error: neither IoResult nor
// DosError changes.
void GetDir(std::uint8_t drive, DosPath& dir) {
    if (Host().files->GetCurrentDir(drive, dir) != 0) dir.Clear();
}

void ChDir(std::string_view path) {
    // An empty path never reaches the host, yet it still replaces an earlier unread error with 0.
    if (path.empty()) {
        TheMachine().dos.ioResult = 0;
        return;
    }
    TheMachine().dos.ioResult = Host().files->ChangeDir(path);
}

std::uint16_t IoResult() {
    std::uint16_t result = TheMachine().dos.ioResult;
    TheMachine().dos.ioResult = 0;
    return result;
}

std::uint16_t DosError() {
    return TheMachine().dos.dosError;
}

void FindFirst(std::string_view mask, std::uint8_t attributes, SearchRec& rec,
               std::uint8_t reported) {
    // Success is stored as well, so a search loop can run until DosError turns nonzero.
    TheMachine().dos.dosError = Host().files->FindFirst(mask, attributes, rec, reported);
}

void FindNext(SearchRec& rec) {
    TheMachine().dos.dosError = Host().files->FindNext(rec);
}

bool FSplit(std::string_view path, DosPath& dir, CountedText<8>& name, CountedText<4>& ext) {
    return platform::SplitPath(path, dir, name, ext);
}

DosFilePath FExpand(std::string_view name) {
    return Host().files->ExpandPath(name);
}

DosPathList TypedPath(std::string_view typed) {
    return Host().files->TypedPath(typed);
}

bool IsProgram(std::string_view path) {
    return Host().files->IsProgram(path);
}

CountedText<255> GetEnv(std::string_view name) {
    return Host().process->GetEnvironment(name);
}

CountedText<79> FSearch(std::string_view name, std::string_view list) {
    return platform::SearchAlong(
        name, list, [](std::string_view path) { return Host().files->FileExists(path); });
}

void SwapVectors() {
    // A reference, so the flip below is kept for the next call: the first call hands the terminal
    // over, the second takes it back. Calls must come in pairs around a child.
    bool& swappedOut = TheMachine().dos.vectorsSwapped;
    swappedOut = !swappedOut;
    if (swappedOut)
        Host().processes->HandOverTerminal();
    else
        Host().processes->TakeBackTerminal();
}

void Exec(std::string_view path, std::string_view commandTail) {
    // A DOS directory of 67 characters, a backslash and an 8.3 name.
    constexpr std::size_t kMaxPath = 80;
    // The tail area of a PSP has 128 bytes: a length byte, up to 126 characters and the closing
    // carriage return.
    constexpr std::size_t kMaxTail = 126;
    TheMachine().dos.dosError =
        Host().processes->Execute(path.substr(0, kMaxPath), commandTail.substr(0, kMaxTail));
}

std::uint16_t DosExitCode() {
    return Host().processes->TakeChildExitCode();
}

void GetDate(std::uint16_t& year, std::uint8_t& month, std::uint8_t& day, std::uint8_t& dayOfWeek) {
    // One clock reading supplies all four fields, so they cannot come from different sides of
    // midnight.
    DosDateTime now = Host().clock->Now();
    year = now.year;
    month = now.month;
    day = now.day;
    dayOfWeek = now.dayOfWeek;
}

void GetTime(std::uint8_t& hour, std::uint8_t& minute, std::uint8_t& second,
             std::uint8_t& hundredths) {
    DosDateTime now = Host().clock->Now();
    hour = now.hour;
    minute = now.minute;
    second = now.second;
    hundredths = now.hundredths;
}

std::uint16_t EquipmentList() {
    return TheMachine().pc.EquipmentList();
}

bool IsDriveRemote(std::uint8_t drive, std::uint16_t& attributes) {
    return Host().files->DriveDeviceAttributes(drive, attributes);
}

bool CdRomInstallationCheck(std::uint16_t& count, std::uint16_t& first) {
    // The result is true in every case, so callers must judge by the count; it starts at 0 for a
    // host that reports no drives.
    count = 0;
    Host().files->CdRomDrives(count, first);
    return true;
}

}  // namespace dos
