#include "copy/tag_values.h"

#include "tags/audio_file.h"

namespace copy {

std::optional<std::vector<std::string>> read_tag_values(const std::vector<std::string>& entries, TagField field,
                                                        seams::ErrorReporter& errors,
                                                        const std::function<bool()>& keep_going) {
    std::vector<std::string> values;
    values.reserve(entries.size());
    for (const std::string& entry : entries) {
        if (!keep_going()) return std::nullopt;
        tags::TAudioFile audio(errors);
        audio.GetAudioInfo(entry);
        values.push_back(field == TagField::Album ? audio.Album : field == TagField::Artist ? audio.Artist : audio.Genre);
    }
    return values;
}

}  // namespace copy
