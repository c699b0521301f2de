# TORLANE.EXE's toolchain: Debian's GCC (given as CMAKE_CXX_COMPILER) and nasm, producing 32-bit
# ELF objects of 16-bit code that GNU ld links; cmake/dos/CMakeLists.txt sets the code's flags.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_CXX_FLAGS_INIT "-m16 -march=i386 -ffreestanding")
set(CMAKE_ASM_NASM_OBJECT_FORMAT elf32)
