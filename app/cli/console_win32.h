// Standard streams of a Windows console program that carry UTF-8 either way.
#pragma once

#include <windows.h>

#include <streambuf>
#include <string>

namespace duduziv::cli {

// Whether the handle is a console (and not a file or a pipe).
bool is_console(HANDLE handle);

// UTF-8 text out: through WriteConsoleW when the handle is a console, so that any character
// shows whatever the console's code page; otherwise the UTF-8 bytes unchanged.
class ConsoleOutBuf final : public std::streambuf {
  public:
    explicit ConsoleOutBuf(HANDLE handle);
    ~ConsoleOutBuf() override;
    ConsoleOutBuf(const ConsoleOutBuf&) = delete;
    ConsoleOutBuf& operator=(const ConsoleOutBuf&) = delete;

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    bool flush_pending();

    HANDLE handle_;
    bool console_;
    std::string pending_;
};

// UTF-8 text in: ReadConsoleW on a console, the bytes unchanged otherwise.
class ConsoleInBuf final : public std::streambuf {
  public:
    explicit ConsoleInBuf(HANDLE handle);

  protected:
    int_type underflow() override;

  private:
    HANDLE handle_;
    bool console_;
    std::string buffer_;
};

}  // namespace duduziv::cli
