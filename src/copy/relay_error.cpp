/*
 * Gives RelayError its own error category, so that a relay_folder result compares equal to the
 * enum and its message says what became of the folder's entries; make_error_code is what
 * std::error_code finds when it is built from a RelayError.
 */
#include "copy/relay_error.h"

#include <string>

namespace copy {
namespace {

class RelayCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "trackferry.relay"; }
    std::string message(int value) const override {
        switch (static_cast<RelayError>(value)) {
            case RelayError::Unfinished:
                return "an earlier re-lay of this target is not finished (the next copy finishes it)";
            case RelayError::NoRoom:
                return "the medium has no room for the folder entries a re-lay makes; nothing was moved";
            case RelayError::EntriesWaitInWorkFolder:
                return "the re-lay failed and could not be undone: entries wait in .trackferry/relay in the "
                       "target (the next copy puts them back)";
            case RelayError::EntriesWaitBeside:
                return "the re-lay failed and could not be undone: entries wait in the hidden folder "
                       ".trackferry-relay beside it (the next copy puts them back)";
        }
        // Reached for a value outside the enum, since the switch has no default.
        return "the re-lay failed";
    }
};

}  // namespace

std::error_code make_error_code(RelayError error) {
    // One category object for the whole program: codes compare equal only when they share it.
    static const RelayCategory category;
    return {static_cast<int>(error), category};
}

}  // namespace copy
