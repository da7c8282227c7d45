// The program's own settings: groups of named texts, kept between runs in a file of the
// user's configuration folder ($XDG_CONFIG_HOME/duduziv/GROUP.conf) or under the user's
// registry key (HKCU\Software\Duduziv\GROUP); a test may put a store of its own in place.
#pragma once

#include <map>
#include <string>

namespace duduziv {

using SettingsGroup = std::map<std::string, std::string>;

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // What the group holds; nothing for a group never written or that cannot be read.
    virtual SettingsGroup read(const std::string& group) = 0;
    // The group's values replaced by these; false when they could not be kept.
    virtual bool write(const std::string& group, const SettingsGroup& values) = 0;
};

// The user's own settings of this system.
SettingsStore& system_settings();

// The settings read and written now: the system's unless a test put in another.
SettingsStore& current_settings();

// Puts another store in place for its lifetime.
class ScopedSettings {
  public:
    explicit ScopedSettings(SettingsStore& replacement);
    ~ScopedSettings();
    ScopedSettings(const ScopedSettings&) = delete;
    ScopedSettings& operator=(const ScopedSettings&) = delete;

  private:
    SettingsStore* previous_;
};

// A group as the settings file holds it, one "name=value" line each (a line break and a
// backslash in a value as \n and \\), and read back; lines of no such form are passed over.
std::string settings_file_text(const SettingsGroup& values);
SettingsGroup settings_from_file_text(const std::string& text);

}  // namespace duduziv
