# TORLANE.EXE, the program for DOS itself, built by the default build whenever the toolchain is
# there: GCC with its 32-bit headers (Debian: g++-12-multilib or g++-multilib) and nasm. It is a
# sub-build (cmake/dos/) in <build>/dos/, so that its compiler and flags stay apart from the
# host's; the file is <build>/dos/TORLANE.EXE. Without the toolchain the build goes on without
# it and says so.

option(TORLANE_DOS "Build TORLANE.EXE for DOS when the toolchain is there" ON)
set(TORLANE_DOS_EXE "")
if(NOT TORLANE_DOS)
    return()
endif()

find_program(TORLANE_NASM nasm)
find_program(TORLANE_DOS_CXX NAMES g++-12 g++)
set(TORLANE_DOS_MISSING "")
if(NOT TORLANE_NASM)
    set(TORLANE_DOS_MISSING "nasm")
elseif(NOT TORLANE_DOS_CXX)
    set(TORLANE_DOS_MISSING "g++")
else()
    # -m16 takes the 32-bit headers: without the multilib package <cstdint> finds no
    # gnu/stubs-32.h.
    set(probe ${CMAKE_BINARY_DIR}/CMakeFiles/torlane_dos_probe.cpp)
    file(WRITE ${probe} "#include <algorithm>\n#include <array>\n#include <cstdint>\n"
        "#include <span>\n#include <string_view>\n")
    execute_process(COMMAND ${TORLANE_DOS_CXX} -m16 -march=i386 -std=c++20 -ffreestanding
            -fsyntax-only ${probe}
        RESULT_VARIABLE probe_result OUTPUT_QUIET ERROR_QUIET)
    if(NOT probe_result EQUAL 0)
        set(TORLANE_DOS_MISSING "the 32-bit C++ headers of ${TORLANE_DOS_CXX} (g++-12-multilib)")
    endif()
endif()
if(TORLANE_DOS_MISSING)
    message(STATUS "TORLANE.EXE skipped: no ${TORLANE_DOS_MISSING} "
        "(Debian: apt-get install nasm g++-12-multilib)")
    return()
endif()

include(ExternalProject)
set(TORLANE_DOS_BINARY_DIR ${CMAKE_BINARY_DIR}/dos)
set(TORLANE_DOS_EXE ${TORLANE_DOS_BINARY_DIR}/TORLANE.EXE)
ExternalProject_Add(torlane_dos
    SOURCE_DIR ${CMAKE_SOURCE_DIR}/cmake/dos
    BINARY_DIR ${TORLANE_DOS_BINARY_DIR}
    CMAKE_ARGS
        -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/dos/toolchain.cmake
        -DCMAKE_CXX_COMPILER=${TORLANE_DOS_CXX}
        -DCMAKE_ASM_NASM_COMPILER=${TORLANE_NASM}
        -DTORLANE_SOURCE_ROOT=${CMAKE_SOURCE_DIR}
        -DTORLANE_VERSION_TEXT=${TORLANE_VERSION_TEXT}
        -DTORLANE_WERROR=${TORLANE_WERROR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${TORLANE_DOS_EXE})
message(STATUS "TORLANE.EXE: ${TORLANE_DOS_EXE}")

# Installed beside the shell integration, for a DOS machine or an emulator to take.
install(FILES ${TORLANE_DOS_EXE} DESTINATION ${CMAKE_INSTALL_DATADIR}/torlane/dos)

# `cmake --build build --target torlane_freedos_package`: build/freedos/TORLANE.ZIP, a package
# in the layout of FreeDOS's: APPINFO/TORLANE.LSM, BIN/TORLANE.EXE, DOC/TORLANE/.
set(TORLANE_FREEDOS_DIR ${CMAKE_BINARY_DIR}/freedos)
set(TORLANE_FREEDOS_STAGE ${TORLANE_FREEDOS_DIR}/stage)
set(TORLANE_FREEDOS_ZIP ${TORLANE_FREEDOS_DIR}/TORLANE.ZIP)
string(TIMESTAMP TORLANE_FREEDOS_DATE "%Y-%m-%d" UTC)  # SOURCE_DATE_EPOCH when set
configure_file(${CMAKE_SOURCE_DIR}/cmake/dos/TORLANE.LSM.in ${TORLANE_FREEDOS_DIR}/TORLANE.LSM
    @ONLY NEWLINE_STYLE CRLF)
add_custom_command(OUTPUT ${TORLANE_FREEDOS_ZIP}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${TORLANE_FREEDOS_STAGE}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TORLANE_FREEDOS_STAGE}/APPINFO
        ${TORLANE_FREEDOS_STAGE}/BIN ${TORLANE_FREEDOS_STAGE}/DOC/TORLANE
    COMMAND ${CMAKE_COMMAND} -E copy ${TORLANE_FREEDOS_DIR}/TORLANE.LSM
        ${TORLANE_FREEDOS_STAGE}/APPINFO/TORLANE.LSM
    COMMAND ${CMAKE_COMMAND} -E copy ${TORLANE_DOS_EXE} ${TORLANE_FREEDOS_STAGE}/BIN/TORLANE.EXE
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/README.md
        ${TORLANE_FREEDOS_STAGE}/DOC/TORLANE/README.TXT
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/cmake/debian/copyright
        ${TORLANE_FREEDOS_STAGE}/DOC/TORLANE/COPYING.TXT
    COMMAND ${CMAKE_COMMAND} -E chdir ${TORLANE_FREEDOS_STAGE}
        ${CMAKE_COMMAND} -E tar cf ${TORLANE_FREEDOS_ZIP} --format=zip APPINFO BIN DOC
    DEPENDS torlane_dos ${TORLANE_FREEDOS_DIR}/TORLANE.LSM ${CMAKE_SOURCE_DIR}/README.md
        ${CMAKE_SOURCE_DIR}/cmake/debian/copyright
    VERBATIM)
add_custom_target(torlane_freedos_package DEPENDS ${TORLANE_FREEDOS_ZIP})
