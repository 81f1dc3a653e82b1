#pragma once
// Audio summaries of many files read on every core, delivered in list order
// on the calling thread; the tag layer's messages reach the caller's reporter
// there too, each before the result of its file.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "formats/audio_file.h"
#include "platform/ordered_reads.h"
#include "seams/error_reporter.h"

namespace formats {

// The summary of every path, each read anew as TAudioFile::GetAudioInfo reads
// it, delivered in list order.
bool read_summaries(const std::vector<std::string>& paths, seams::ErrorReporter& errors,
                    const std::function<bool(std::size_t index, const TAudioFile& summary)>& deliver,
                    platform::ReaderCount readers = platform::all_cores);

}  // namespace formats
