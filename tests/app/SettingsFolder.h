#pragma once
// A folder of a test's own that is both the settings folder (XDG_CONFIG_HOME) and the working
// folder, for as long as the object lives: what a test keeps is its own, and no start-up file
// of the developer's is found. Both are put back as they were when it goes.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class SettingsFolder {
public:
    explicit SettingsFolder(const char* prefix)
    {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no temporary folder";
            return;
        }
        m_path = pattern;
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_hadConfig = old != nullptr;
        m_oldConfig = old ? old : "";
        setenv("XDG_CONFIG_HOME", m_path.c_str(), 1);
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_path);
    }
    ~SettingsFolder()
    {
        if (m_path.empty())
            return;
        std::filesystem::current_path(m_previous);
        if (m_hadConfig)
            setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // The settings file the program keeps in it.
    std::filesystem::path ConfigFile() const { return m_path / "trazel" / "trazel.conf"; }

private:
    std::filesystem::path m_path;
    std::filesystem::path m_previous;
    std::string m_oldConfig;
    bool m_hadConfig = false;
};
