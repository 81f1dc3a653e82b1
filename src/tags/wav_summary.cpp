#include "tags/format_summary.h"

namespace tags {

std::optional<FormatSummary> read_wav_summary(ByteSource&) {
    return std::nullopt;
}

}  // namespace tags
