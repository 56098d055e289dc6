/*
 * Keeps the installed store as a plain pointer and never deletes it.
 */
#include "platform/Settings.h"

namespace {

SettingsStore* g_userSettings = nullptr;

}  // namespace

SettingsStore* UserSettings() { return g_userSettings; }

void SetUserSettings(SettingsStore* store) { g_userSettings = store; }
