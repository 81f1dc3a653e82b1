#!/usr/bin/env bash
# Makes the Debian package of this build with cpack and checks it as a user
# meets it: its dependencies name the package of every library the programs
# link; `apt-get install ./package.deb` installs it; the installed programs
# work (install_checks.sh); and removing it leaves nothing behind.
# Installing changes the machine, so the test runs only as root on a system
# with dpkg and apt-get, only while the package is not installed already, one
# run at a time, and always removes the package again. Exit code 77 (skipped)
# comes with the reason.
# Usage: debian_package_test.sh BUILD_DIR
set -euo pipefail
build=$1
source "$(dirname "$0")/install_checks.sh"
package=zumarotrackferry

skip() {
  echo "SKIPPED: $*"
  exit 77
}
command -v dpkg >/dev/null && command -v apt-get >/dev/null || skip "no dpkg and apt-get: not a Debian system"
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"

make_work_folder
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$(echo "$work/package/${package}_"*.deb)
[ -f "$deb" ] || fail "cpack made no package: $(cat "$work/cpack.log")"

# Every library a program links comes from a package that the package depends on.
depends=$(dpkg-deb -f "$deb" Depends)
depended=$(tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/ .*//')  # the package names
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
dpkg-deb -x "$deb" "$work/unpacked"
for program in "$work/unpacked/usr/lib/$package/"*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  for library in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    owner=$(dpkg -S "*/$library" 2>/dev/null | grep "/$multiarch/$library\$" | sed -n '1s/[:,].*//p')
    [ -n "$owner" ] || fail "no installed package holds $library, which ${program##*/} links"
    grep -qxF "$owner" <<<"$depended" || fail "Depends lacks $owner (for $library): $depends"
  done
done
# libout123 loads its sound outputs at run time, so no program links them.
owner=$(dpkg -S "/usr/lib/$multiarch/mpg123/output_alsa.so" 2>/dev/null | sed -n '1s/[:,].*//p')
[ -n "$owner" ] || fail "no installed package holds libout123's ALSA output"
grep -qxF "$owner" <<<"$depended" || fail "Depends lacks $owner (libout123's sound outputs): $depends"

# One run at a time on this machine: another one would install and remove the
# same package under this one's feet.
exec 9>/tmp/zumarotrackferry-package-test.lock
flock -w 900 9 || fail "another package test holds /tmp/zumarotrackferry-package-test.lock"
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed'; then
  skip "$package is installed on this machine; the test would replace and remove it"
fi

remove_package() {
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' || return 0
  DEBIAN_FRONTEND=noninteractive apt-get purge -y -q -o DPkg::Lock::Timeout=300 "$package" >"$work/purge.log" 2>&1
}
trap 'remove_package; remove_work_folder' EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout=300 "$deb" >"$work/apt.log" 2>&1 ||
  fail "apt-get install $deb: $(cat "$work/apt.log")"

check_desktop_files /usr/share
check_programs /usr/bin /usr/share

remove_package || fail "apt-get purge: $(cat "$work/purge.log")"
for left in "/usr/lib/$package" /usr/bin/zumarotrackferry /usr/bin/trackferry /usr/bin/listwright \
  "/usr/share/applications/$app_id.desktop" "/usr/share/metainfo/$app_id.metainfo.xml"; do
  [ ! -e "$left" ] && [ ! -L "$left" ] || fail "$left is still there after removing the package"
done
echo "package $(basename "$deb"): depends on $depends; installed, checked and removed"
