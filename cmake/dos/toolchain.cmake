# TORLANE.EXE's compiler: Debian's GCC emitting 16-bit real-mode code for a 386 (without
# -march=i386, -m16 uses SSE2 and CMOV, which a 386 or DOSBox's default CPU lacks), freestanding,
# with neither exceptions nor RTTI at run time, no position independence (16-bit relocations
# cannot be position-independent) and no stack protector (it would need the C library).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(CMAKE_CXX_FLAGS_INIT "-m16 -march=i386 -Os -ffreestanding -fno-exceptions -fno-rtti \
-fno-pie -fno-stack-protector -fno-threadsafe-statics -fno-asynchronous-unwind-tables \
-fno-unwind-tables -ffunction-sections -fdata-sections -fno-tree-loop-distribute-patterns \
-fcallgraph-info=su")
set(CMAKE_ASM_NASM_OBJECT_FORMAT elf32)
