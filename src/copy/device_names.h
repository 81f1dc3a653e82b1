#pragma once
// Names a USB stick holds. FAT, exFAT and NTFS as Windows opens them refuse
// some characters, trailing dots and spaces, names over 255 UTF-16 units and
// the old device names (CON, NUL, COM1, ...), all of which a Linux library may
// have; and they compare names without regard to letter case.

#include <string>
#include <string_view>

namespace copy {

// One path component (UTF-8, possibly not valid) made one such a target holds:
// each of " * : < > ? \ | and each control byte becomes "_"; trailing dots and
// spaces are dropped; a name over 255 UTF-16 units is cut, keeping a short
// extension, between characters; a reserved device stem (the part before the
// first dot, any letter case) gets "_" after it ("con.mp3" -> "con_.mp3"); a
// name left empty becomes "_". A name that is already safe comes back as it is.
std::string device_name(std::string_view component);

// The form in which two names count as the same on such a target: ASCII,
// Latin-1, Latin Extended-A, Greek and Cyrillic letters in lower case; every
// other byte, valid UTF-8 or not, as it is.
std::string device_name_key(std::string_view name);

}  // namespace copy
