#pragma once
// Opening files and addresses with the desktop, and starting programs.

#include <string>
#include <string_view>
#include <vector>

namespace seams {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file or address with the desktop's default program; false when
    // nothing could open it.
    virtual bool open(std::string_view target, std::string_view working_folder = {}) = 0;
    // Starts a program with arguments (no shell, so no quoting); false on failure.
    virtual bool start_program(std::string_view program, const std::vector<std::string>& arguments) = 0;
};

}  // namespace seams
