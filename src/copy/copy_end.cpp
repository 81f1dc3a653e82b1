#include "copy/copy_end.h"

#include "texts/language_catalogue.h"
#include "texts/text_format.h"

namespace copy {

std::string end_text(const std::filesystem::path& app_dir, bool broken) {
    return texts::language_text(app_dir, broken ? texts::misc::COPY_BREAK1 : texts::misc::COPY_FINISH);
}

std::string error_list_text(std::size_t count) {
    return texts::format_text("%d file must be copy in the root folder, see error.txt",
                              {static_cast<std::int64_t>(count)});
}

std::string playlist_error_text(const std::string& error) { return "The playlist was not written: " + error; }

std::string failures_text(const CopyReport& report) {
    constexpr std::size_t most_listed = 10;
    std::string list;
    std::size_t count = 0;
    for (const EntryReport& entry : report.entries) {
        if (entry.outcome != EntryOutcome::Failed || entry.shown) continue;
        if (++count <= most_listed) list += "\r\n" + entry.source + ": " + entry.reason;
    }
    if (count == 0) return {};
    if (count > most_listed) list += "\r\n...";
    return texts::format_text("%d file could not be copied:", {static_cast<std::int64_t>(count)}) + list;
}

void show_copy_end(const CopyReport& report, seams::Dialogs& dialogs, const std::filesystem::path& app_dir) {
    dialogs.message_box(end_text(app_dir, report.broken), "Description", seams::MessageIcon::Information,
                        seams::MessageButtons::Ok);
    if (!report.error_list.empty()) dialogs.show_message(error_list_text(report.error_list.size()));
    if (!report.playlist_error.empty())
        dialogs.message_box(playlist_error_text(report.playlist_error), "Description", seams::MessageIcon::Error,
                            seams::MessageButtons::Ok);
    if (const std::string failures = failures_text(report); !failures.empty())
        dialogs.message_box(failures, "Description", seams::MessageIcon::Error, seams::MessageButtons::Ok);
}

}  // namespace copy
