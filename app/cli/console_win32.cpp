// UTF-8 standard streams on Windows: wide console calls for a console, bytes for the rest.
#include "app/cli/console_win32.h"

#include "runtime/utf16.h"

namespace duduziv::cli {

namespace {

constexpr std::size_t kFlushAt = 4096;

// Where the text stops being whole UTF-8 characters: a sequence cut at the end waits for
// its other bytes, so that the console never gets half a character.
std::size_t whole_characters(const std::string& text) {
    std::size_t end = text.size();
    std::size_t back = 0;
    while (back < 3 && back < end &&
           (static_cast<unsigned char>(text[end - 1 - back]) & 0xC0) == 0x80)
        ++back;
    if (back == end) return end;
    auto lead = static_cast<unsigned char>(text[end - 1 - back]);
    std::size_t needed = (lead & 0xE0) == 0xC0   ? 1
                         : (lead & 0xF0) == 0xE0 ? 2
                         : (lead & 0xF8) == 0xF0 ? 3
                                                 : 0;
    return needed > back ? end - 1 - back : end;
}

}  // namespace

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

ConsoleOutBuf::ConsoleOutBuf(HANDLE handle) : handle_(handle), console_(is_console(handle)) {}

ConsoleOutBuf::~ConsoleOutBuf() {
    flush_pending();
}

ConsoleOutBuf::int_type ConsoleOutBuf::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (pending_.size() >= kFlushAt && !flush_pending()) return traits_type::eof();
    return c;
}

std::streamsize ConsoleOutBuf::xsputn(const char* text, std::streamsize count) {
    pending_.append(text, static_cast<std::size_t>(count));
    if (pending_.size() >= kFlushAt && !flush_pending()) return 0;
    return count;
}

int ConsoleOutBuf::sync() {
    return flush_pending() ? 0 : -1;
}

bool ConsoleOutBuf::flush_pending() {
    if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) {
        pending_.clear();
        return true;
    }
    if (console_) {
        std::size_t end = whole_characters(pending_);
        std::wstring wide = utf8_to_wide(std::string_view(pending_).substr(0, end));
        pending_.erase(0, end);
        for (std::size_t at = 0; at < wide.size();) {
            DWORD written = 0;
            if (!WriteConsoleW(handle_, wide.data() + at, static_cast<DWORD>(wide.size() - at),
                               &written, nullptr) ||
                written == 0)
                return false;
            at += written;
        }
        return true;
    }
    for (std::size_t at = 0; at < pending_.size();) {
        DWORD written = 0;
        if (!WriteFile(handle_, pending_.data() + at, static_cast<DWORD>(pending_.size() - at),
                       &written, nullptr) ||
            written == 0) {
            pending_.clear();
            return false;
        }
        at += written;
    }
    pending_.clear();
    return true;
}

ConsoleInBuf::ConsoleInBuf(HANDLE handle) : handle_(handle), console_(is_console(handle)) {}

ConsoleInBuf::int_type ConsoleInBuf::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return traits_type::eof();
    if (console_) {
        wchar_t wide[256];
        DWORD read = 0;
        if (!ReadConsoleW(handle_, wide, 256, &read, nullptr) || read == 0)
            return traits_type::eof();
        buffer_ = wide_to_utf8(std::wstring_view(wide, read));
    } else {
        char bytes[256];
        DWORD read = 0;
        if (!ReadFile(handle_, bytes, sizeof bytes, &read, nullptr) || read == 0)
            return traits_type::eof();
        buffer_.assign(bytes, read);
    }
    if (buffer_.empty()) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
    return traits_type::to_int_type(*gptr());
}

}  // namespace duduziv::cli
