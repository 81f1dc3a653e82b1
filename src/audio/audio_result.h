#pragma once
// How every piece of work on samples ends (decoding, encoding, conversion,
// measurement, a song's length, the caches' get): with what it made, with a
// failure in the words of the library or the system that failed, or stopped
// because its std::stop_token asked. Nothing is thrown and nothing is told by
// a text compared elsewhere: the caller asks which of the three it is.

#include <string>
#include <utility>
#include <variant>

namespace audio {

struct Failure {
    enum class Kind {
        File,      // the file could not be opened, read or written: the system's words, for a caller to frame
        NotAudio,  // the file holds no audio the library finds
        Library,   // the library failed on the audio, or refused the settings
    };
    Kind kind = Kind::Library;
    std::string text;
};

// The work ended early because its stop token asked it to.
struct Stopped {};

// Why work made nothing, on its way from one result to another.
using Unmade = std::variant<Failure, Stopped>;

// What work makes that is done for its effect alone.
struct Done {};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_type<T>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_type<Failure>, std::move(failure)) {}
    Result(Stopped) : state_(std::in_place_type<Stopped>) {}
    Result(Unmade unmade) : state_(state_of(std::move(unmade))) {}

    // Whether the work made its value.
    explicit operator bool() const { return std::holds_alternative<T>(state_); }
    bool stopped() const { return std::holds_alternative<Stopped>(state_); }
    // The failure; nothing when the work made its value or was stopped.
    const Failure* failure() const { return std::get_if<Failure>(&state_); }
    // The failure's text; empty when the work made its value or was stopped.
    const std::string& error() const {
        static const std::string none;
        return failure() != nullptr ? failure()->text : none;
    }
    // The failure or the stop, for a result of other work that ends with it;
    // only for a result that holds no value.
    Unmade unmade() const {
        if (const Failure* failed = failure()) return *failed;
        return std::get<Stopped>(state_);
    }

    // The value; only for a result that holds one.
    T& operator*() & { return std::get<T>(state_); }
    const T& operator*() const& { return std::get<T>(state_); }
    T&& operator*() && { return std::get<T>(std::move(state_)); }
    T* operator->() { return &std::get<T>(state_); }
    const T* operator->() const { return &std::get<T>(state_); }

private:
    using State = std::variant<T, Failure, Stopped>;

    static State state_of(Unmade&& unmade) {
        if (Failure* failed = std::get_if<Failure>(&unmade))
            return State(std::in_place_type<Failure>, std::move(*failed));
        return State(std::in_place_type<Stopped>);
    }

    State state_;
};

}  // namespace audio
