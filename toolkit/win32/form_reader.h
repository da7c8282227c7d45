// A form's window as screen readers see it (MSAA): the client object's children are the
// form's controls as the core describes them, each a simple element by its child id, and
// each list an object of its own whose rows are its elements.
#pragma once

#include <functional>
#include <map>

#include "toolkit/accessible.h"
#include "toolkit/forms.h"

#include <windows.h>

#include <oaidl.h>

namespace duduziv {

class ReaderObject;
class NativeObject;

class FormReader {
  public:
    // child_window: the system's window of a native child (an edit box, a push button).
    FormReader(TForm& form, std::function<HWND(const TControl&)> child_window)
        : form_(form), child_window_(std::move(child_window)) {}
    // The objects handed out stay with their readers, but reach nothing of the form again.
    ~FormReader();
    FormReader(const FormReader&) = delete;
    FormReader& operator=(const FormReader&) = delete;

    // Answers WM_GETOBJECT for the client object and for a list's object; false for any other
    // object, which the system answers.
    bool answer(HWND hwnd, WPARAM wp, LPARAM lp, LRESULT& result);
    // Answers WM_GETOBJECT of a native child's window for its client object: the system's own,
    // named by the core.
    bool answer_child(HWND child, TControl& control, WPARAM wp, LPARAM lp, LRESULT& result);
    // Tells the readers of the change (NotifyWinEvent).
    void tell(HWND hwnd, const AccessibleItem& item, AccessibleChange change);

    TForm& form() const { return form_; }
    HWND hwnd() const { return hwnd_; }
    // The client object, and a list's own; both made once.
    ReaderObject& client();
    ReaderObject& list(TControl& list);
    // A native child's object (null when the system gives none).
    NativeObject* native(TControl& control, HWND child);
    // The same, added to, for a reader (null when the system gives none).
    IDispatch* native_dispatch(TControl& control, HWND child);
    HWND child_window(const TControl& control) const { return child_window_(control); }
    // The object id a list's object answers to: its place among the form's controls, from 1.
    LONG list_id(const TControl& list) const;

  private:
    TForm& form_;
    HWND hwnd_ = nullptr;
    ReaderObject* client_ = nullptr;
    std::map<const TControl*, ReaderObject*> lists_;
    std::map<const TControl*, NativeObject*> natives_;
    std::function<HWND(const TControl&)> child_window_;
};

}  // namespace duduziv
