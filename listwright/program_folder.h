#pragma once
#include <optional>
#include <string>

// The folder that holds this program's own executable file (without a trailing
// "/"), or nothing when the system does not say.
std::optional<std::string> program_folder();
