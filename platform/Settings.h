#pragma once
// The user's kept choices: named texts that outlive the run. The desktop installs the store it
// keeps (platform/qt/QtSettings.h: the desktop's usual configuration file); while none is
// installed nothing is kept, and the program runs on its defaults.

#include <optional>
#include <string>

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    // The text kept under `key`; nothing when none is kept or the store cannot be read.
    virtual std::optional<std::string> Value(const std::string& key) const = 0;
    // Keeps `value` under `key`; false when the store cannot be written.
    virtual bool SetValue(const std::string& key, const std::string& value) = 0;
};

// The user's store, or null while none is installed.
SettingsStore* UserSettings();
// Installs `store` (null for none); the caller keeps it alive while it is installed.
void SetUserSettings(SettingsStore* store);
