// The settings as files of the user's configuration folder, each replaced whole in one step.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "runtime/byte_file.h"
#include "runtime/file_system.h"
#include "runtime/io_error.h"
#include "runtime/settings.h"
#include "runtime/system_places.h"

namespace duduziv {

namespace {

// $XDG_CONFIG_HOME/duduziv, where it is set to a full path, else ~/.config/duduziv.
std::string settings_folder() {
    const std::optional<std::string> config = environment_value("XDG_CONFIG_HOME");
    if (config && !config->empty() && config->front() == '/') return *config + "/duduziv";
    const std::optional<std::string> home = environment_value("HOME");
    if (!home || home->empty()) return {};
    return *home + "/.config/duduziv";
}

class FileSettings final : public SettingsStore {
  public:
    SettingsGroup read(const std::string& group) override {
        const std::string folder = settings_folder();
        if (folder.empty()) return {};
        std::ifstream file(folder + "/" + group + ".conf", std::ios::binary);
        if (!file) return {};
        std::ostringstream text;
        text << file.rdbuf();
        return settings_from_file_text(text.str());
    }

    bool write(const std::string& group, const SettingsGroup& values) override {
        const std::string folder = settings_folder();
        if (folder.empty()) return false;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) return false;
        const std::string path = folder + "/" + group + ".conf";
        const std::string temporary = path + ".new";
        const std::string text = settings_file_text(values);
        try {
            remove_path_quietly(temporary);  // left by a run that ended halfway
            ByteFile file;
            file.bind(temporary);
            if (!file.create_new(0600)) return false;
            file.write_exact(text.data(), text.size());
            file.flush();
            file.close();
            replace_path(temporary, path);
            return true;
        } catch (const IoError&) {
            remove_path_quietly(temporary);
            return false;
        }
    }
};

}  // namespace

SettingsStore& system_settings() {
    static FileSettings settings;
    return settings;
}

}  // namespace duduziv
