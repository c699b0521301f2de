/* TORLANE.EXE: a small-model MZ executable. The code lies at CS:0; the constants, data, bss
   and stack share one segment, SS = DS = ES, which directly follows the code. Nothing needs
   a relocation: the start-up code takes the data segment from SS, which the loader sets. The
   header is written here, from the sizes of the linked sections. */

OUTPUT_FORMAT(elf32-i386)
ENTRY(start)

STACK_SIZE = DEFINED(STACK_SIZE) ? STACK_SIZE : 0x4000;
HEADER_BYTES = 0x20;

SECTIONS
{
    .header 0 : AT(0)
    {
        SHORT(0x5A4D)                                   /* "MZ" */
        SHORT(__file_bytes % 512)                       /* bytes in the last page */
        SHORT((__file_bytes + 511) / 512)               /* 512-byte pages */
        SHORT(0)                                        /* relocations */
        SHORT(HEADER_BYTES / 16)                        /* header paragraphs */
        SHORT((__stack_top - __image_data_end + 15) / 16) /* paragraphs beyond the image */
        SHORT(0xFFFF)                                   /* at most all memory */
        SHORT(__code_paragraphs)                        /* SS, from the load segment */
        SHORT(__stack_top)                              /* SP */
        SHORT(0)                                        /* checksum */
        SHORT(start)                                    /* IP */
        SHORT(0)                                        /* CS, from the load segment */
        SHORT(0x1C)                                     /* relocation table */
        SHORT(0)                                        /* overlay */
        SHORT(__stack_bottom)                           /* where the painted stack starts */
        SHORT(__stack_top)                              /* and ends, for a reader of the file */
    }

    .text 0 : AT(HEADER_BYTES)
    {
        *(.startup)
        *(.text .text.*)
        . = ALIGN(16);
    }
    __code_bytes = SIZEOF(.text);
    __code_paragraphs = __code_bytes / 16;

    .data 0 : AT(HEADER_BYTES + __code_bytes)
    {
        /* No object lies at offset 0, which is the null pointer. */
        LONG(0) LONG(0)
        *(.rodata .rodata.*)
        . = ALIGN(4);
        __init_array_start = .;
        KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*)))
        KEEP(*(.init_array))
        __init_array_end = .;
        *(.data .data.*)
        . = ALIGN(2);
    }
    __image_data_end = .;
    __file_bytes = HEADER_BYTES + __code_bytes + SIZEOF(.data);

    .bss (NOLOAD) : ALIGN(2)
    {
        __bss_start = .;
        *(.bss .bss.*)
        *(COMMON)
        . = ALIGN(2);
        __bss_end = .;
        /* The stack, in the same section so that nothing can be placed between. */
        . = ALIGN(16);
        __stack_bottom = .;
        . += STACK_SIZE;
        __stack_top = .;
    }
    __data_segment_bytes = __stack_top;
    /* What the program keeps from the start of the data segment, in paragraphs. */
    __memory_paragraphs = (__stack_top + 15) / 16;

    /DISCARD/ : { *(.eh_frame*) *(.gcc_except_table*) *(.comment) *(.note*) }
}

ASSERT(__code_bytes <= 0x10000, "TORLANE.EXE: the code passes the 64 KB of its segment")
ASSERT(__stack_top <= 0xFFF0, "TORLANE.EXE: data, bss and stack pass the 64 KB of their segment")
ASSERT(start == 0, "TORLANE.EXE: the start-up code must come first")
