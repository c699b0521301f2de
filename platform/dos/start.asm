; The program's entry on DOS: the small model's segments set up, .bss cleared, the stack painted
; so that its high-water mark can be read, the memory past the stack given back to DOS for the
; children, the static constructors run, then the C++ entry. Everything here is 16-bit code;
; the C++ code calls with 32-bit return addresses (o32 call / o32 ret).

bits 16

extern TorlaneDosMain
extern __bss_start, __bss_end, __stack_bottom, __stack_top
extern __init_array_start, __init_array_end
extern __memory_paragraphs

global start
global ProgramSegmentPrefix
global kStackPaint

kStackPaint equ 0x5A        ; the byte the unused stack holds

section .data
ProgramSegmentPrefix: dw 0

section .startup progbits alloc exec
start:
    ; DOS has set SS:SP from the header (SS = the data segment) and DS = ES = the PSP.
    mov ax, ss
    mov ds, ax
    mov [ProgramSegmentPrefix], es
    mov es, ax
    cld
    ; .bss holds zeros; the loader leaves whatever was in memory.
    mov di, __bss_start
    mov cx, __bss_end
    sub cx, di
    xor al, al
    rep stosb
    ; The stack below the current pointer gets the paint.
    mov di, __stack_bottom
    mov cx, sp
    sub cx, di
    mov al, kStackPaint
    rep stosb
    ; Keep the PSP, code, data, bss and stack; the rest is for the programs run from here.
    mov es, [ProgramSegmentPrefix]
    mov bx, ss
    add bx, __memory_paragraphs
    sub bx, [ProgramSegmentPrefix]
    mov ah, 0x4A
    int 0x21
    mov ax, ds
    mov es, ax
    ; 32-bit code addresses the stack through ESP: its upper half must be zero.
    movzx esp, sp
    xor ebp, ebp
    mov si, __init_array_start
.constructors:
    cmp si, __init_array_end
    jae .run
    push si
    mov eax, [si]
    call eax                ; a near call with a 32-bit return address, as C++ returns
    pop si
    add si, 4
    jmp .constructors
.run:
    call dword TorlaneDosMain
.hang:                      ; TorlaneDosMain never returns
    hlt
    jmp .hang
