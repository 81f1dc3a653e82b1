/*
 * Turns the words after the program name into a folder, a mask and a recursive flag. Only an
 * existing folder is taken as the first word; otherwise the current directory is searched. Any
 * missing word reads as empty text.
 */
#include "arguments.h"

#include <filesystem>
#include <system_error>

namespace {

std::string word(const std::vector<std::string>& arguments, std::size_t index) {
    return index < arguments.size() ? arguments[index] : std::string();
}

bool is_recursive_option(const std::string& option) {
    return option.size() == 2 && option[0] == '/' && (option[1] == 'r' || option[1] == 'R');
}

bool is_existing_folder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

std::string current_folder() {
    std::error_code ec;
    // A current directory that no longer exists leaves the folder empty, so nothing is found.
    const auto folder = std::filesystem::current_path(ec);
    return ec ? std::string() : folder.string();
}

}  // namespace

bool asks_for_usage(const std::vector<std::string>& arguments) {
    const std::string first = word(arguments, 0);
    return first == "--help" || first == "-h" || first == "/?";
}

Arguments read_arguments(const std::vector<std::string>& arguments) {
    const std::string first = word(arguments, 0);
    // With a folder named docs, "docs *.mp3 /r" gives {docs, *.mp3, true}, while "*.mp3 /R" gives
    // {current folder, *.mp3, true}.
    if (is_existing_folder(first))
        return {first, word(arguments, 1), is_recursive_option(word(arguments, 2))};
    return {current_folder(), first, is_recursive_option(word(arguments, 1))};
}
