#include "shell/keyboard_handover.h"

#include "platform/bios.h"
#include "platform/pc.h"

// Keys reach the emulated ring only while the program waits for input, so nothing can store
// a key between the reads and writes below: they need no interrupt lock.
void TypeIntoKeyboard(const platform::DosName& name) {
    bios::ClearKeyboardBuffer();
    for (std::size_t i = 0; i < name.Length(); ++i) {
        std::uint16_t tail = bios::ReadDataWord(platform::bda::kKeyboardTail);
        bios::WriteDataWord(tail, name[i]);
        bios::WriteDataWord(platform::bda::kKeyboardTail, static_cast<std::uint16_t>(tail + 2));
    }
}
