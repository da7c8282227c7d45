// Driving real windows from a second thread: polling for windows, posted input, pictures.
#include "window_driver.h"

#include <shlobj.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <thread>

#include "runtime/utf16.h"

namespace duduziv::test {

namespace {

// Long enough for a slow machine under Wine; a wait that runs out fails the test that waits.
constexpr auto kPatience = std::chrono::seconds(30);

void pause() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace

void run_with_script(const std::function<void()>& ui, const std::function<void()>& script) {
    std::exception_ptr script_error;
    std::thread driver([&] {
        try {
            script();
        } catch (...) {
            script_error = std::current_exception();
        }
    });
    std::exception_ptr ui_error;
    try {
        ui();
    } catch (...) {
        ui_error = std::current_exception();
    }
    driver.join();
    if (ui_error) std::rethrow_exception(ui_error);
    if (script_error) std::rethrow_exception(script_error);
}

bool wait_until(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        pause();
    }
    return condition();
}

namespace {

struct Search {
    const std::function<bool(HWND)>* matches;
    HWND found;
};

BOOL CALLBACK search_window(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    if (!(*s->matches)(hwnd)) return TRUE;
    s->found = hwnd;
    return FALSE;
}

}  // namespace

HWND wait_for_window(const std::function<bool(HWND)>& matches) {
    HWND result = nullptr;
    wait_until([&] {
        Search search{&matches, nullptr};
        EnumWindows(search_window, reinterpret_cast<LPARAM>(&search));
        result = search.found;
        return result != nullptr;
    });
    return result;
}

HWND wait_for_top_level(DWORD process_id, const wchar_t* class_name, const std::wstring& caption) {
    return wait_for_window([&](HWND hwnd) {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        return pid == process_id && IsWindowVisible(hwnd) && class_of(hwnd) == class_name &&
               window_text(hwnd) == caption;
    });
}

HWND wait_for_dialog(DWORD process_id) {
    return wait_for_window([&](HWND hwnd) {
        DWORD pid = 0;
        GetWindowThreadProcessId(hwnd, &pid);
        return pid == process_id && IsWindowVisible(hwnd) && class_of(hwnd) == L"#32770";
    });
}

std::wstring window_text(HWND hwnd) {
    // WM_GETTEXT itself: GetWindowText gives only the caption stored at creation for another
    // process's controls.
    const auto length = SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(std::size_t(length) + 1, L'\0');
    text.resize(std::size_t(
        SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

std::wstring class_of(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

void click_at(HWND hwnd, int x, int y) {
    const LPARAM at = MAKELPARAM(x, y);
    PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
}

void type_text(HWND hwnd, const std::wstring& text) {
    for (wchar_t c : text) PostMessageW(hwnd, WM_CHAR, WPARAM(c), 1);
}

void send_keys(const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT input[2] = {};
        for (INPUT& i : input) {
            i.type = INPUT_KEYBOARD;
            i.ki.wScan = c;
            i.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        input[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
        Sleep(10);
    }
}

void press_key(HWND hwnd, WPARAM key) {
    PostMessageW(hwnd, WM_KEYDOWN, key, 1);
    PostMessageW(hwnd, WM_KEYUP, key, LPARAM(0xC0000001));
}

void drop_files(HWND hwnd, const std::vector<std::wstring>& paths) {
    std::size_t chars = 1;  // the list ends with an empty path
    for (const std::wstring& path : paths) chars += path.size() + 1;
    HGLOBAL drop = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
    if (!drop) throw std::runtime_error("GlobalAlloc failed");
    auto* header = static_cast<DROPFILES*>(GlobalLock(drop));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(reinterpret_cast<char*>(header) + sizeof(DROPFILES));
    for (const std::wstring& path : paths) {
        std::copy(path.begin(), path.end(), names);
        names += path.size() + 1;  // the zero is there already (GHND)
    }
    GlobalUnlock(drop);
    if (!PostMessageW(hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0)) GlobalFree(drop);
}

HWND focus_of(HWND hwnd) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

namespace {

void write_bmp(const std::string& path, int width, int height,
               const std::vector<std::uint32_t>& pixels) {
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // bottom-up
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = DWORD(stride * height);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    std::ofstream out(std::filesystem::path(utf8_to_wide(path)), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    std::vector<char> row(std::size_t(stride), 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[std::size_t(y) * width + x];
            row[std::size_t(x) * 3] = char(p & 0xFF);
            row[std::size_t(x) * 3 + 1] = char((p >> 8) & 0xFF);
            row[std::size_t(x) * 3 + 2] = char((p >> 16) & 0xFF);
        }
        out.write(row.data(), stride);
    }
}

// A 32-bit top-down DIB section selected into a memory DC.
struct Canvas {
    Canvas(int w, int h) : width(w), height(h) {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bi.bmiHeader.biCompression = BI_RGB;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    std::vector<std::uint32_t> pixels() const {
        GdiFlush();
        const auto* p = static_cast<const std::uint32_t*>(bits);
        std::vector<std::uint32_t> out(p, p + std::size_t(width) * height);
        for (auto& v : out) v &= 0xFFFFFF;
        return out;
    }
    int width, height;
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    void* bits = nullptr;
};

}  // namespace

void save_screenshot(HWND hwnd, const std::string& path) {
    // Painted now when the window is this thread's; another thread's is given a moment.
    RedrawWindow(hwnd, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    // Wine puts what was painted on the screen a little later.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    const bool own = GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId();
    while (std::chrono::steady_clock::now() < end) {
        MSG msg;
        while (own && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        pause();
    }
    RECT r;
    GetWindowRect(hwnd, &r);
    Canvas canvas(r.right - r.left, r.bottom - r.top);
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.dc, 0, 0, canvas.width, canvas.height, screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    write_bmp(path, canvas.width, canvas.height, canvas.pixels());
}

ClientPicture paint_client(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    Canvas canvas(r.right, r.bottom);
    SendMessageW(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc), PRF_CLIENT);
    return ClientPicture{canvas.width, canvas.height, canvas.pixels()};
}

ClientPicture screen_client(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    Canvas canvas(r.right, r.bottom);
    HDC screen = GetDC(nullptr);
    BitBlt(canvas.dc, 0, 0, canvas.width, canvas.height, screen, origin.x, origin.y, SRCCOPY);
    ReleaseDC(nullptr, screen);
    return ClientPicture{canvas.width, canvas.height, canvas.pixels()};
}

std::uint32_t rgb_of(COLORREF c) {
    return (std::uint32_t(GetRValue(c)) << 16) | (std::uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

std::string screenshot_path(const std::string& name) {
    const std::wstring dir = windows_path(DUDUZIV_SCREENSHOT_DIR);
    CreateDirectoryW(dir.c_str(), nullptr);
    return wide_to_utf8(dir) + "\\" + name;
}

std::wstring windows_path(const std::string& build_path) {
    std::wstring path = utf8_to_wide(build_path);
    for (auto& c : path)
        if (c == L'/') c = L'\\';
    if (!path.empty() && path[0] == L'\\') path = L"Z:" + path;
    return path;
}

}  // namespace duduziv::test
