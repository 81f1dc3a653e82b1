/*
 * Expands a translator's pattern in one pass, copying plain characters and taking the next
 * argument at each directive, so arguments are used strictly in order.
 */
#include "texts/text_format.h"

#include <vector>

namespace texts {

std::string format_text(std::string_view pattern, std::initializer_list<FormatArgument> arguments) {
    const std::vector<FormatArgument> args(arguments);
    auto fail = [&] {
        return FormatError("Format '" + std::string(pattern) + "' invalid or incompatible with argument");
    };
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') {
            out += pattern[i];
            continue;
        }
        // A lone "%" at the end of the pattern fails instead of being printed.
        if (++i >= pattern.size()) throw fail();
        const char directive = pattern[i];
        if (directive == '%') {
            out += '%';
            continue;
        }
        // Only too few arguments fail; arguments left over after the pattern ends are ignored.
        if (next >= args.size()) throw fail();
        const FormatArgument& arg = args[next++];
        // A number under "%s" or text under "%d" fails; nothing is converted between kinds.
        if (directive == 'd' && std::holds_alternative<std::int64_t>(arg)) {
            out += std::to_string(std::get<std::int64_t>(arg));
        } else if (directive == 's' && std::holds_alternative<std::string_view>(arg)) {
            out += std::get<std::string_view>(arg);
        } else {
            throw fail();
        }
    }
    return out;
}

}  // namespace texts
