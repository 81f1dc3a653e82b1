#pragma once
// Names a USB stick holds. FAT, exFAT and NTFS as Windows opens them refuse
// some characters, trailing dots and spaces, names over 255 UTF-16 units and
// the old device names (CON, NUL, COM1, ...), all of which a Linux library may
// have; and they compare names without regard to letter case.

#include <string>
#include <string_view>

#include "devices/target_rules.h"

namespace devices {

// One path component (UTF-8, possibly not valid) made one such a target holds:
// each of " * : < > ? \ | and each control byte becomes "_"; trailing dots and
// spaces are dropped; a name over 255 UTF-16 units is cut, keeping a short
// extension, between characters; a reserved device stem (the part before the
// first dot, any letter case) gets "_" after it ("con.mp3" -> "con_.mp3"); a
// name left empty becomes "_". A name that is already safe comes back as it
// is. `units` is a shorter limit than the file system's own, where a device
// sets one.
std::string device_name(std::string_view component, std::size_t units = 255);

// How many UTF-16 units `text` (UTF-8, possibly not valid) takes: a
// character of four bytes two, any other character one, and so does each
// byte that is no UTF-8.
std::size_t utf16_length(std::string_view text);

// `name` within `units` UTF-16 units: a short extension stays whole and the
// stem gives way, cut between characters; trailing dots and spaces of the
// stem left are dropped. A name within the limit comes back as it is.
std::string name_within(std::string_view name, std::size_t units);

// A component as the target's rules made it, and what they changed on the way.
struct TargetName {
    std::string name;
    bool in_ascii = false;   // accents and other characters made ASCII
    bool made_safe = false;  // characters and forms the device refuses replaced
    bool shortened = false;  // cut to the longest name

    // Why the name differs from the one asked for ("name in ASCII, name
    // shortened to 64 characters"); empty when it does not.
    std::string why(std::size_t max_name_length) const;
};

// `name` numbered for the n-th copy beside a file of its name: "stem (n).ext",
// within `units` UTF-16 units (0: no limit). Where that is too long the stem
// gives way (a short extension stays whole); a limit too short for the number
// and one character of the stem leaves only the number ("2.mp3", or "2").
std::string numbered_within(std::string_view name, int n, std::size_t units);

// One component made by the target's rules: ASCII when asked, a device name
// when asked, within the longest name when one is set.
TargetName target_name(std::string_view component, const TargetRules& rules);

// The form in which two names count as the same on such a target: ASCII,
// Latin-1, Latin Extended-A, Greek and Cyrillic letters in lower case; every
// other byte, valid UTF-8 or not, as it is.
std::string device_name_key(std::string_view name);

}  // namespace devices
