// The settings as values of the user's registry key HKCU\Software\Duduziv\GROUP.
#include "runtime/registry.h"
#include "runtime/settings.h"

namespace duduziv {

namespace {

class RegistrySettings final : public SettingsStore {
  public:
    SettingsGroup read(const std::string& group) override {
        return current_registry().text_values(RegistryRoot::Current_User, key_of(group));
    }
    bool write(const std::string& group, const SettingsGroup& values) override {
        Registry& registry = current_registry();
        bool kept = true;
        for (const auto& [name, value] : values)
            kept =
                registry.set_text_value(RegistryRoot::Current_User, key_of(group), name, value) &&
                kept;
        return kept;
    }

  private:
    static std::string key_of(const std::string& group) { return "Software\\Duduziv\\" + group; }
};

}  // namespace

SettingsStore& system_settings() {
    static RegistrySettings settings;
    return settings;
}

}  // namespace duduziv
