#pragma once
// The verify step of a pass: once the pass has flushed the target, every
// destination of the pass (copied now or already there) is read back from the
// medium and compared with its source, so that a stick that silently loses
// data is found out while the sources are still at hand.

#include <cstddef>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "copy/copy_display.h"
#include "copy/copy_recipe.h"
#include "platform/read_back.h"

namespace copy {

struct VerifyPair {
    std::string source;
    std::string destination;
    Recipe recipe;  // how the copy was made
};

struct VerifyFailure {
    std::string source;
    std::string destination;
    std::string reason;  // why it could not be read back (a removed stick, a missing file)
};

struct VerifyReport {
    std::size_t verified = 0;              // read back identical to their source
    std::vector<VerifyPair> mismatched;    // read back different from their source
    std::vector<VerifyFailure> failed;
    bool broken = false;  // the user broke the verify: the rest was not verified
};

// Reads back every destination in turn, showing "VERIFY n:total" and the
// progress of each; `reader` is where the copies' bytes come from. Each copy
// is compared with the bytes its recipe meant it to hold, worked out again
// from its source (the same source gives the same bytes, and what was costly
// to make is remembered), so no pass keeps every copy in memory.
VerifyReport verify_copies(const std::vector<VerifyPair>& pairs, CopyDisplay& display, std::stop_token stop = {},
                           const platform::CopyReader& reader = platform::read_at);

// What verifying needs of its pass to make a copy again that read back
// different: a fresh copy for the pair (true when it was made; the bad one
// stays until then), and, once the fresh copies are made, the target settled
// (their folders put in order again, the data flushed, cached pages dropped)
// before they are read back in turn.
struct Remaking {
    std::function<bool(const VerifyPair&)> copy;
    std::function<void(const std::vector<VerifyPair>&)> settle;
};

// verify_copies, then every copy that read back different made again by
// `remaking` and read back once more: what still differs stays mismatched.
VerifyReport verify_and_remake(const std::vector<VerifyPair>& pairs, CopyDisplay& display, std::stop_token stop,
                               const Remaking& remaking);

}  // namespace copy
