/*
 * Reads and writes the recording time held in RecordingTime as digit strings, never as numbers.
 * parse_timestamp reads the version 2.4 form, and from_year_date_time reads the three older
 * frames. timestamp_text, date_text and time_text turn the parts back into those forms, and each
 * stops at the first empty part.
 */
#include "tags/id3v2_timestamp.h"

#include <algorithm>

namespace tags {
namespace {

// Checks only the first `count` characters; more text may follow them.
bool digits(std::u16string_view text, std::size_t count) {
    return text.size() >= count &&
           std::all_of(text.begin(), text.begin() + count, [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// Narrows each unit to one char; callers pass only text that digits() has checked, so nothing is
// lost.
std::string ascii(std::u16string_view digit_text) {
    return std::string(digit_text.begin(), digit_text.end());
}

// Reads `separator` and two digits into `part`; false when they are not there.
bool next_part(std::u16string_view& text, char16_t separator, std::string& part) {
    // Needs the separator plus two digits; on failure `text` is left unchanged.
    if (text.size() < 3 || text[0] != separator || !digits(text.substr(1), 2)) return false;
    part = ascii(text.substr(1, 2));
    text.remove_prefix(3);
    return true;
}

}  // namespace

std::optional<RecordingTime> parse_timestamp(std::u16string_view text) {
    if (!digits(text, 4)) return std::nullopt;
    RecordingTime time;
    time.year = ascii(text.substr(0, 4));
    text.remove_prefix(4);
    // Each part is tried only after the one before it succeeded, so "2004-05-1" yields year and
    // month and then stops; seconds are never read.
    if (next_part(text, u'-', time.month) && next_part(text, u'-', time.day) && next_part(text, u'T', time.hour))
        next_part(text, u':', time.minute);
    return time;
}

std::optional<RecordingTime> from_year_date_time(std::u16string_view year, std::u16string_view date,
                                                 std::u16string_view time) {
    // The year text must be exactly four digits here, while parse_timestamp accepts more text
    // after the year.
    if (year.size() != 4 || !digits(year, 4)) return std::nullopt;
    RecordingTime result;
    result.year = ascii(year);
    if (date.size() == 4 && digits(date, 4)) {
        // The date frame puts the day first: "3112" gives day "31" and month "12".
        result.day = ascii(date.substr(0, 2));
        result.month = ascii(date.substr(2, 2));
        // A time is taken only inside a valid date.
        if (time.size() == 4 && digits(time, 4)) {
            result.hour = ascii(time.substr(0, 2));
            result.minute = ascii(time.substr(2, 2));
        }
    }
    return result;
}

std::string timestamp_text(const RecordingTime& time) {
    std::string text = time.year;
    if (time.month.empty()) return text;
    text += "-" + time.month;
    if (time.day.empty()) return text;
    text += "-" + time.day;
    if (time.hour.empty()) return text;
    text += "T" + time.hour;
    return time.minute.empty() ? text : text + ":" + time.minute;
}

std::string date_text(const RecordingTime& time) {
    return time.day.empty() ? std::string() : time.day + time.month;
}

std::string time_text(const RecordingTime& time) {
    // Hour "09" without a minute gives "0900".
    return time.hour.empty() ? std::string() : time.hour + (time.minute.empty() ? "00" : time.minute);
}

}  // namespace tags
