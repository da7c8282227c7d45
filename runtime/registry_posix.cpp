// No registry outside Windows: one that holds nothing.
#include "runtime/registry.h"

namespace duduziv {

namespace {

class NoRegistry final : public Registry {
  public:
    std::vector<std::string> subkeys(RegistryRoot, const std::string&) override { return {}; }
    std::optional<std::string> text_value(RegistryRoot, const std::string&,
                                          const std::string&) override {
        return std::nullopt;
    }
};

}  // namespace

Registry& system_registry() {
    static NoRegistry registry;
    return registry;
}

}  // namespace duduziv
