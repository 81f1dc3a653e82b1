// Writing a TID3v2Tag back to its file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/cluster_size.h"
#include "platform/safe_file_writer.h"
#include "tags/file_replacement.h"
#include "tags/id3v2_tag.h"
#include "tags/id3v2_tag_header.h"

namespace tags {
namespace {

constexpr std::uint32_t default_cluster_size = 2048;
constexpr std::uint64_t largest_tag_size = 0x0FFFFFFF + 10;  // what the header's 28 bits can say
constexpr std::uint64_t id3v1_reserve = 128;

class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& file) : fd_(::open(file.c_str(), O_RDWR | O_CLOEXEC)) {}
    ~OpenFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int fd() const { return fd_; }
    // The bytes at `offset`; fewer when the file ends first.
    std::string read(std::uint64_t offset, std::size_t count) const {
        std::string bytes(count, '\0');
        const ssize_t got = ::pread(fd_, bytes.data(), count, static_cast<off_t>(offset));
        bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return bytes;
    }
    bool write(std::string_view bytes, std::uint64_t offset) const {
        while (!bytes.empty()) {
            const ssize_t written = ::pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
            if (written <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(written));
            offset += static_cast<std::uint64_t>(written);
        }
        return true;
    }

private:
    int fd_;
};

TagResult replacement_result(ReplacementResult result) {
    switch (result) {
        case ReplacementResult::Done:
            return TagResult::Success;
        case ReplacementResult::NotCreated:
            return TagResult::TempFileNotCreated;
        case ReplacementResult::WriteFailed:
            return TagResult::WriteError;
        case ReplacementResult::CopyFailed:
            return TagResult::CopyToTempFailed;
        case ReplacementResult::RenameFailed:
            return TagResult::CopyBackFailed;
    }
    return TagResult::WriteError;
}

}  // namespace

std::string TID3v2Tag::assemble_tag() {
    std::string tag = "ID3";
    tag += static_cast<char>(Version);
    tag += static_cast<char>(Revision);
    tag += static_cast<char>(Unsynchronised ? 0x80 : 0);
    tag.append(4, '\0');  // the size, known once the padding is
    if (Unsynchronised && Version < 4) {
        std::string frames;
        for (TID3v2Frame& frame : FrameList) frame.WriteToStream(frames);
        tag += unsynchronise(frames);
    } else {
        for (TID3v2Frame& frame : FrameList) {
            if (Unsynchronised)
                frame.WriteUnsynchronised(tag);
            else
                frame.WriteToStream(tag);
        }
    }
    return tag;
}

TagResult TID3v2Tag::WriteToFile(const std::filesystem::path& file, std::string_view id3v1_block) {
    try {
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) return TagResult::FileNotFound;
        FileName = file;
        // Through a symbolic link the file it names is rewritten, not the link.
        std::filesystem::path target = std::filesystem::canonical(file, error);
        if (error) target = file;
        const OpenFile open_file(target);
        struct stat info {};
        if (open_file.fd() < 0 || ::fstat(open_file.fd(), &info) != 0) return TagResult::CannotOpen;
        const auto file_size = static_cast<std::uint64_t>(info.st_size);

        if (FrameList.empty()) SetText(FrameKind::Title, u" ");
        std::string tag = assemble_tag();
        if (tag.size() > largest_tag_size) return TagResult::WriteError;
        NewTagSize = static_cast<std::uint32_t>(tag.size());

        const ID3v2Header old_header = parse_id3v2_header(open_file.read(0, 10));
        const std::uint64_t old_size = old_header.result == TagResult::Success ? old_header.tag_size : 0;
        // A tag that claims more than the file holds leaves no telling where
        // the audio begins; replacing it could drop the audio with it.
        if (old_size > file_size) return TagResult::WriteError;
        const bool has_id3v1 =
            file_size >= old_size + id3v1_reserve && open_file.read(file_size - id3v1_reserve, 3) == "TAG";
        const bool with_id3v1 = !id3v1_block.empty();
        // A new ID3v1 tag fits in place only over an old one: appending could
        // fail for space after the ID3v2 tag was changed.
        const bool in_place = UsePadding && old_size > std::uint64_t{NewTagSize} + 30 &&
                              old_size <= largest_tag_size && (!with_id3v1 || has_id3v1);
        const std::uint64_t audio_length = file_size - old_size - (with_id3v1 && has_id3v1 ? id3v1_reserve : 0);

        if (!UsePadding) {
            Padding = 0;
        } else if (in_place) {
            Padding = static_cast<std::uint32_t>(old_size - NewTagSize);
        } else {
            // End the file on a cluster boundary, counting an ID3v1 tag that may
            // be added later.
            const std::uint64_t total = NewTagSize + file_size - old_size + (has_id3v1 ? 0 : id3v1_reserve);
            const std::uint32_t cluster = UseClusterSize && FileName.is_absolute()
                                              ? platform::cluster_size(FileName.parent_path())
                                              : default_cluster_size;
            Padding = static_cast<std::uint32_t>(cluster - total % cluster);
        }
        if (std::uint64_t{NewTagSize} + Padding > largest_tag_size) return TagResult::WriteError;
        TagSize = NewTagSize + Padding;
        write_syncsafe(&tag[6], TagSize - 10);
        tag.append(Padding, '\0');

        if (in_place) {
            // What a killed rewrite left beside the song goes now, as a full rewrite would clear it.
            platform::remove_stale_temporary_files(target.parent_path());
            if (with_id3v1 && !open_file.write(id3v1_block, file_size - id3v1_reserve)) return TagResult::WriteError;
            return open_file.write(tag, 0) ? TagResult::Success : TagResult::WriteError;
        }
        return replacement_result(replace_file(target, open_file.fd(), tag, old_size, audio_length, id3v1_block));
    } catch (const std::exception& failure) {
        return report(failure);
    }
}

}  // namespace tags
