/*
 * Makes one entry's copy on the target and records what came of it. write builds the copy's bytes
 * from the recipe, checks them against the free space, copies them with the pass's progress and
 * stop token, and maps the copy's outcome onto the entry. Facts that hold for the whole pass
 * (short of space, a break, a target gone) go into the shared CopyReport. replace and
 * write_unplanned first make sure a converted song's conversion exists in the cache, then call
 * write as a replacement or as a new file.
 */
#include "copy/copy_writer.h"

#include "audio/conversion_cache.h"
#include "copy/space_needed.h"
#include "copy/target_gone.h"
#include "platform/file_copy.h"

namespace copy {
namespace {

namespace fs = std::filesystem;

// The size of the copy `bytes` make; unknown when its file cannot be asked.
std::optional<std::int64_t> copy_size(const platform::CopySource& bytes) {
    const std::optional<std::int64_t> file_size = platform::size_of_file(bytes.file);
    if (!file_size) return std::nullopt;
    return bytes.size(*file_size);
}

// `size`: the copy's, with `kept` free beside it; unknown sizes pass, as does a target whose space cannot be
// asked.
bool fits(std::optional<std::int64_t> size, const fs::path& folder, std::int64_t kept) {
    const auto free = platform::free_space(folder);
    // Example: a 100 MB copy with 5 MB kept free needs at least 105 MB free, so with 104 MB it
    // does not fit. An unknown size or unknown free space counts as fitting.
    return !size || !free || *size + kept <= *free;
}

}  // namespace

CopyWriter::CopyWriter(const CopyPlan& plan, CopyDisplay& display, std::stop_token stop, CopyReport& report,
                       fs::path temporary_folder)
    : plan_(plan),
      display_(display),
      stop_(std::move(stop)),
      report_(report),
      temporary_folder_(std::move(temporary_folder)),
      kept_free_(plan.copy_what_fits ? room_after_copies(plan) : 0) {}

void CopyWriter::write(const std::string& source, const Recipe& recipe, const fs::path& destination,
                       bool replacing, EntryReport& result) {
    std::error_code error;
    const std::optional<MadeCopy> made = made_copy(source, recipe, error);
    if (!made) {
        result.outcome = EntryOutcome::Failed;
        result.reason = error.message();
        return;
    }
    if (!fits(copy_size(made->bytes), destination.parent_path(), kept_free_)) {
        // Only a copy-what-fits pass leaves the entry out; otherwise the copy is still tried and
        // the report only notes that the target was short.
        if (plan_.copy_what_fits) {
            result.outcome = EntryOutcome::LeftOut;
            result.reason = "does not fit on the target";
            return;
        }
        report_.short_of_space = true;  // told once: every later file meets the same full target
    }
    // Passes each step to the display and answers whether the pass may go on.
    const auto progress = [this](std::int64_t copied, std::int64_t total) {
        display_.show_progress(copied, total);
        return !stop_.stop_requested();
    };
    // The plan gave this name to this copy alone; a file that appeared
    // there meanwhile still stays.
    const platform::CopyResult copied =
        platform::copy_file(made->bytes, destination, replacing ? platform::WriteMode::Replace : platform::WriteMode::New,
                            progress, temporary_folder_);
    switch (copied.outcome) {
        case platform::CopyOutcome::Copied:
            result.outcome = replacing ? EntryOutcome::Replaced : EntryOutcome::Copied;
            // Dropped pictures are told only for a copy that was actually made.
            result.dropped_pictures = made->dropped_pictures;
            break;
        case platform::CopyOutcome::Exists:
            result.outcome = EntryOutcome::Exists;
            result.reason = "exists";
            break;
        case platform::CopyOutcome::Cancelled:
            broken(result);
            break;
        case platform::CopyOutcome::Failed:
            result.outcome = EntryOutcome::Failed;
            result.reason = copied.error.message();
            // Once set, target_gone stays set; each failure's error is checked against the plan's
            // target.
            report_.target_gone = report_.target_gone || target_gone(plan_.target, copied.error);
            break;
    }
}

void CopyWriter::replace(const std::string& source, const Recipe& recipe, const fs::path& destination,
                         EntryReport& result) {
    if (conversion_ready(source, recipe, result)) write(source, recipe, destination, true, result);
}

void CopyWriter::write_unplanned(const std::string& source, const Recipe& recipe, const fs::path& destination,
                                 EntryReport& result) {
    if (conversion_ready(source, recipe, result)) write(source, recipe, destination, false, result);
}

bool CopyWriter::conversion_ready(const std::string& source, const Recipe& recipe, EntryReport& result) {
    const auto* converted = std::get_if<Converted>(&recipe);
    // Other recipes need nothing made beforehand.
    if (!converted) return true;
    const audio::Result<audio::ConversionCache::Entry> entry =
        audio::ConversionCache(converted->cache)
            .get(source, converted->conversion, converted->gain_db, stop_);
    // A break is checked before failure, so a stopped conversion is Cancelled, not Failed.
    if (entry.stopped()) {
        broken(result);
        return false;
    }
    if (!entry) {
        result.outcome = EntryOutcome::Failed;
        result.reason = entry.error();
        return false;
    }
    return true;
}

void CopyWriter::broken(EntryReport& result) {
    result.outcome = EntryOutcome::Cancelled;
    result.reason = "break";
    report_.broken = true;
}

}  // namespace copy
