// The manifest of Duduziv.exe and of duduziv-cli.exe, as the system reads it when it starts
// them (their activation context): a manifest it cannot read stops a program before its
// first line. Each asks for the per-monitor resolution, the common controls of version 6 and
// the supported versions of Windows, and states no run level, so that Windows keeps showing
// them the files of protected folders as it shows them to the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

namespace duduziv {
namespace {

// A program's path as this test program sees it: under Wine the Linux root is drive Z:. (The
// build's paths are ASCII.)
std::wstring windows_path(const std::string& build_path) {
    std::wstring path(build_path.begin(), build_path.end());
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    if (!path.empty() && path.front() == L'\\') path = L"Z:" + path;
    return path;
}

// The system's activation context made from a program's manifest, resource 1.
class ActivationContext {
  public:
    explicit ActivationContext(const std::wstring& program) {
        ACTCTXW request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = program.c_str();
        request.lpResourceName = MAKEINTRESOURCEW(1);
        handle_ = CreateActCtxW(&request);
    }
    ~ActivationContext() {
        if (ok()) ReleaseActCtx(handle_);
    }
    ActivationContext(const ActivationContext&) = delete;
    ActivationContext& operator=(const ActivationContext&) = delete;
    bool ok() const { return handle_ != INVALID_HANDLE_VALUE; }

    // A setting of the manifest's windowsSettings, by its namespace; empty when absent.
    std::wstring setting(const wchar_t* name_space, const wchar_t* name) const {
        wchar_t value[256] = {};
        SIZE_T written = 0;
        if (!QueryActCtxSettingsW(0, handle_, name_space, name, value, 256, &written)) return {};
        return value;
    }

    // The information of a class, in a buffer as large as the system asks for.
    std::vector<char> query(ULONG info_class, DWORD index = 0) const {
        SIZE_T size = 0;
        QueryActCtxW(0, handle_, &index, info_class, nullptr, 0, &size);
        std::vector<char> buffer(size ? size : 1);
        if (!QueryActCtxW(0, handle_, &index, info_class, buffer.data(), buffer.size(), &size))
            return {};
        return buffer;
    }

    // The identities of the assemblies that the program depends on.
    std::vector<std::wstring> assemblies() const {
        std::vector<std::wstring> names;
        const std::vector<char> whole = query(ActivationContextDetailedInformation);
        if (whole.empty()) return names;
        const auto* detail =
            reinterpret_cast<const ACTIVATION_CONTEXT_DETAILED_INFORMATION*>(whole.data());
        for (DWORD i = 1; i <= detail->ulAssemblyCount; ++i) {
            const std::vector<char> one = query(AssemblyDetailedInformationInActivationContext, i);
            if (one.empty()) continue;
            const auto* assembly =
                reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(
                    one.data());
            if (assembly->lpAssemblyEncodedAssemblyIdentity)
                names.push_back(assembly->lpAssemblyEncodedAssemblyIdentity);
        }
        return names;
    }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

TEST(ManifestTest, BothProgramsAskForThePerMonitorResolutionAndStateNoRunLevel) {
    for (const std::string& program : {std::string(DUDUZIV_EXE), std::string(DUDUZIV_CLI_EXE)}) {
        SCOPED_TRACE(program);
        const ActivationContext context(windows_path(program));
        ASSERT_TRUE(context.ok()) << "the system cannot read the manifest: " << GetLastError();

        EXPECT_EQ(context.setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                                  L"dpiAwareness"),
                  L"PerMonitorV2, PerMonitor");
        EXPECT_EQ(
            context.setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"),
            L"true/pm")
            << "for the systems before Windows 10";

        const std::vector<char> run_level = context.query(RunlevelInformationInActivationContext);
        ASSERT_FALSE(run_level.empty());
        EXPECT_EQ(
            reinterpret_cast<const ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION*>(run_level.data())
                ->RunLevel,
            ACTCTX_RUN_LEVEL_UNSPECIFIED)
            << "a run level would end the VirtualStore's view of protected folders";

        // Windows 7, 8, 8.1 and 10; the element count leads whatever the elements' size.
        const std::vector<char> compatibility =
            context.query(CompatibilityInformationInActivationContext);
        ASSERT_GE(compatibility.size(), sizeof(DWORD));
        EXPECT_EQ(*reinterpret_cast<const DWORD*>(compatibility.data()), 4u);

        // The system binds the newest 6.0 it has.
        bool common_controls = false;
        for (const std::wstring& name : context.assemblies())
            if (name.starts_with(L"Microsoft.Windows.Common-Controls,") &&
                name.find(L"version=\"6.") != std::wstring::npos)
                common_controls = true;
        EXPECT_TRUE(common_controls) << "the common controls of version 6";
    }
}

}  // namespace
}  // namespace duduziv
