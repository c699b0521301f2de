#!/usr/bin/env bash
# `cmake --install` puts the binary, the three integration files and the manual page in their
# usual places under the prefix, and the installed binary's hint names them there.
source "$(dirname "$0")/harness.bash"
PREFIX=$WORK/prefix

cmake --install "$BUILD_DIR" --prefix "$PREFIX" >/dev/null
[[ -x $PREFIX/bin/torlane ]] || fail "no binary in bin/"
# The integration as in the sources, its comments naming the directory it was installed in.
for kind in bash zsh fish; do
    sed "s|/usr/local/share/torlane/|$PREFIX/share/torlane/|" "$SOURCE_DIR/share/torlane/torlane.$kind" |
        cmp -s - "$PREFIX/share/torlane/torlane.$kind" ||
        fail "share/torlane/torlane.$kind missing or different"
done
grep -qx "#     source $PREFIX/share/torlane/torlane.bash" "$PREFIX/share/torlane/torlane.bash" ||
    fail "torlane.bash names another directory: $(head -n 2 "$PREFIX/share/torlane/torlane.bash")"
man_page=$PREFIX/share/man/man1/torlane.1.gz
[[ -f $man_page ]] || fail "no compressed manual page in share/man/man1/"
[[ -z $(find "$PREFIX" -name '*.uncompressed') ]] || fail "the uncompressed manual page is left"
# The manual page names the integration where it was installed, in the text and under FILES.
for kind in bash zsh fish; do
    [[ $(zcat "$man_page" | grep -cF "$PREFIX/share/torlane/torlane.$kind") == 2 ]] ||
        fail "the manual page does not name $PREFIX/share/torlane/torlane.$kind twice"
done
zcat "$man_page" | grep -q /usr/local && fail "the manual page names /usr/local"
if command -v groff >/dev/null; then
    text=$(zcat "$man_page" | groff -man -Tutf8 -ww -z 2>&1) || fail "the manual page does not format"
    [[ -z $text ]] || fail "groff warns: $text"
fi

# Each integration file defines the function when its shell sources it; zsh's sets its hooks
# around every command line instead.
bash --norc --noprofile -c "source '$PREFIX/share/torlane/torlane.bash' && declare -F torlane >/dev/null" ||
    fail "torlane.bash defines no function"
zsh -f -c "source '$PREFIX/share/torlane/torlane.zsh' &&
    ((\${preexec_functions[(I)__torlane_preexec]} && \${precmd_functions[(I)__torlane_precmd]}))" ||
    fail "torlane.zsh sets no hooks"
fish --no-config -c "source '$PREFIX/share/torlane/torlane.fish'; and functions -q torlane" ||
    fail "torlane.fish defines no function"

# Without the integration, F1 into a subdirectory: the hint names the file under this prefix
# and the directory to change into by hand.
start_shell bash without
follow_into() {  # follow_into <directory>: F1 in its only subdirectory
    run "cd $1"
    f1_into_subdirectory "$PREFIX/bin/torlane"
}
tree=$WORK/cases/install
mkdir -p "$tree/sub dir"
follow_into "$tree"
messages_joined | grep -qF "add \"source $PREFIX/share/torlane/torlane.bash\" to ~/.bashrc" ||
    fail "the hint does not name the integration under the prefix"
messages_joined | grep -qF "cd '$tree/sub dir'" || fail "the hint does not say where Torlane ended"

# A directory name with a control character is not written to the terminal.
clear_screen
tree=$WORK/cases/control
mkdir -p "$tree/"$'esc\x1b[31m'
follow_into "$tree"
messages_joined | grep -qF "ended in holds a control character" || fail "no word on the directory"
if messages_joined | grep -qF "to go where"; then fail "the directory was printed"; fi
finish
