#pragma once
// Fills "%d" and "%s" in catalogue texts. Translators write these patterns,
// so a pattern that does not fit its arguments must give an error, never
// undefined behaviour as printf would.

#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace texts {

using FormatArgument = std::variant<std::int64_t, std::string_view>;

struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// "%d" takes a number, "%s" a text, "%%" is one "%". Throws FormatError for
// any other directive, a missing argument or an argument of the wrong kind.
std::string format_text(std::string_view pattern, std::initializer_list<FormatArgument> arguments);

}  // namespace texts
