#pragma once
// Loudness changes in the console's JSON (gain_db).

#include "json_output.h"

namespace cli {

// A decibel figure to two decimals at most: -4.5, 3, -7.12.
Json json_decibels(double value);

}  // namespace cli
