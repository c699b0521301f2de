#!/usr/bin/env bash
# `cpack -G DEB` makes a Debian package holding the binary, the shell integration, the
# compressed manual page, the copyright file, the changelog and (when the build made it)
# TORLANE.EXE under /usr, with the terminfo library among its dependencies (and, with the C++
# runtime linked in, not the compiler's runtime libraries), that lintian has no error or warning for (nor, hardened, an
# informational finding); unpacked into a scratch root, the integration's comments name where
# it is, and the binary runs and shows its usage text.
source "$(dirname "$0")/harness.bash"

command -v dpkg-shlibdeps >/dev/null || abort "missing: dpkg-shlibdeps (dpkg-dev)"
command -v lintian >/dev/null || abort "missing: lintian"
cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/out" >"$WORK/cpack.log" 2>&1 ||
    abort "cpack: $(cat "$WORK/cpack.log")"
packages=("$WORK"/out/torlane_*.deb)
[[ ${#packages[@]} == 1 && -f ${packages[0]} ]] || abort "not one package: ${packages[*]}"
package=${packages[0]}

listing=$(dpkg-deb -c "$package" | awk '{ print $NF }')
for file in ./usr/bin/torlane ./usr/share/torlane/torlane.bash ./usr/share/torlane/torlane.zsh \
    ./usr/share/torlane/torlane.fish ./usr/share/man/man1/torlane.1.gz \
    ./usr/share/doc/torlane/copyright ./usr/share/doc/torlane/changelog.gz; do
    grep -qxF "$file" <<<"$listing" || fail "$file not in the package: $listing"
done
if grep -v '^\./usr/' <<<"$listing" | grep -qvx '\./'; then fail "files outside /usr: $listing"; fi
# A build that made TORLANE.EXE ships it, byte for byte.
if [[ -f $BUILD_DIR/dos/TORLANE.EXE ]]; then
    grep -qxF ./usr/share/torlane/dos/TORLANE.EXE <<<"$listing" ||
        fail "TORLANE.EXE not in the package: $listing"
fi

depends=$(dpkg-deb -f "$package" Depends)
grep -qE '(^|, )lib(tinfo|ncursesw?)[0-9]' <<<"$depends" || fail "no terminfo library in Depends: $depends"
# With the C++ runtime linked in (not in a sanitizer build), the package needs no runtime
# library of the compiler.
if grep -qx 'TORLANE_STATIC_RUNTIME:BOOL=ON' "$BUILD_DIR/CMakeCache.txt" &&
    grep -qx 'TORLANE_SANITIZE:BOOL=OFF' "$BUILD_DIR/CMakeCache.txt" &&
    grep -qE 'libstdc\+\+|libgcc-s' <<<"$depends"; then
    fail "the C++ runtime is linked in, yet Depends names it: $depends"
fi

# The manual page carries the package's version.
version=$(dpkg-deb -f "$package" Version)
dpkg -x "$package" "$WORK/root"
if [[ -f $BUILD_DIR/dos/TORLANE.EXE ]]; then
    cmp -s "$BUILD_DIR/dos/TORLANE.EXE" "$WORK/root/usr/share/torlane/dos/TORLANE.EXE" ||
        fail "the packaged TORLANE.EXE differs from the built one"
fi
zcat "$WORK/root/usr/share/man/man1/torlane.1.gz" | head -n 1 | grep -qF "\"Torlane $version\"" ||
    fail "the manual page does not name version $version"
zcat "$WORK/root/usr/share/man/man1/torlane.1.gz" | grep -qx '.I /usr/share/torlane/torlane.bash' ||
    fail "the manual page's FILES do not name /usr/share/torlane/torlane.bash"
zcat "$WORK/root/usr/share/man/man1/torlane.1.gz" | grep -q /usr/local &&
    fail "the manual page names /usr/local"
for kind in bash zsh fish; do
    grep -qx "#     source /usr/share/torlane/torlane.$kind" "$WORK/root/usr/share/torlane/torlane.$kind" ||
        fail "torlane.$kind does not name /usr/share/torlane/: $(head -n 2 "$WORK/root/usr/share/torlane/torlane.$kind")"
done

# Root gets a notice on standard error; the findings go to standard output. A build with
# optimisation and without the sanitizers is hardened, and has no informational finding either.
levels=error,warning
if grep -qx 'TORLANE_SANITIZE:BOOL=OFF' "$BUILD_DIR/CMakeCache.txt" &&
    ! grep -qx 'CMAKE_BUILD_TYPE:STRING=Debug' "$BUILD_DIR/CMakeCache.txt"; then
    levels+=,info
fi
findings=$(lintian --display-info --fail-on "$levels" "$package" 2>/dev/null) ||
    fail "lintian: ${findings:-failed}"

# The usage text needs a terminal: the display checks come first.
out=$(env -i TERM=xterm LANG=C.UTF-8 PATH=/usr/bin:/bin \
    script -qec "$WORK/root/usr/bin/torlane /?" /dev/null) || fail "the installed binary failed: $out"
grep -qF 'TORLANE [/DN]' <<<"$out" || fail "no usage text: $out"
finish
