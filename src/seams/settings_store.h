#pragma once
// String values under a key path: where the program keeps what it remembers
// for the user between runs.

#include <optional>
#include <string>
#include <string_view>

namespace seams {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> value(std::string_view key_path, std::string_view name) const = 0;
    virtual void set_value(std::string_view key_path, std::string_view name, std::string_view value) = 0;
    virtual void remove(std::string_view key_path, std::string_view name) = 0;
    // Removes the key with every value and key below it.
    virtual void remove_key(std::string_view key_path) = 0;
};

}  // namespace seams
