#pragma once
// The user's settings in the desktop's usual place: an ini file, trazel/trazel.conf under
// XDG_CONFIG_HOME (~/.config without it), as QSettings keeps it for the user.

#include <optional>
#include <string>

#include "platform/Settings.h"

class QtSettingsStore : public SettingsStore {
public:
    // `path` empty: the desktop's place, looked up at every use, so that a changed
    // XDG_CONFIG_HOME is followed; otherwise that file.
    explicit QtSettingsStore(std::string path = {});

    std::optional<std::string> Value(const std::string& key) const override;
    bool SetValue(const std::string& key, const std::string& value) override;

    // The file the store reads and writes now.
    std::string FilePath() const;

private:
    std::string m_path;
};
