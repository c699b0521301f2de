// What every fuzz target shares: a broken invariant aborts with its reason, so that libFuzzer
// keeps the input that broke it like a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Checked in every build type; NDEBUG must not turn the targets into crash-only tests.
#define FUZZ_CHECK(condition)                                           \
    do {                                                                \
        if (!(condition)) fuzz::Broken(#condition, __FILE__, __LINE__); \
    } while (false)

namespace fuzz {

[[noreturn]] inline void Broken(const char* what, const char* file, int line) {
    std::fprintf(stderr, "broken invariant at %s:%d: %s\n", file, line, what);
    std::abort();
}

// A deterministic stream of numbers from the input, for choices that must not cost input bytes
// of their own (where to split, in which order to feed).
class Shuffler {
  public:
    explicit Shuffler(std::string_view data) {
        for (char c : data) state_ = (state_ ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
    }
    std::uint64_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return state_;
    }
    // 0..bound-1; bound > 0.
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }

  private:
    std::uint64_t state_ = 14695981039346656037ull;
};

}  // namespace fuzz
