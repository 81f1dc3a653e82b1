#pragma once
#include <filesystem>

namespace platform {

// The running program's own file. Logic never calls this: programs pass the
// folder in, so tests can point it at a temporary folder.
std::filesystem::path executable_path();

}  // namespace platform
