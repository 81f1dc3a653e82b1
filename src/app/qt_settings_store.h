#pragma once
#include "seams/settings_store.h"

// The user's settings file of the program (on Linux under $XDG_CONFIG_HOME/Zumaro/).
// Key paths use "\" or "/" between their parts.
class QtSettingsStore : public seams::SettingsStore {
public:
    std::optional<std::string> value(std::string_view key_path, std::string_view name) const override;
    void set_value(std::string_view key_path, std::string_view name, std::string_view value) override;
    void remove(std::string_view key_path, std::string_view name) override;
    void remove_key(std::string_view key_path) override;
};
