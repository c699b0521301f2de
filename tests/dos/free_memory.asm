; MEMFREE.COM [FILE]: the largest block of conventional memory a program started now would get,
; in bytes, as a decimal line on standard output or into FILE. Run from the DOS prompt and as a
; child of TORLANE.EXE, the difference is the memory Torlane holds while a child runs.
org 0x100
    mov sp, stack_top
    mov bx, (stack_top - $$ + 0x100 + 15) / 16  ; keep only this program (with its PSP)
    mov ah, 0x4A
    int 0x21
    mov bx, 0xFFFF                      ; more than there is: DOS answers the largest block
    mov ah, 0x48
    int 0x21
    mov ax, bx                          ; paragraphs to bytes: DX:AX = BX * 16
    mov cx, 16
    mul cx
    call write_decimal
    int 0x20

%include "decimal_output.inc"

stack_bottom: times 256 db 0
stack_top:
