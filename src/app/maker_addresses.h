#pragma once
// The program's own addresses, shown and opened by the help command and the
// companion windows. One constant each, so a move of the pages is one edit.

#include <string_view>

namespace app::maker {

inline constexpr std::string_view web_site = "https://www.zumaro.example/";
inline constexpr std::string_view forum = "https://www.zumaro.example/forum/";
inline constexpr std::string_view donation_page_german = "https://www.zumaro.example/spenden/";
inline constexpr std::string_view donation_page_english = "https://www.zumaro.example/donate/";
inline constexpr std::string_view payment_page = "https://www.zumaro.example/donate/pay/";
inline constexpr std::string_view support_mail = "support@zumaro.example";
inline constexpr std::string_view rights_line = "\xC2\xA9 Zumaro. All rights reserved.";

}  // namespace app::maker
