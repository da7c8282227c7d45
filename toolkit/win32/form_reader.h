// A form's window as screen readers see it (MSAA): the client object's children are the
// form's controls as the core describes them, each a simple element by its child id, and
// each list an object of its own whose rows are its elements.
#pragma once

#include <map>

#include "toolkit/accessible.h"
#include "toolkit/forms.h"

#include <windows.h>

namespace duduziv {

class ReaderObject;

class FormReader {
  public:
    explicit FormReader(TForm& form) : form_(form) {}
    // The objects handed out stay with their readers, but reach nothing of the form again.
    ~FormReader();
    FormReader(const FormReader&) = delete;
    FormReader& operator=(const FormReader&) = delete;

    // Answers WM_GETOBJECT for the client object and for a list's object; false for any other
    // object, which the system answers.
    bool answer(HWND hwnd, WPARAM wp, LPARAM lp, LRESULT& result);
    // Tells the readers of the change (NotifyWinEvent).
    void tell(HWND hwnd, const AccessibleItem& item, AccessibleChange change);

    TForm& form() const { return form_; }
    HWND hwnd() const { return hwnd_; }
    // The client object, and a list's own; both made once.
    ReaderObject& client();
    ReaderObject& list(TControl& list);
    // The object id a list's object answers to: its place among the form's controls, from 1.
    LONG list_id(const TControl& list) const;

  private:
    TForm& form_;
    HWND hwnd_ = nullptr;
    ReaderObject* client_ = nullptr;
    std::map<const TControl*, ReaderObject*> lists_;
};

}  // namespace duduziv
