; The interrupt calls and handlers that C++ cannot write: a software interrupt with a given
; number and every register set, the execution of a child program (which may lose SS:SP on
; old DOS versions), and the run time's own handlers of Ctrl-C and critical errors with their
; swap against the vectors found at start. Called from C++ with 32-bit return addresses.

bits 16

section .text

; Register record, as platform/dos/real_mode.h declares it.
R_AX equ 0
R_BX equ 2
R_CX equ 4
R_DX equ 6
R_SI equ 8
R_DI equ 10
R_BP equ 12
R_DS equ 14
R_ES equ 16
R_FLAGS equ 18

; What the C++ caller expects kept across a call. SAVE_CALLER_REGISTERS pushes 4 x 4 + 2 x 2
; bytes; above them the 4-byte return address, so the arguments start at [esp + 24].
%macro SAVE_CALLER_REGISTERS 0
    push ebp
    push ebx
    push esi
    push edi
    push ds
    push es
%endmacro
%macro RESTORE_CALLER_REGISTERS 0
    pop es
    pop ds
    pop edi
    pop esi
    pop ebx
    pop ebp
%endmacro

global RealInterrupt
; void RealInterrupt(std::uint32_t number, Registers* registers)
RealInterrupt:
    SAVE_CALLER_REGISTERS
    mov eax, [esp + 24]
    mov [cs:.number], al
    jmp short .flush        ; the modified instruction must not be in the prefetch queue
.flush:
    mov ebx, [esp + 28]
    mov [cs:registers], bx
    mov [cs:data_segment], ds
    mov ax, [bx + R_ES]
    mov es, ax
    mov ax, [bx + R_AX]
    mov cx, [bx + R_CX]
    mov dx, [bx + R_DX]
    mov si, [bx + R_SI]
    mov di, [bx + R_DI]
    mov bp, [bx + R_BP]
    push word [bx + R_DS]
    mov bx, [bx + R_BX]
    pop ds
    db 0xCD                 ; int imm8
.number:
    db 0
    pushf
    push ds
    push bx
    mov ds, [cs:data_segment]
    mov bx, [cs:registers]
    pop word [bx + R_BX]
    pop word [bx + R_DS]
    pop word [bx + R_FLAGS]
    mov [bx + R_AX], ax
    mov [bx + R_CX], cx
    mov [bx + R_DX], dx
    mov [bx + R_SI], si
    mov [bx + R_DI], di
    mov [bx + R_BP], bp
    mov [bx + R_ES], es
    RESTORE_CALLER_REGISTERS
    o32 ret

global ExecuteProgram
; std::uint32_t ExecuteProgram(const char* path, const void* parameterBlock)
; Interrupt 21h, 4B00h with DS:DX = path and ES:BX = the block, both in the data segment.
; Returns 0, or 0x10000 + the DOS error code.
ExecuteProgram:
    SAVE_CALLER_REGISTERS
    mov edx, [esp + 24]
    mov ebx, [esp + 28]
    mov [cs:saved_ss], ss
    mov [cs:saved_sp], sp
    mov ax, ds
    mov es, ax
    mov ax, 0x4B00
    int 0x21
    cli
    mov ss, [cs:saved_ss]
    mov sp, [cs:saved_sp]
    sti
    RESTORE_CALLER_REGISTERS
    jc .failed
    xor eax, eax
    o32 ret
.failed:
    movzx eax, ax
    or eax, 0x10000
    o32 ret

global TakeCriticalError
; std::uint32_t TakeCriticalError(): 0, or 0x100 + the error code of the last critical error
; since the previous call.
TakeCriticalError:
    xor eax, eax
    xchg ax, [cs:critical_error]
    o32 ret

global InstallHandlers
; void InstallHandlers(): the vectors found at start kept, the run time's own set.
InstallHandlers:
    push ebx
    push es
    mov ax, 0x3523
    int 0x21
    mov [cs:dos_ctrl_c], bx
    mov [cs:dos_ctrl_c + 2], es
    mov ax, 0x3524
    int 0x21
    mov [cs:dos_critical], bx
    mov [cs:dos_critical + 2], es
    pop es
    pop ebx
    ; fall through

global TakeBackHandlers
; void TakeBackHandlers(): the run time's handlers set again after a child.
TakeBackHandlers:
    push ds
    push edx
    mov ax, cs
    mov ds, ax
    mov dx, ctrl_c_handler
    mov ax, 0x2523
    int 0x21
    mov dx, critical_error_handler
    mov ax, 0x2524
    int 0x21
    pop edx
    pop ds
    o32 ret

global HandOverHandlers
; void HandOverHandlers(): the vectors found at start set again, for a child.
HandOverHandlers:
    push ds
    push edx
    lds dx, [cs:dos_ctrl_c]
    mov ax, 0x2523
    int 0x21
    lds dx, [cs:dos_critical]
    mov ax, 0x2524
    int 0x21
    pop edx
    pop ds
    o32 ret

; Ctrl-C and Ctrl-Break: ignored, DOS goes on with the call it was in.
ctrl_c_handler:
    iret

; A critical error (a drive not ready, a diskette missing): its code is kept for the I/O
; result, and the call fails instead of asking "Abort, Retry, Fail?".
critical_error_handler:
    push di
    and di, 0xFF
    or di, 0x100
    mov [cs:critical_error], di
    pop di
    mov al, 3               ; fail the call
    iret

registers: dw 0
data_segment: dw 0
saved_ss: dw 0
saved_sp: dw 0
critical_error: dw 0
dos_ctrl_c: dd 0
dos_critical: dd 0
