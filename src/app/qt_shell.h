#pragma once
#include "seams/shell.h"

// Opens with the desktop's default programs; starts programs without a shell.
class QtShell : public seams::Shell {
public:
    bool open(std::string_view target, std::string_view working_folder) override;
    bool start_program(std::string_view program, const std::vector<std::string>& arguments) override;
};
