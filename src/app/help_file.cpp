/*
 * Places help.html in the program's folder and words the message for when it is missing.
 */
#include "app/help_file.h"

#include "app/maker_addresses.h"

namespace app {

std::filesystem::path help_file(const std::filesystem::path& app_dir) {
    return app_dir / help_file_name;
}

std::string missing_help_text() {
    return "The helpfile " + std::string(help_file_name) +
           " was not found\nWrite us this problem at: " + std::string(maker::support_mail);
}

}  // namespace app
