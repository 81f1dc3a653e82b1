#pragma once
#include <string>
#include <vector>

// What the command line asks for.
struct Arguments {
    std::string folder;
    std::string mask;
    bool recursive = false;
};

// True when the first word asks for the usage text ("--help", "-h" or "/?")
// instead of naming a folder or a mask.
bool asks_for_usage(const std::vector<std::string>& arguments);

// Reads `listwright [folder] mask [option]`: the first word is the folder when it
// names an existing folder, otherwise the current directory is searched and the
// words move up by one. The option "/r" in any letter case asks for subfolders;
// further words are ignored. `arguments` holds the words after the program name.
Arguments read_arguments(const std::vector<std::string>& arguments);
