// The few routines a freestanding build still calls: the memory functions the compiler emits
// for copies and comparisons, and the ends of the library's checks that cannot be reached from
// correct code (they end the program as a failed check would).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/dos/real_mode.h"

namespace {
// Interrupt 21h, 4Ch with the code the run time ends with on an internal error.
[[noreturn]] void Fail() {
    platform::dos::Registers r;
    r.ax = 0x4CFF;
    platform::dos::Interrupt(0x21, r);
    for (;;) {
    }
}
}  // namespace

extern "C" {

void* memcpy(void* to, const void* from, std::size_t n) {
    auto* d = static_cast<unsigned char*>(to);
    const auto* s = static_cast<const unsigned char*>(from);
    while (n--) *d++ = *s++;
    return to;
}

void* memmove(void* to, const void* from, std::size_t n) {
    auto* d = static_cast<unsigned char*>(to);
    const auto* s = static_cast<const unsigned char*>(from);
    if (d < s) {
        while (n--) *d++ = *s++;
    } else {
        while (n--) d[n] = s[n];
    }
    return to;
}

void* memset(void* to, int value, std::size_t n) {
    auto* d = static_cast<unsigned char*>(to);
    while (n--) *d++ = static_cast<unsigned char>(value);
    return to;
}

int memcmp(const void* a, const void* b, std::size_t n) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    for (; n--; ++x, ++y)
        if (*x != *y) return *x < *y ? -1 : 1;
    return 0;
}

void* memchr(const void* s, int c, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(s);
    for (; n--; ++p)
        if (*p == static_cast<unsigned char>(c)) return const_cast<unsigned char*>(p);
    return nullptr;
}

std::size_t strlen(const char* s) {
    std::size_t n = 0;
    while (s[n]) ++n;
    return n;
}

void abort() {
    Fail();
}

// The runtime's own names, which the compiler's code calls.
void __cxa_pure_virtual() {  // NOLINT(bugprone-reserved-identifier)
    Fail();
}

}  // extern "C"

namespace std {
void __throw_out_of_range_fmt(const char*, ...) {  // NOLINT(bugprone-reserved-identifier)
    Fail();
}
}  // namespace std
