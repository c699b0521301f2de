; STACKHW.EXE [FILE]: run right after TORLANE.EXE has ended, in the memory it had, the deepest
; its stack went: the bytes below the stack's top that no longer hold the start-up code's paint
; (5Ah), as a decimal line on standard output or into FILE. TORLANE.EXE's header gives the stack's
; segment (0Eh), bottom (1Ch) and top (1Eh); both programs load at the same place, since DOS gives
; each the same first free block (their names, and so their environments, have the same length);
; a piece of Torlane's code, still in that memory, is checked against the file. An .EXE and not
; a .COM, whose stack DOS would put at PSP:FFFEh, which can lie within Torlane's old stack: its
; header sets CS and SS to the PSP (FFF0h from the load segment), so that it runs as a .COM
; would, on a stack of its own.
org 0x100 - 0x20
    dw 0x5A4D                           ; "MZ"
    dw (program_end - $$) % 512
    dw (program_end - $$ + 511) / 512
    dw 0                                ; relocations
    dw 2                                ; header paragraphs
    dw 0
    dw 0xFFFF                           ; all memory, so that DOS gives the first free block
    dw 0xFFF0                           ; SS = the PSP
    dw stack_top
    dw 0
    dw start
    dw 0xFFF0                           ; CS = the PSP
    dw 0x1C
    dw 0
    dw 0, 0
start:
    mov dx, exe_name
    mov ax, 0x3D00
    int 0x21
    jc fail
    mov bx, ax
    mov dx, header
    mov cx, 0x20
    mov ah, 0x3F
    int 0x21
    jc fail
    cmp word [header], 0x5A4D
    jne fail
    ; Torlane's code past what this program overwrote must still lie in this memory: else the
    ; memory was another's.
    mov ax, 0x4200
    xor cx, cx
    mov dx, 0x20 + code_check
    int 0x21
    jc fail
    mov dx, code
    mov cx, 0x20
    mov ah, 0x3F
    int 0x21
    jc fail
    mov ah, 0x3E
    int 0x21
    mov ax, cs
    add ax, 0x10
    mov es, ax
    mov di, code_check
    mov si, code
    mov cx, 0x20
    repe cmpsb
    jne fail
    ; Torlane's data segment: its PSP (ours) + 10h + the header's SS.
    mov ax, cs
    add ax, 0x10
    add ax, [header + 0x0E]
    mov es, ax
    mov di, [header + 0x1C]
    mov cx, [header + 0x1E]
    sub cx, di
    mov al, 0x5A
    cld
    repe scasb                          ; past the paint no call ever reached
    je untouched
    dec di
untouched:
    mov ax, [header + 0x1E]
    sub ax, di
    xor dx, dx
    push cs
    pop es
    call write_decimal
    int 0x20
fail:
    mov ax, 0x4C01
    int 0x21

exe_name: db "TORLANE.EXE", 0
header: times 0x20 db 0
code: times 0x20 db 0
code_check equ 0x800                  ; past this program, within any code

%include "decimal_output.inc"

stack_bottom: times 256 db 0
stack_top:
program_end:
