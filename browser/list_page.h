// One page of the list as the menu items of a window slot.
#pragma once

#include <cstdint>

#include "browser/entry_table.h"

// The lines of one page of the list.
inline constexpr std::uint8_t kPageLines = 9;

// Up to kPageLines items of exactly 24 characters from entry scrollOffset + 1 on, each with its
// icon as the hot letter. Items beyond the new itemCount keep their old texts.
void RenderPage(const EntryTable& table, std::uint16_t scrollOffset, std::uint8_t windowNo);
