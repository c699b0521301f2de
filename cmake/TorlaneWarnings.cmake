# The warnings every build shows, and warnings as errors for development and CI.

option(TORLANE_WERROR "Treat compiler warnings as errors (development and CI)" OFF)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
if(TORLANE_WERROR)
    add_compile_options(-Werror)
endif()

# GCC 12 reports overlapping copies that cannot happen inside libstdc++'s std::string
# concatenation once it is inlined at -O3 (the Release build), with sizes near 2^63: GCC bug
# 105329, fixed in GCC 13. -Wrestrict is off for that compiler series only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
endif()
