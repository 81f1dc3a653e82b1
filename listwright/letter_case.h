#pragma once
// File names are compared the way Windows does it: without regard to letter
// case. Only ASCII letters are folded; other bytes compare as they are.

inline unsigned char fold_case(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Upper case, as Windows' own file system orders names: "_" sorts after letters.
    return (byte >= 'a' && byte <= 'z') ? static_cast<unsigned char>(byte - 'a' + 'A') : byte;
}
