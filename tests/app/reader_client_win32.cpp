// A screen reader's view of the running Windows program through MSAA, for
// window_program_reader_test.sh under Wine: prints the client object's children of the window
// with the caption (role, name, state), or presses the button with the name through its
// default action. Exit status 0 when it found what it was asked for.
// Usage: reader_client_win32 tree CAPTION | press CAPTION BUTTON   (UTF-8 arguments)
#include <windows.h>

#include <oleacc.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring wide(const std::string& utf8) {
    std::wstring out(
        std::size_t(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), int(out.size()));
    return out;
}

std::string utf8(const wchar_t* text) {
    if (!text) return {};
    std::string out(
        std::size_t(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), int(out.size()), nullptr, nullptr);
    if (!out.empty()) out.pop_back();
    return out;
}

const char* role_word(LONG role) {
    switch (role) {
        case ROLE_SYSTEM_CLIENT:
            return "window";
        case ROLE_SYSTEM_DIALOG:
            return "dialog";
        case ROLE_SYSTEM_PUSHBUTTON:
            return "button";
        case ROLE_SYSTEM_STATICTEXT:
            return "label";
        case ROLE_SYSTEM_TEXT:
            return "edit";
        case ROLE_SYSTEM_LIST:
            return "list";
        case ROLE_SYSTEM_LISTITEM:
            return "list row";
        case ROLE_SYSTEM_SCROLLBAR:
            return "scroll bar";
        case ROLE_SYSTEM_PROGRESSBAR:
            return "progress bar";
        case ROLE_SYSTEM_GRAPHIC:
            return "picture";
        default:
            return "other";
    }
}

VARIANT child_id(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// One line: depth, role, name, the states a test looks at.
struct Element {
    IAccessible* object;  // the object itself, or the parent of a simple element
    LONG id;
    int depth;
};

std::string describe(const Element& e) {
    VARIANT child = child_id(e.id);
    BSTR name = nullptr;
    e.object->get_accName(child, &name);
    VARIANT role, state;
    VariantInit(&role);
    VariantInit(&state);
    e.object->get_accRole(child, &role);
    e.object->get_accState(child, &state);
    std::string line(std::size_t(e.depth) * 2, ' ');
    line += role.vt == VT_I4 ? role_word(role.lVal) : "?";
    line += ": \"" + utf8(name) + "\"";
    if (state.vt == VT_I4) {
        if (state.lVal & STATE_SYSTEM_FOCUSED) line += " focused";
        if (state.lVal & STATE_SYSTEM_UNAVAILABLE) line += " disabled";
        if (state.lVal & STATE_SYSTEM_SELECTED) line += " chosen";
    }
    SysFreeString(name);
    return line;
}

// The object and its children, depth first; the objects are kept (released at the end).
void walk(IAccessible* object, int depth, std::vector<Element>& out,
          std::vector<IAccessible*>& kept) {
    out.push_back({object, CHILDID_SELF, depth});
    long count = 0;
    if (FAILED(object->get_accChildCount(&count)) || count <= 0) return;
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long got = 0;
    if (FAILED(AccessibleChildren(object, 0, count, children.data(), &got))) return;
    for (long i = 0; i < got; ++i) {
        VARIANT& c = children[std::size_t(i)];
        if (c.vt == VT_DISPATCH && c.pdispVal) {
            IAccessible* sub = nullptr;
            if (SUCCEEDED(
                    c.pdispVal->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&sub)))) {
                kept.push_back(sub);
                walk(sub, depth + 1, out, kept);
            }
            c.pdispVal->Release();
        } else if (c.vt == VT_I4) {
            out.push_back({object, c.lVal, depth + 1});
        }
    }
}

HWND window_of(const std::wstring& caption) {
    for (int tries = 0; tries < 200; ++tries) {
        if (HWND hwnd = FindWindowW(nullptr, caption.c_str())) return hwnd;
        Sleep(100);
    }
    return nullptr;
}

}  // namespace

int main() {
    // The arguments as the system holds them: the captions are Cyrillic.
    int argc = 0;
    wchar_t** wide_args = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> args;
    for (int i = 0; i < argc; ++i) args.push_back(utf8(wide_args[i]));
    LocalFree(wide_args);
    std::vector<const char*> pointers;
    for (const std::string& arg : args) pointers.push_back(arg.c_str());
    const char* const* argv = pointers.data();
    if (argc < 3) {
        std::fputs("usage: reader_client_win32 tree CAPTION | press CAPTION BUTTON\n", stderr);
        return 2;
    }
    const std::string command = argv[1];
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWND hwnd = window_of(wide(argv[2]));
    if (!hwnd) {
        std::fprintf(stderr, "no window \"%s\"\n", argv[2]);
        return 1;
    }
    IAccessible* client = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, DWORD(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&client)))) {
        std::fputs("the window gives no client object\n", stderr);
        return 1;
    }
    std::vector<Element> elements;
    std::vector<IAccessible*> kept;
    walk(client, 0, elements, kept);
    int status = 0;
    if (command == "tree") {
        for (const Element& e : elements) std::printf("%s\n", describe(e).c_str());
    } else if (command == "press" && argc > 3) {
        status = 1;
        const std::string wanted = std::string("button: \"") + argv[3] + "\"";
        for (const Element& e : elements) {
            std::string line = describe(e);
            line.erase(0, line.find_first_not_of(' '));
            if (line.rfind(wanted, 0) != 0 ||
                (line.size() > wanted.size() && line[wanted.size()] != ' '))
                continue;
            status = SUCCEEDED(e.object->accDoDefaultAction(child_id(e.id))) ? 0 : 1;
            break;
        }
        if (status) std::fprintf(stderr, "no button \"%s\" to press\n", argv[3]);
    }
    std::fflush(stdout);
    for (IAccessible* object : kept) object->Release();
    client->Release();
    return status;
}
