// Any bytes as one stored ID3v2 frame (the first byte picks the version):
// every typed accessor, then writing, which must read back to the same body.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tags/id3v2_frame.h"

namespace {

// Writes the frame out, then reads it back from past the first frame.ID.size() bytes, as the entry
// point reads past the ID.
void expect_same_body_after_writing(tags::TID3v2Frame& frame, bool unsynchronised) {
    std::string stored;
    if (unsynchronised)
        frame.WriteUnsynchronised(stored);
    else
        frame.WriteToStream(stored);
    tags::TID3v2Frame again(frame.ID, frame.Version);
    tags::ByteReader in(std::string_view(stored).substr(frame.ID.size()));
    // The reader must use up every written byte, and the body and the parsable flag must match.
    if (!again.ReadFromStream(in) || in.remaining() != 0 || again.Data != frame.Data ||
        again.Parsable != frame.Parsable)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // Picks version 2, 3 or 4; e.g. a first byte of 7 gives 2 + 7 % 3 = 3.
    const auto version = static_cast<std::uint8_t>(2 + data[0] % 3);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Version 2 frame IDs are three bytes, later ones four; shorter inputs are skipped.
    const std::size_t id_length = version == 2 ? 3 : 4;
    if (bytes.size() < id_length) return 0;
    tags::TID3v2Frame frame(bytes.substr(0, id_length), version);
    tags::ByteReader in(bytes.substr(id_length));
    // Bytes that do not read as a frame end the run quietly.
    if (!frame.ReadFromStream(in)) return 0;

    const std::u16string text = frame.GetText();
    const tags::FrameComment comment = frame.GetComment();
    const std::string url = frame.GetUrl();
    const tags::FrameUserDefinedUrl user_url = frame.GetUserDefinedUrl();
    std::string picture;
    // The picture bytes come back through the out parameter, the rest in the returned value.
    const tags::FramePicture picture_info = frame.GetPicture(picture);
    const tags::FrameRating rating = frame.GetRating();
    frame.GetPlayCounter();

    expect_same_body_after_writing(frame, false);
    // ID3v2.4 sets unsynchronisation per frame, so only version 4 also writes that way.
    if (version == 4) expect_same_body_after_writing(frame, true);

    // Each setter fed with what the getters found.
    tags::TID3v2Frame copy = frame;
    copy.SetText(text);
    copy.SetComment(comment.language, comment.description, comment.text);
    copy.SetUrl(url);
    copy.SetUserDefinedUrl(user_url.description, user_url.url);
    copy.SetPicture(picture_info.mime_type, picture_info.picture_type, picture, picture_info.description);
    copy.SetRating(rating.owner, rating.rating);
    // Whatever the setters left in the copy must also survive writing and reading back.
    expect_same_body_after_writing(copy, false);
    return 0;
}
