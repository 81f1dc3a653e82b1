#pragma once
// How a running copy shows itself. The window binds it to its progress bar
// and counter; the console shows nothing. (What stops a pass is the
// std::stop_token it is given.)

#include <cstddef>
#include <cstdint>

namespace copy {

class CopyDisplay {
public:
    virtual ~CopyDisplay() = default;
    // "COPY n:total" for the entry at 1-based list position n.
    virtual void show_counter(std::size_t position, std::size_t total) = 0;
    virtual void show_progress(std::int64_t copied, std::int64_t total) = 0;
    // "VERIFY n:total" while the n-th copy of the pass is read back from the
    // medium; show_progress then counts the bytes compared.
    virtual void show_verify_counter(std::size_t n, std::size_t total) = 0;
    // "CONVERT n:total" while the copy waits for the n-th conversion of the
    // pass; show_progress then counts the conversions done.
    virtual void show_convert_counter(std::size_t n, std::size_t total) = 0;
    // "MEASURE n:total" while the n-th song of the pass is measured for its
    // loudness, before the pass is planned.
    virtual void show_measure_counter(std::size_t n, std::size_t total) = 0;
    // The copies are done and the data is being written to the medium: called
    // when that starts and again every few tens of milliseconds until it ends,
    // so the window can stay painted and usable meanwhile.
    virtual void show_flushing() = 0;
};

// Shows nothing: for passes without a window.
class SilentCopyDisplay : public CopyDisplay {
public:
    void show_counter(std::size_t, std::size_t) override {}
    void show_progress(std::int64_t, std::int64_t) override {}
    void show_verify_counter(std::size_t, std::size_t) override {}
    void show_convert_counter(std::size_t, std::size_t) override {}
    void show_measure_counter(std::size_t, std::size_t) override {}
    void show_flushing() override {}
};

// A progress bar counts in 31 bits: sizes beyond are halved until they fit.
struct BarPosition {
    int maximum = 0;
    int value = 0;
};
BarPosition bar_position(std::int64_t copied, std::int64_t total);

}  // namespace copy
