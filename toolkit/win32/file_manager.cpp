// The shell asked to open a file's folder with the file chosen.
#include "toolkit/win32/file_manager.h"

#include "runtime/utf16.h"
#include "toolkit/win32/com_scope.h"

#include <windows.h>

#include <shlobj.h>

namespace duduziv {

namespace {

// The shell's item list of a path, freed however the call ends.
class ItemList {
  public:
    explicit ItemList(const std::wstring& path) : list_(ILCreateFromPathW(path.c_str())) {}
    ~ItemList() {
        if (list_) ILFree(list_);
    }
    ItemList(const ItemList&) = delete;
    ItemList& operator=(const ItemList&) = delete;
    PIDLIST_ABSOLUTE get() const { return list_; }

  private:
    PIDLIST_ABSOLUTE list_;
};

}  // namespace

bool open_folder_and_select(const std::string& path) {
    // The shell's call wants COM on the thread; the program's may have it already.
    const ComScope com;
    const ItemList item(utf8_to_wide(path));
    if (!item.get()) return false;
    // The file's own item, with no children named: its folder opens with it chosen.
    return SUCCEEDED(SHOpenFolderAndSelectItems(item.get(), 0, nullptr, 0));
}

}  // namespace duduziv
