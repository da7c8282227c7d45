// The settings store in use, and the settings file's lines.
#include "runtime/settings.h"

namespace duduziv {

namespace {
SettingsStore* current = nullptr;
}  // namespace

SettingsStore& current_settings() {
    return current ? *current : system_settings();
}

ScopedSettings::ScopedSettings(SettingsStore& replacement) : previous_(current) {
    current = &replacement;
}

ScopedSettings::~ScopedSettings() {
    current = previous_;
}

std::string settings_file_text(const SettingsGroup& values) {
    std::string text;
    for (const auto& [name, value] : values) {
        if (name.empty() || name.find_first_of("=\n\r") != std::string::npos) continue;
        text += name + '=';
        for (char c : value) {
            if (c == '\\')
                text += "\\\\";
            else if (c == '\n')
                text += "\\n";
            else if (c == '\r')
                text += "\\r";
            else
                text += c;
        }
        text += '\n';
    }
    return text;
}

SettingsGroup settings_from_file_text(const std::string& text) {
    SettingsGroup values;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        const std::size_t equals = line.find('=');
        if (equals == 0 || equals == std::string::npos) continue;
        std::string value;
        for (std::size_t i = equals + 1; i < line.size(); ++i) {
            if (line[i] != '\\' || i + 1 == line.size()) {
                value += line[i];
                continue;
            }
            const char next = line[++i];
            value += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
        }
        values[line.substr(0, equals)] = value;
    }
    return values;
}

}  // namespace duduziv
