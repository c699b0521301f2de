// A fixed array numbered from 1, as the program's records count their items and windows.
#pragma once

#include <array>
#include <cstddef>

template <typename T, std::size_t N>
struct Numbered {
    std::array<T, N> elements{};

    constexpr T& operator[](std::size_t number) { return elements[number - 1]; }
    constexpr const T& operator[](std::size_t number) const { return elements[number - 1]; }
    static constexpr std::size_t Size() { return N; }
};
