// The real-mode machine as C++ reaches it: software interrupts with every register, memory in
// other segments (the BIOS data area, the screen, the PSP and the environment), and what the
// start-up code leaves. The compiler addresses only the data segment, and assumes ES = DS, so
// every access elsewhere goes through FS, which nothing else uses.
#pragma once

#include <cstdint>

namespace platform::dos {

// Laid out as platform/dos/real_mode.asm reads and writes it.
struct Registers {
    std::uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0;
    std::uint16_t ds = 0, es = 0;
    std::uint16_t flags = 0;

    static constexpr std::uint16_t kCarry = 0x0001;
    static constexpr std::uint16_t kZero = 0x0040;
    bool Carry() const { return (flags & kCarry) != 0; }
    bool Zero() const { return (flags & kZero) != 0; }
};

inline constexpr std::uint16_t kBiosDataSegment = 0x0040;
inline constexpr std::uint16_t kColourTextSegment = 0xB800;

inline std::uint16_t DataSegment() {
    std::uint16_t ds;
    asm("mov %%ds, %0" : "=r"(ds));
    return ds;
}

// The offset of an object of the data segment, as DOS and the BIOS take pointers.
inline std::uint16_t Near(const void* p) {
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p));
}

// Registers with DS and ES set to the data segment, for calls that take pointers into it.
inline Registers WithDataSegment() {
    Registers r;
    r.ds = r.es = DataSegment();
    return r;
}

// A byte or a word of memory in another segment: the register's size picks the instruction's.
template <typename Value>
inline Value Peek(std::uint16_t segment, std::uint16_t offset) {
    Value value;
    asm volatile("mov %w1, %%fs\n\tmov %%fs:(%k2), %0"
                 : "=q"(value)
                 : "r"(segment), "r"(static_cast<std::uint32_t>(offset))
                 : "memory");
    return value;
}
inline std::uint8_t PeekByte(std::uint16_t segment, std::uint16_t offset) {
    return Peek<std::uint8_t>(segment, offset);
}
inline std::uint16_t PeekWord(std::uint16_t segment, std::uint16_t offset) {
    return Peek<std::uint16_t>(segment, offset);
}

inline void PokeWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
    asm volatile("mov %w0, %%fs\n\tmovw %w1, %%fs:(%k2)"
                 :
                 : "r"(segment), "r"(value), "r"(static_cast<std::uint32_t>(offset))
                 : "memory");
}

inline void DisableInterrupts() {
    asm volatile("cli" ::: "memory");
}
inline void EnableInterrupts() {
    asm volatile("sti" ::: "memory");
}

}  // namespace platform::dos

extern "C" {
void RealInterrupt(std::uint32_t number, platform::dos::Registers* registers);
// Interrupt 21h, 4B00h: 0, or 0x10000 + the DOS error code.
std::uint32_t ExecuteProgram(const char* path, const void* parameterBlock);
// 0, or 0x100 + the code of the critical error since the previous call.
std::uint32_t TakeCriticalError();
void InstallHandlers();
void HandOverHandlers();
void TakeBackHandlers();
extern std::uint16_t ProgramSegmentPrefix;
}

namespace platform::dos {
inline Registers Interrupt(std::uint8_t number, Registers r) {
    RealInterrupt(number, &r);
    return r;
}
}  // namespace platform::dos
