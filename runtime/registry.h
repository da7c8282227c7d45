// The one seam between the program and the Windows registry: real, empty, or a test's.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace duduziv {

enum class RegistryRoot { Current_User, Local_Machine };

// Keys are UTF-8 paths with backslashes between their parts ("SOFTWARE\\Valve\\Steam").
class Registry {
  public:
    virtual ~Registry() = default;
    // The names of the keys directly under `key`; none when it is not there or may not be read.
    virtual std::vector<std::string> subkeys(RegistryRoot root, const std::string& key) = 0;
    // The text value `name` of `key`; nothing when there is none of that kind.
    virtual std::optional<std::string> text_value(RegistryRoot root, const std::string& key,
                                                  const std::string& name) = 0;
    // Every text value of `key` by its name; none when it is not there.
    virtual std::map<std::string, std::string> text_values(RegistryRoot, const std::string&) {
        return {};
    }
    // Writes the text value `name` of `key`, making the key as needed; false when it could
    // not. Only the user's own keys are written.
    virtual bool set_text_value(RegistryRoot, const std::string&, const std::string&,
                                const std::string&) {
        return false;
    }
};

// The system's registry as this 32-bit program reads it (on 64-bit Windows the 32-bit view,
// the one under WOW6432Node); elsewhere a registry that holds nothing.
Registry& system_registry();

// The registry read now: the system's unless a test put in another.
Registry& current_registry();

// Puts another registry in place for its lifetime.
class ScopedRegistry {
  public:
    explicit ScopedRegistry(Registry& replacement);
    ~ScopedRegistry();
    ScopedRegistry(const ScopedRegistry&) = delete;
    ScopedRegistry& operator=(const ScopedRegistry&) = delete;

  private:
    Registry* previous_;
};

}  // namespace duduziv
