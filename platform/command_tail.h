// The words of a DOS command tail, as a program reads its parameters: runs of characters above
// the space.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

constexpr bool IsWordSeparator(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

// The n-th word (1-based) of the command tail, empty when there are fewer.
constexpr std::string_view CommandTailWord(std::string_view tail, int n) {
    int index = 0;
    std::size_t i = 0;
    while (i < tail.size()) {
        while (i < tail.size() && IsWordSeparator(tail[i])) ++i;
        if (i == tail.size()) break;
        std::size_t start = i;
        while (i < tail.size() && !IsWordSeparator(tail[i])) ++i;
        if (++index == n) return tail.substr(start, i - start);
    }
    return {};
}

// How many words the command tail holds.
constexpr int CommandTailWordCount(std::string_view tail) {
    int count = 0;
    while (!CommandTailWord(tail, count + 1).empty()) ++count;
    return count;
}

}  // namespace platform
