#!/usr/bin/env bash
# The rules of one layer, judged from what its compiled objects are, so that no way of writing
# the source gets past them (see TorlaneLayerChecks.cmake):
# - every header of the source tree an object was compiled from lies in a folder the layer may
#   include, whatever the form of the include (from the compiler's dependency lists);
# - a layer of the program proper (--program) needs no heap (no operator new or delete, no
#   malloc, no std::string) and no C function but those of memory and strings: no POSIX call,
#   no C stream, no environment (from the objects' undefined symbols);
# - a layer of the program proper holds no control or command sequence of a terminal among its
#   data (an ESC byte followed by [ or ]), for it never speaks to one.
#
# check-layer-objects.sh --layer L --root DIR --may-include "FOLDER..." [--program]
#     --nm NM --readelf READELF [--ninja NINJA --build-dir DIR] -- OBJECT...
set -euo pipefail

program=0
ninja=''
while [ "$1" != -- ]; do
    case $1 in
        --layer) layer=$2; shift 2 ;;
        --root) root=$2; shift 2 ;;
        --may-include) may_include=$2; shift 2 ;;
        --program) program=1; shift ;;
        --nm) nm=$2; shift 2 ;;
        --readelf) readelf=$2; shift 2 ;;
        --ninja) ninja=$2; shift 2 ;;
        --build-dir) build_dir=$2; shift 2 ;;
        *) echo "check-layer-objects: unknown argument $1" >&2; exit 2 ;;
    esac
done
shift
objects=("$@")
failed=0

# The headers each object was compiled from: the compiler's dependency file beside it, or what
# Ninja, which reads those files and removes them, keeps in its log.
headers_of() {  # headers_of <object>
    if [ -n "$ninja" ]; then
        "$ninja" -C "$build_dir" -t deps "${1#"$build_dir"/}" | tail -n +2 | sed 's/^ *//' 
    else
        sed -e 's/^[^:]*://' -e 's/\\$//' "$1.d" | tr ' ' '\n' | sed '/^$/d'
    fi
}
for object in "${objects[@]}"; do
    headers_of "$object" | awk -v root="$root/" -v allowed=" $may_include " -v object="$object" '
        index($0, root) == 1 {
            path = substr($0, length(root) + 1)
            if (path ~ /^(build|build-[^\/]*)\//) next  # a build tree inside the source tree
            n = split(path, part, "/")
            folder = part[1]
            if (folder == "platform" && n > 2) folder = part[1] "/" part[2]
            if (n > 1 && index(allowed, " " folder " ") == 0) {
                print object ": includes " path
                bad = 1
            }
        }
        END { exit bad }' >&2 || failed=1
done
if [ "$failed" -ne 0 ]; then
    echo "check-layer-objects: $layer may include only the headers of: $may_include" >&2
fi

if [ "$program" -eq 1 ]; then
    # What sanitizers, coverage and checked standard containers add is left out.
    heap='operator new|operator delete|^(malloc|calloc|realloc|free|aligned_alloc|posix_memalign'
    heap+='|strdup|strndup|__cxa_allocate_exception)$|basic_string<|std::allocator'
    heap+='|__throw_bad_alloc|__throw_bad_array_new_length|std::_Rb_tree|std::__detail::_Prime'
    heap+='|std::_Sp_|std::__shared_count|std::ios_base|std::locale'
    c_allowed='^(mem[a-z]+|str[a-z]+|__[A-Za-z_0-9]+|_Unwind_[A-Za-z]+)$'
    if "$nm" -u -C "${objects[@]}" | awk -v heap="$heap" -v c_allowed="$c_allowed" '
        /:$/ { object = substr($0, 1, length($0) - 1); next }
        $1 == "U" {
            symbol = $0; sub(/^ *U /, "", symbol)
            if (symbol ~ heap) { print object ": allocates: " symbol; bad = 1 }
            else if (symbol !~ /[:(<]/ && symbol !~ c_allowed) {
                print object ": calls the C library or the host: " symbol; bad = 1
            }
        }
        END { exit bad }' >&2; then :; else
        echo "check-layer-objects: $layer allocates nothing and calls no host (the objects' undefined symbols above)" >&2
        failed=1
    fi

    escapes=0
    for object in "${objects[@]}"; do
        mapfile -t sections < <("$readelf" -W -S "$object" |
            sed -nE 's/^ *\[ *[0-9]+\] +(\.(rodata|data)[^ ]*) .*/\1/p')
        [ "${#sections[@]}" -eq 0 ] && continue
        dump_args=()
        for section in "${sections[@]}"; do dump_args+=(-x "$section"); done
        # A hex dump per section: the bytes of each joined, an ESC and the byte after it sought.
        # (A counted text of 27 characters starts with the same byte: hence [ or ] alone.)
        if "$readelf" -W "${dump_args[@]}" "$object" 2>/dev/null | awk -v object="$object" '
            function judge(   i, after) {
                for (i = 1; i + 3 <= length(bytes); i += 2) {
                    after = substr(bytes, i + 2, 2)
                    if (substr(bytes, i, 2) == "1b" && (after == "5b" || after == "5d")) {
                        print object ": an escape sequence in " section
                        bad = 1
                        break
                    }
                }
                bytes = ""
            }
            /^Hex dump of section/ { judge(); section = $5; gsub(/[\047:]/, "", section); next }
            /^  0x/ { hex = substr($0, 14, 35); gsub(/ /, "", hex); bytes = bytes hex }
            END { judge(); exit bad }' >&2; then :; else
            escapes=1
        fi
    done
    if [ "$escapes" -ne 0 ]; then
        echo "check-layer-objects: $layer writes no escape sequence" >&2
        failed=1
    fi
fi

exit "$failed"
