/*
 * Each index gets its own TAudioFile, built with the reporter read_in_order hands that file; the
 * second lambda passes it to deliver, and read_in_order's result is returned.
 */
#include "formats/parallel_summaries.h"

namespace formats {

bool read_summaries(const std::vector<std::string>& paths, seams::ErrorReporter& errors,
                    const std::function<bool(std::size_t index, const TAudioFile& summary)>& deliver,
                    platform::ReaderCount readers) {
    return platform::read_in_order<TAudioFile>(
        paths.size(), errors,
        [&](std::size_t index, seams::ErrorReporter& file_errors) {
            // A fresh object per path keeps no state from an earlier file.
            TAudioFile summary(file_errors);
            summary.GetAudioInfo(paths[index]);
            return summary;
        },
        [&](std::size_t index, TAudioFile& summary) { return deliver(index, summary); }, readers);
}

}  // namespace formats
