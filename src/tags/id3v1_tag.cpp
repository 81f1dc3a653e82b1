/*
 * Reads, edits, renders, writes and removes the fixed 128-byte ID3v1/1.1 block at a file's end.
 * Fields are kept as fixed-width bytes, so Render can copy each to its offset. Writes and removes
 * go through change_file, which opens the file read-write and turns a thrown failure into a report
 * and UnexpectedError. clear() restores the empty state before every read and after a failure.
 */
#include "tags/id3v1_tag.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "tags/genre_list.h"

namespace tags {
namespace {

constexpr std::size_t block_size = 128;
constexpr std::size_t text_size = 30;

using Block = std::array<char, block_size>;

std::optional<int> parse_integer(std::string_view text) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars rejects a leading '+', so it is skipped for "+7"; "+" alone and "+-7" keep it and
    // fail.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // end != last rejects trailing text such as "7a"; a number outside int gives an error code.
    if (first == last || error != std::errc() || end != last) return std::nullopt;
    return value;
}

std::system_error system_failure(const char* what) {
    // errno is read here, right after the failed call and before anything else can change it.
    return std::system_error(errno, std::generic_category(), what);
}

// The open file of a write or remove; closed on every path.
class TagFile {
public:
    // open gives -1 on failure, which is_open reports.
    explicit TagFile(const std::string& name) : fd_(::open(name.c_str(), O_RDWR | O_CLOEXEC)) {}
    ~TagFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    TagFile(const TagFile&) = delete;
    TagFile& operator=(const TagFile&) = delete;

    bool is_open() const { return fd_ >= 0; }

    off_t size() const {
        struct stat status {};
        if (::fstat(fd_, &status) != 0) throw system_failure("cannot query the file size");
        return status.st_size;
    }

    // True when the last 128 bytes start with "TAG".
    bool ends_with_tag(off_t file_size) const {
        // A file shorter than 128 bytes cannot hold a tag, and the read offset would be negative.
        if (file_size < static_cast<off_t>(block_size)) return false;
        char marker[3];
        const ssize_t got = ::pread(fd_, marker, sizeof marker, file_size - static_cast<off_t>(block_size));
        if (got < 0) throw system_failure("cannot read the file");
        // A short read counts as no tag.
        return got == sizeof marker && std::memcmp(marker, "TAG", 3) == 0;
    }

    // Bytes written at `offset`, fewer only when the device refuses more.
    std::size_t write_at(std::string_view block, off_t offset) {
        std::size_t written = 0;
        while (written < block.size()) {
            const ssize_t n = ::pwrite(fd_, block.data() + written, block.size() - written,
                                       offset + static_cast<off_t>(written));
            // An interrupted call is retried; zero or another error ends the loop with a short
            // count, which WriteToFile maps to WriteError.
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        return written;
    }

    void truncate(off_t size) {
        if (::ftruncate(fd_, size) != 0) throw system_failure("cannot shorten the file");
    }

private:
    int fd_;
};

// A directory, like a missing name, is no file to tag.
bool is_file(const std::string& name) {
    struct stat status {};
    return ::stat(name.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Opens the file for a change and runs it; a failure without a code of its
// own is shown and gives UnexpectedError.
template <typename Change>
TagResult change_file(const std::string& file_name, seams::ErrorReporter& errors, Change change) {
    if (!is_file(file_name)) return TagResult::FileNotFound;
    TagFile file(file_name);
    if (!file.is_open()) return TagResult::CannotOpen;
    try {
        // The system_error thrown by size, ends_with_tag or truncate lands here.
        return change(file);
    } catch (const std::exception& failure) {
        errors.report(failure.what());
        return TagResult::UnexpectedError;
    }
}

}  // namespace

TID3v1Tag::TID3v1Tag(seams::ErrorReporter& errors) : errors_(errors) {
    clear();
}

void TID3v1Tag::clear() {
    // Zero-filled at full width so Render writes a complete, clean field.
    title_.assign(text_size, '\0');
    artist_.assign(text_size, '\0');
    album_.assign(text_size, '\0');
    comment_.assign(text_size, '\0');
    year_.assign(4, '\0');
    track_ = 0;
    // 255 is also what SetGenre stores for a name it does not know.
    genre_ = 255;
    Exists = false;
    Version11 = false;
}

TagResult TID3v1Tag::ReadFromStream(std::istream& stream) {
    Block block;
    try {
        stream.clear();
        // Clearing first lets an earlier end-of-file not block the seek; on a stream under 128
        // bytes the seek fails and the read is skipped.
        stream.seekg(-static_cast<std::streamoff>(block_size), std::ios::end);
        if (stream) stream.read(block.data(), block_size);
        const bool complete = stream && stream.gcount() == static_cast<std::streamsize>(block_size);
        // Cleared again so the caller can keep using the stream.
        stream.clear();
        if (!complete) {
            clear();
            return TagResult::ReadError;
        }
    } catch (const std::exception& failure) {
        return report(failure);
    }
    return ReadFromBytes({block.data(), block.size()});
}

TagResult TID3v1Tag::ReadFromBytes(std::string_view file_end) {
    clear();
    if (file_end.size() < block_size) return TagResult::ReadError;
    const std::string_view block = file_end.substr(file_end.size() - block_size);
    if (!block.starts_with("TAG")) return TagResult::NoTag;
    try {
        Exists = true;
        // ID3v1.1 marks a track by a zero at byte 125 and a non-zero byte at 126; the comment then
        // has 28 bytes.
        Version11 = block[125] == 0 && block[126] != 0;
        title_.assign(block.substr(3, text_size));
        artist_.assign(block.substr(33, text_size));
        album_.assign(block.substr(63, text_size));
        year_.assign(block.substr(93, 4));
        if (Version11) {
            comment_.assign(block.substr(97, 28));
            // Padded back to 30 bytes so Render writes zeros at 125–126 before setting the track.
            comment_.append(2, '\0');
            track_ = static_cast<std::uint8_t>(block[126]);
        } else {
            comment_.assign(block.substr(97, text_size));
        }
        genre_ = static_cast<std::uint8_t>(block[127]);
        return TagResult::Success;
    } catch (const std::exception& failure) {
        return report(failure);
    }
}

TagResult TID3v1Tag::report(const std::exception& failure) {
    clear();
    errors_.report(failure.what());
    return TagResult::UnexpectedError;
}

std::string TID3v1Tag::Render() const {
    std::string block(block_size, '\0');
    block.replace(0, 3, "TAG");
    // Each copy writes the field's own length; year_ from SetYear may be shorter, leaving the rest
    // zero.
    title_.copy(block.data() + 3, title_.size());
    artist_.copy(block.data() + 33, artist_.size());
    album_.copy(block.data() + 63, album_.size());
    year_.copy(block.data() + 93, year_.size());
    comment_.copy(block.data() + 97, comment_.size());
    // A track of 0 leaves the comment's last two bytes as they are, giving a v1.0 block.
    if (track_ != 0) {
        block[125] = 0;
        block[126] = static_cast<char>(track_);
    }
    block[127] = static_cast<char>(genre_);
    return block;
}

TagResult TID3v1Tag::WriteToFile(const std::string& file_name) {
    return change_file(file_name, errors_, [this](TagFile& file) {
        const std::string block = Render();
        const off_t size = file.size();
        // A 5000-byte file with a tag is written at 4872, replacing the old block; without one, at
        // 5000, appending.
        const off_t offset = file.ends_with_tag(size) ? size - static_cast<off_t>(block_size) : size;
        return file.write_at(block, offset) < block_size ? TagResult::WriteError : TagResult::Success;
    });
}

TagResult TID3v1Tag::RemoveFromFile(const std::string& file_name) {
    return change_file(file_name, errors_, [](TagFile& file) {
        const off_t size = file.size();
        if (!file.ends_with_tag(size)) return TagResult::NoTag;
        // Cuts exactly the trailing 128-byte block.
        file.truncate(size - static_cast<off_t>(block_size));
        return TagResult::Success;
    });
}

std::u16string TID3v1Tag::text(const std::string& field) const {
    return decode_8bit(field, code_page_choice());
}

void TID3v1Tag::set_text(std::string& field, std::u16string_view value) const {
    // Cut to 30 bytes, then padded with zeros: "Hi" becomes 'H', 'i' and 28 zero bytes.
    field = encode_8bit(value, code_page_choice()).substr(0, text_size);
    field.resize(text_size, '\0');
}

void TID3v1Tag::SetTrack(std::string_view value) {
    // Only the low byte is kept: "300" stores 44, "-1" stores 255, "abc" stores 0.
    track_ = static_cast<std::uint8_t>(parse_integer(value).value_or(0) & 0xFF);
}

std::u16string TID3v1Tag::Genre() const {
    const std::string_view name = genre_name(genre_);
    return std::u16string(name.begin(), name.end());
}

void TID3v1Tag::SetGenre(std::u16string_view name) {
    genre_ = static_cast<std::uint8_t>(genre_number(to_utf8(name)).value_or(255));
}

bool IsValidTrack(std::string_view text) {
    const std::optional<int> number = parse_integer(text);
    return number && *number >= 0;
}

bool IsValidYear(std::string_view text) {
    const std::optional<int> number = parse_integer(text);
    // Four digits at most, matching the 4-byte year field.
    return number && *number >= 0 && *number <= 9999;
}

}  // namespace tags
