#include "app/options_file.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/text_file.h"
#include "platform/writable_folder.h"

namespace app {
namespace {

// The first three lines; a missing line is empty.
std::array<std::string_view, 3> first_three_lines(std::string_view text) {
    std::array<std::string_view, 3> lines{};
    for (auto& line : lines) {
        if (text.empty()) break;
        const std::size_t end = text.find('\n');
        line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

}  // namespace

std::filesystem::path options_file_path(const std::filesystem::path& executable,
                                        const std::filesystem::path& user_dir) {
    auto beside_program = executable;
    beside_program.replace_extension(".cfg");
    if (user_dir.empty() || platform::folder_is_writable(executable.parent_path())) return beside_program;
    return user_dir / beside_program.filename();
}

std::optional<Options> read_options_file(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    const std::string text = platform::read_file(file);
    const auto lines = first_three_lines(text);
    Options options;
    options.size_from_selection = lines[0] == "TRUE";
    options.internal_player = lines[1] == "TRUE";
    options.overwrite = lines[2] == "TRUE";
    if (options.overwrite) options.internal_player = false;  // radio group, line 3 applied last
    return options;
}

void write_options_file(const std::filesystem::path& file, const Options& options) {
    auto word = [](bool on) { return on ? "TRUE\r\n" : "FALSE\r\n"; };
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    platform::write_whole_file(file, std::string(word(options.size_from_selection)) +
                                         word(options.internal_player) + word(options.overwrite));
}

}  // namespace app
