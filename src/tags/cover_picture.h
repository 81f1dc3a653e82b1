#pragma once
// Covers for car stereos and old players, which show only baseline JPEGs of a
// few hundred pixels: any JPEG or PNG decoded, scaled down to a bounded size
// and encoded anew.

#include <optional>
#include <string>
#include <string_view>

namespace tags {

// `picture_bytes` (a JPEG or a PNG) as a baseline (not progressive) colour JPEG with 4:2:0 chroma
// whose long side is at most `max_side`, the aspect ratio kept (the short side
// rounded, at least 1 pixel). A picture that small already keeps its size: it
// is never scaled up, only encoded anew. Grayscale and CMYK pictures become
// colour, which every player shows; a transparent PNG lies on white.
// `quality` is the encoder's 1..100. nullopt when the bytes are neither a JPEG
// nor a PNG that decodes, when `max_side` is below 1, or when the picture has
// more than 64 million pixels.
std::optional<std::string> baseline_jpeg(std::string_view picture_bytes, int max_side, int quality = 85);

}  // namespace tags
