#pragma once
// The recording time in its two ID3v2 forms: version 2.4's one timestamp
// "yyyy-MM-ddTHH:mm:ss" (which may stop after any part), and the year "yyyy",
// date "DDMM" and time "HHMM" of three frames before it.

#include <optional>
#include <string>
#include <string_view>

namespace tags {

// Digits only; a part is empty when the text stops before it, and then so are
// all parts after it.
struct RecordingTime {
    std::string year;  // four digits
    std::string month;
    std::string day;
    std::string hour;
    std::string minute;
};

// Nothing when `text` does not open with a four-digit year; parts after the
// first that does not fit are left out.
std::optional<RecordingTime> parse_timestamp(std::u16string_view text);

// From the year, date ("DDMM") and time ("HHMM") frames' texts, each empty
// when its frame is missing. Nothing without a four-digit year; a date or time
// of another shape is left out, and so is a time without a date.
std::optional<RecordingTime> from_year_date_time(std::u16string_view year, std::u16string_view date,
                                                 std::u16string_view time);

// "yyyy", "yyyy-MM", "yyyy-MM-dd", "yyyy-MM-ddTHH" or "yyyy-MM-ddTHH:mm".
std::string timestamp_text(const RecordingTime& time);
// "DDMM", or empty without a day.
std::string date_text(const RecordingTime& time);
// "HHMM" ("HH00" without minutes), or empty without an hour.
std::string time_text(const RecordingTime& time);

}  // namespace tags
