// The Windows registry through RegOpenKeyExW, RegEnumKeyExW and RegQueryValueExW.
#include <windows.h>

#include "runtime/registry.h"
#include "runtime/utf16.h"

namespace duduziv {

namespace {

class Key {
  public:
    // Opened to read, or made as needed and opened to write (`write`).
    Key(RegistryRoot root, const std::string& path, bool write = false) {
        HKEY base = root == RegistryRoot::Current_User ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
        // No view is asked for: a 32-bit program reads the 32-bit one, where the installers of
        // 32-bit programs recorded their folders.
        const LONG status =
            write ? RegCreateKeyExW(base, utf8_to_wide(path).c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                    nullptr, &key_, nullptr)
                  : RegOpenKeyExW(base, utf8_to_wide(path).c_str(), 0, KEY_READ, &key_);
        if (status != ERROR_SUCCESS) key_ = nullptr;
    }
    ~Key() {
        if (key_) RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    HKEY get() const { return key_; }

  private:
    HKEY key_ = nullptr;
};

class SystemRegistry final : public Registry {
  public:
    std::vector<std::string> subkeys(RegistryRoot root, const std::string& path) override {
        std::vector<std::string> names;
        const Key key(root, path);
        if (!key.get()) return names;
        for (DWORD i = 0;; ++i) {
            wchar_t name[256];  // the longest key name is 255 characters
            DWORD length = 256;
            const LONG status =
                RegEnumKeyExW(key.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr);
            if (status == ERROR_NO_MORE_ITEMS ||
                (status != ERROR_SUCCESS && status != ERROR_MORE_DATA))
                break;
            if (status == ERROR_SUCCESS)
                names.push_back(wide_to_utf8(std::wstring_view(name, length)));
        }
        return names;
    }

    std::optional<std::string> text_value(RegistryRoot root, const std::string& path,
                                          const std::string& name) override {
        const Key key(root, path);
        if (!key.get()) return std::nullopt;
        const std::wstring value_name = utf8_to_wide(name);
        DWORD type = 0, bytes = 0;
        if (RegQueryValueExW(key.get(), value_name.c_str(), nullptr, &type, nullptr, &bytes) !=
                ERROR_SUCCESS ||
            (type != REG_SZ && type != REG_EXPAND_SZ) || bytes > 65536)
            return std::nullopt;
        std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
        DWORD got = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        if (RegQueryValueExW(key.get(), value_name.c_str(), nullptr, &type,
                             reinterpret_cast<BYTE*>(text.data()), &got) != ERROR_SUCCESS)
            return std::nullopt;
        text.resize(got / sizeof(wchar_t));
        // The value may or may not hold its own terminating zero.
        const std::size_t end = text.find(L'\0');
        if (end != std::wstring::npos) text.resize(end);
        return wide_to_utf8(text);
    }

    std::map<std::string, std::string> text_values(RegistryRoot root,
                                                   const std::string& path) override {
        std::map<std::string, std::string> values;
        const Key key(root, path);
        if (!key.get()) return values;
        for (DWORD i = 0;; ++i) {
            wchar_t name[16384];  // the longest value name is 16383 characters
            DWORD length = 16384, type = 0;
            const LONG status =
                RegEnumValueW(key.get(), i, name, &length, nullptr, &type, nullptr, nullptr);
            if (status == ERROR_NO_MORE_ITEMS ||
                (status != ERROR_SUCCESS && status != ERROR_MORE_DATA))
                break;
            if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) continue;
            const std::string utf8_name = wide_to_utf8(std::wstring_view(name, length));
            if (auto value = text_value(root, path, utf8_name)) values[utf8_name] = *value;
        }
        return values;
    }

    bool set_text_value(RegistryRoot root, const std::string& path, const std::string& name,
                        const std::string& value) override {
        if (root != RegistryRoot::Current_User) return false;
        const Key key(root, path, true);
        if (!key.get()) return false;
        const std::wstring text = utf8_to_wide(value);
        const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
        return RegSetValueExW(key.get(), utf8_to_wide(name).c_str(), 0, REG_SZ,
                              reinterpret_cast<const BYTE*>(text.c_str()), bytes) == ERROR_SUCCESS;
    }
};

}  // namespace

Registry& system_registry() {
    static SystemRegistry registry;
    return registry;
}

}  // namespace duduziv
