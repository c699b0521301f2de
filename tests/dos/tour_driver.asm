; The tours' resident driver (a .COM program): it plays a script of keys and mouse events to the
; program under test and records what the program shows, from outside it.
;
; At load it reads D:\SCRIPT.BIN, creates D:\TOUR.REC and stays resident with
; - interrupt 16h: a key test or read that finds the BIOS keyboard ring empty is a wait. The
;   screen is recorded, then the next event of the script is delivered (a key into the ring, a
;   mouse event into the driver below) and the call goes on to the BIOS. With the script used
;   up the program is ended with exit code 254.
; - interrupt 33h: a mouse driver of functions 2-5 and the wheel extension's 11h, fed by the
;   script only (the pointer starts at 320,96, 8 units per cell, a wheel notch moves it 2 rows).
; - interrupt 21h: a standing clock (functions 2Ah and 2Ch answer the script's date and time);
;   each execute (4B00h) and each end of a process (00h, 31h, 4Ch) is recorded.
;
; SCRIPT.BIN: the date and time (year word, month, day, weekday, hour, minute, second,
; hundredths: 9 bytes), the mouse (0 the driver below, 1 no driver: an empty vector, 2 no
; driver: a vector at a bare IRET), then events of 5 bytes: kind byte, two words a and b.
;   1 key (a: the key word)    2 pointer to a,b      3 left press on cell a,b (1-based)
;   4 wheel by a notches (signed, positive towards the user)
;   6 the clock on by a hundredths (within the day)
; TOUR.REC: records of a kind byte, a length word and that many bytes:
;   'S' a wait: the mode byte, the cursor (column, row: 0-based), the cursor shape (start line,
;       end line), then the 4000 bytes of the text page
;   'X' an execute: the program's path (ASCIIZ), then the command tail (its length byte first)
;   'E' an end: the exit code, the drive (0 = A:), the directory (ASCIIZ, 64 bytes), the number
;       of key words in the ring and the words, then the screen as in 'S'
;   'Z' the script was used up at a wait
        cpu     386
        org     100h

SCRIPT_MAX      equ     2000                    ; events
BDA             equ     40h

start:  jmp     install

old16   dd      0
old21   dd      0
old33   dd      0
datetime:
year    dw      0
month   db      0
day     db      0
weekday db      0
hour    db      0
minute  db      0
second  db      0
hundred db      0
mouse   db      0
events  dw      0                               ; events in the script
next    dw      0                               ; the next one to deliver
busy    db      0                               ; inside our own DOS calls
; The mouse, as the test machine's driver keeps it.
mx      dw      320
my      dw      96
presses dw      0
pressx  dw      0
pressy  dw      0
wheelon db      0
notches dw      0
recname db      'D:\TOUR.REC', 0

; --- Calls to the previous DOS handler, never through our own ---
dos:    pushf
        call    far [cs:old21]
        ret

; Appends the record of kind AL, CX bytes at DS:SI (CX = 0: only the header), with the
; payload's length DX (for records written in pieces, see append_more). Keeps DS.
; Out: BX = the open handle (closed by close_rec).
open_rec:
        push    ax
        push    cx
        push    dx
        push    ds
        push    cs
        pop     ds
        mov     ax, 3D01h                       ; open for writing
        mov     dx, recname
        call    dos
        mov     bx, ax
        mov     ax, 4202h                       ; to the end
        xor     cx, cx
        xor     dx, dx
        call    dos
        pop     ds
        pop     dx
        pop     cx
        pop     ax
        mov     [cs:hdr], al
        mov     [cs:hdr+1], dx
        push    ds
        push    cx
        push    dx
        push    cs
        pop     ds
        mov     ah, 40h
        mov     cx, 3
        mov     dx, hdr
        call    dos
        pop     dx
        pop     cx
        pop     ds
        ret
hdr     db      0, 0, 0

; Writes CX bytes at DS:SI to handle BX.
append_more:
        mov     ah, 40h
        mov     dx, si
        call    dos
        ret

close_rec:
        mov     ah, 3Eh
        call    dos
        ret

; The screen part of 'S' and 'E': mode, cursor, shape, 4000 bytes. Handle in BX.
SCREEN_BYTES    equ     5 + 4000
write_screen:
        push    ds
        push    es
        push    BDA
        pop     es
        mov     al, [es:49h]
        mov     [cs:scr], al
        mov     ax, [es:50h]
        mov     [cs:scr+1], ax
        mov     ax, [es:60h]                    ; end line, start line
        mov     [cs:scr+3], ah
        mov     [cs:scr+4], al
        push    cs
        pop     ds
        mov     si, scr
        mov     cx, 5
        call    append_more
        mov     ax, 0B800h
        cmp     byte [es:49h], 7
        jne     .colour
        mov     ax, 0B000h
.colour:
        mov     ds, ax
        xor     si, si
        mov     cx, 4000
        call    append_more
        pop     es
        pop     ds
        ret
scr     db      0, 0, 0, 0, 0

save_all:
        pop     word [cs:ret_to]
        pusha
        push    ds
        push    es
        jmp     word [cs:ret_to]
restore_all:
        pop     word [cs:ret_to]
        pop     es
        pop     ds
        popa
        jmp     word [cs:ret_to]
ret_to  dw      0

; --- Interrupt 16h ---
int16:  cmp     byte [cs:busy], 0
        jne     .chain
        cmp     ah, 00h
        je      .key
        cmp     ah, 01h
        je      .key
        cmp     ah, 10h
        je      .key
        cmp     ah, 11h
        jne     .chain
.key:   push    ax
        push    ds
        push    BDA
        pop     ds
        mov     ax, [1Ah]
        cmp     ax, [1Ch]
        pop     ds
        pop     ax
        jne     .chain
        call    a_wait
.chain: jmp     far [cs:old16]

a_wait: call    save_all
        mov     byte [cs:busy], 1
        mov     al, 'S'
        mov     dx, SCREEN_BYTES
        call    open_rec
        call    write_screen
        call    close_rec
        mov     si, [cs:next]
        cmp     si, [cs:events]
        jae     .used_up
        inc     word [cs:next]
        imul    si, si, 5
        add     si, script
        call    deliver
        mov     byte [cs:busy], 0
        call    restore_all
        ret
.used_up:
        mov     al, 'Z'
        xor     dx, dx
        call    open_rec
        call    close_rec
        mov     ax, 4CFEh
        call    dos                             ; no return

; Delivers the event at CS:SI.
deliver:
        mov     al, [cs:si]
        mov     cx, [cs:si+1]
        mov     dx, [cs:si+3]
        cmp     al, 1
        je      .key
        cmp     al, 2
        je      .pointer
        cmp     al, 3
        je      .press
        cmp     al, 4
        je      .wheel
        cmp     al, 6
        je      .tick
        ret
.tick:  movzx   ax, byte [cs:hundred]
        add     ax, cx
        mov     cl, 100
        div     cl                              ; AL whole seconds, AH hundredths
        mov     [cs:hundred], ah
        add     al, [cs:second]
        xor     ah, ah
        mov     cl, 60
        div     cl
        mov     [cs:second], ah
        add     al, [cs:minute]
        xor     ah, ah
        div     cl
        mov     [cs:minute], ah
        add     [cs:hour], al
        ret
.key:   push    ds
        push    BDA
        pop     ds
        cli
        mov     bx, [1Ch]
        mov     [bx], cx
        add     bx, 2
        cmp     bx, [82h]
        jb      .in
        mov     bx, [80h]
.in:    mov     [1Ch], bx
        sti
        pop     ds
        ret
.pointer:
        call    set_pointer
        ret
.press: dec     cx
        shl     cx, 3
        dec     dx
        shl     dx, 3
        call    clamp
        mov     [cs:pressx], cx
        mov     [cs:pressy], dx
        inc     word [cs:presses]
        ret
.wheel: mov     ax, cx
        add     ax, [cs:notches]
        cmp     ax, 127
        jle     .low
        mov     ax, 127
.low:   cmp     ax, -127
        jge     .keep
        mov     ax, -127
.keep:  mov     [cs:notches], ax
        mov     dx, cx
        shl     dx, 4                           ; 2 rows of 8 units a notch
        add     dx, [cs:my]
        mov     cx, [cs:mx]
        call    set_pointer
        ret

; CX, DX into 0..639, 0..199 (signed).
clamp:  cmp     cx, 0
        jge     .x1
        xor     cx, cx
.x1:    cmp     cx, 639
        jle     .y0
        mov     cx, 639
.y0:    cmp     dx, 0
        jge     .y1
        xor     dx, dx
.y1:    cmp     dx, 199
        jle     .done
        mov     dx, 199
.done:  ret

set_pointer:
        call    clamp
        mov     [cs:mx], cx
        mov     [cs:my], dx
        ret

; --- Interrupt 33h ---
int33:  cmp     ax, 2
        je      .iret
        cmp     ax, 3
        je      .position
        cmp     ax, 4
        je      .set
        cmp     ax, 5
        je      .count
        cmp     ax, 11h
        je      .wheel
        jmp     far [cs:old33]
.iret:  iret
.position:
        mov     cx, [cs:mx]
        mov     dx, [cs:my]
        xor     bx, bx
        cmp     byte [cs:wheelon], 0
        je      .iret
        mov     bh, [cs:notches]
        mov     word [cs:notches], 0
        iret
.set:   push    cx
        push    dx
        call    set_pointer
        pop     dx
        pop     cx
        iret
.count: xor     ax, ax                          ; no button is down
        cmp     bx, 0
        jne     .other
        mov     bx, [cs:presses]
        mov     word [cs:presses], 0
        mov     cx, [cs:pressx]
        mov     dx, [cs:pressy]
        iret
.other: xor     bx, bx
        iret
.wheel: mov     byte [cs:wheelon], 1
        mov     word [cs:notches], 0
        mov     ax, 574Dh
        mov     cx, 1
        iret

; --- Interrupt 21h ---
int21:  cmp     byte [cs:busy], 0
        jne     .chain
        cmp     ah, 2Ah
        je      .date
        cmp     ah, 2Ch
        je      .time
        cmp     ax, 4B00h
        je      .exec
        cmp     ah, 4Ch
        je      .end
        cmp     ah, 31h
        je      .end
        cmp     ah, 00h
        jne     .chain
        mov     al, 0
.end:   call    record_end
.chain: jmp     far [cs:old21]
.date:  mov     cx, [cs:year]
        mov     dx, [cs:month]                  ; DL month, DH day: swapped below
        xchg    dl, dh
        mov     al, [cs:weekday]
        iret
.time:  mov     cx, [cs:hour]                   ; CL hour, CH minute: swapped below
        xchg    cl, ch
        mov     dx, [cs:second]
        xchg    dl, dh
        iret
.exec:  call    record_exec
        jmp     .chain

; 'X': DS:DX the path, ES:BX the parameter block.
record_exec:
        call    save_all
        mov     byte [cs:busy], 1
        mov     [cs:pblock], bx
        mov     [cs:pblock+2], es
        mov     di, dx
.len:   cmp     byte [di], 0
        je      .got
        inc     di
        jmp     .len
.got:   inc     di
        sub     di, dx
        mov     [cs:pathlen], di                ; the path with its 0
        push    ds
        les     bx, [cs:pblock]
        lds     si, [es:bx+2]                   ; the command tail
        mov     al, [si]
        pop     ds
        xor     ah, ah
        inc     ax
        add     ax, di
        mov     si, dx
        mov     dx, ax
        mov     al, 'X'
        call    open_rec
        mov     cx, [cs:pathlen]
        call    append_more                     ; the path
        les     di, [cs:pblock]
        lds     si, [es:di+2]
        mov     cl, [si]
        xor     ch, ch
        inc     cx
        call    append_more                     ; the tail
        call    close_rec
        mov     byte [cs:busy], 0
        call    restore_all
        ret
pblock  dd      0
pathlen dw      0

; 'E': AL the exit code.
record_end:
        call    save_all
        mov     byte [cs:busy], 1
        push    cs
        pop     ds
        push    cs
        pop     es
        mov     [endrec], al
        mov     ah, 19h
        call    dos
        mov     [endrec+1], al
        mov     di, endrec+2
        mov     cx, 64
        xor     al, al
        rep     stosb
        mov     ah, 47h
        xor     dl, dl
        mov     si, endrec+2
        call    dos
        ; the key words waiting in the ring, oldest first
        push    BDA
        pop     es
        mov     di, endrec+67
        xor     cx, cx
        mov     bx, [es:1Ah]
.ring:  cmp     bx, [es:1Ch]
        je      .ringdone
        mov     ax, [es:bx]
        mov     [di], ax
        add     di, 2
        inc     cx
        add     bx, 2
        cmp     bx, [es:82h]
        jb      .ring
        mov     bx, [es:80h]
        jmp     .ring
.ringdone:
        mov     [endrec+66], cl
        mov     al, 'E'
        mov     dx, 67 + 32 + SCREEN_BYTES
        call    open_rec
        mov     si, endrec
        mov     cx, 67 + 32
        call    append_more
        call    write_screen
        call    close_rec
        mov     byte [cs:busy], 0
        call    restore_all
        ret
endrec  times   67 + 32 db 0

; --- Installation (not resident) ---
install:
        mov     ax, 3D00h
        mov     dx, scriptname
        int     21h
        jc      fail
        mov     bx, ax
        mov     ah, 3Fh
        mov     cx, 10
        mov     dx, datetime
        int     21h
        mov     ah, 3Fh
        mov     cx, SCRIPT_MAX * 5
        mov     dx, script
        int     21h
        jc      fail
        xor     dx, dx
        mov     cx, 5
        div     cx
        mov     [events], ax
        mov     ah, 3Eh
        int     21h
        mov     ah, 3Ch                         ; the record starts empty
        xor     cx, cx
        mov     dx, recname
        int     21h
        jc      fail
        mov     bx, ax
        mov     ah, 3Eh
        int     21h
        mov     ax, 3516h
        int     21h
        mov     [old16], bx
        mov     [old16+2], es
        mov     ax, 3521h
        int     21h
        mov     [old21], bx
        mov     [old21+2], es
        mov     ax, 3533h
        int     21h
        mov     [old33], bx
        mov     [old33+2], es
        mov     ax, 2516h
        mov     dx, int16
        int     21h
        mov     dx, int33
        cmp     byte [mouse], 2
        jne     .vector
        mov     dx, int33.iret
.vector:
        mov     ax, 2533h
        cmp     byte [mouse], 1
        jne     .set33
        push    ds
        xor     dx, dx
        mov     ds, dx
        int     21h
        pop     ds
        jmp     .hooked
.set33: int     21h
.hooked:
        mov     ax, 2521h
        mov     dx, int21
        int     21h
        mov     dx, script + SCRIPT_MAX * 5
        int     27h
fail:   mov     ah, 9
        mov     dx, failtext
        int     21h
        mov     ax, 4C01h
        int     21h
scriptname      db      'D:\SCRIPT.BIN', 0
failtext        db      'tour driver: no D:\SCRIPT.BIN or D:\TOUR.REC', 13, 10, '$'

script:                                         ; read here at load
