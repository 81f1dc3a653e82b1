#pragma once
#include <string_view>

// True when `name` matches the Windows-style file mask: "*" stands for any run
// of characters, "?" for exactly one, letters match without regard to case,
// and a mask ending in ".*" also matches a name that ends where the dot would
// be (so "*.*" matches every name, also one without a dot).
bool matches_mask(std::string_view name, std::string_view mask);
