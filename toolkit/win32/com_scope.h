// COM started on this thread for as long as a call that needs it runs, and ended after it if
// the call was the one that started it.
#pragma once

#include <objbase.h>

namespace duduziv {

class ComScope {
  public:
    ComScope() : ours_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComScope() {
        if (ours_) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

  private:
    bool ours_;
};

}  // namespace duduziv
