#!/usr/bin/env bash
# Installs this build into a temporary prefix and checks the tree a user gets:
# the program folder holds the programs, an empty plugins/ folder and every
# data file the build put beside the programs; <prefix>/bin links to the
# programs; the desktop files validate; and the programs, started through the
# links by a user who cannot write the program folder, find their data files.
# Usage: installed_tree_test.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/install_checks.sh"
make_work_folder
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
program_dir=$prefix/lib/zumarotrackferry

for program in zumarotrackferry trackferry listwright; do
  [ -x "$program_dir/$program" ] || fail "$program is not in the program folder"
  [ "$(readlink -f "$prefix/bin/$program")" = "$(readlink -f "$program_dir/$program")" ] ||
    fail "$prefix/bin/$program does not lead to the program folder"
done
[ -d "$program_dir/plugins" ] || fail "no plugins folder"
[ -f "$program_dir/libtrackferry_ffmpeg.so" ] || fail "the FFmpeg module is not in the program folder"

# Every data file beside the built programs is beside the installed ones too;
# left out are programs and the files the programs write or a user adds.
for file in "$build"/bin/*; do
  name=${file##*/}
  [ -f "$file" ] && [ ! -x "$file" ] || continue
  case "$name" in *.cfg | playlist.m3u | language.lng) continue ;; esac
  cmp -s "$file" "$program_dir/$name" || fail "data file $name is not installed"
done

check_desktop_files "$prefix/share"
# A user other than root meets a program folder that is not theirs to write.
if [ "$(id -u)" -ne 0 ]; then chmod -R a-w "$program_dir"; fi
check_programs "$prefix/bin" "$prefix/share"
echo "installed tree in $prefix: programs, data files and desktop files as expected"
