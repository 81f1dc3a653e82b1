/*
 * Collects one tag field per entry from the parallel summary reader, in the order the callback
 * hands the entries over. Either keep_going refusing or an incomplete read gives no values at all,
 * never a partial list.
 */
#include "copy/tag_values.h"

#include "formats/parallel_summaries.h"

namespace copy {

std::optional<std::vector<std::string>> read_tag_values(const std::vector<std::string>& entries, TagField field,
                                                        seams::ErrorReporter& errors,
                                                        const std::function<bool()>& keep_going) {
    std::vector<std::string> values;
    values.reserve(entries.size());
    const bool complete =
        formats::read_summaries(entries, errors, [&](std::size_t, const formats::TAudioFile& audio) {
            if (!keep_going()) return false;
            values.push_back(field == TagField::Album    ? audio.Album
                             : field == TagField::Artist ? audio.Artist
                                                         : audio.Genre);
            return true;
        });
    if (!complete) return std::nullopt;
    return values;
}

}  // namespace copy
