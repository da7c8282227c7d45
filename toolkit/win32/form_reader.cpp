// The IAccessible objects of a form's window: the client object and the lists' objects.
#include "toolkit/win32/form_reader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/utf16.h"
#include "toolkit/application.h"
#include "toolkit/list_box.h"

#include <oleacc.h>

namespace duduziv {

namespace {

DWORD msaa_role(AccessibleRole role) {
    switch (role) {
        case AccessibleRole::Window:
            return ROLE_SYSTEM_CLIENT;
        case AccessibleRole::Dialog:
            return ROLE_SYSTEM_DIALOG;
        case AccessibleRole::Button:
            return ROLE_SYSTEM_PUSHBUTTON;
        case AccessibleRole::Label:
            return ROLE_SYSTEM_STATICTEXT;
        case AccessibleRole::Edit:
            return ROLE_SYSTEM_TEXT;
        case AccessibleRole::List:
            return ROLE_SYSTEM_LIST;
        case AccessibleRole::ListRow:
            return ROLE_SYSTEM_LISTITEM;
        case AccessibleRole::ScrollBar:
            return ROLE_SYSTEM_SCROLLBAR;
        case AccessibleRole::ProgressBar:
            return ROLE_SYSTEM_PROGRESSBAR;
        case AccessibleRole::Picture:
            return ROLE_SYSTEM_GRAPHIC;
    }
    return ROLE_SYSTEM_CLIENT;
}

BSTR bstr(const std::string& utf8) {
    return SysAllocString(utf8_to_wide(utf8).c_str());
}

HRESULT text_out(const std::string& utf8, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (utf8.empty()) return S_FALSE;
    *out = bstr(utf8);
    return *out ? S_OK : E_OUTOFMEMORY;
}

bool is_list(const TControl& control) {
    return control.Kind() == ControlKind::ListBox;
}

}  // namespace

// The client object (self: no control) or a list's object (self: the list).
class ReaderObject final : public IAccessible {
  public:
    ReaderObject(FormReader& reader, TControl* list) : reader_(&reader), list_(list) {}
    void disconnect() { reader_ = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: readers call IAccessible itself.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (!parent) return E_POINTER;
        *parent = nullptr;
        if (!reader_) return RPC_E_DISCONNECTED;
        if (list_) {
            *parent = &reader_->client();
            (*parent)->AddRef();
            return S_OK;
        }
        return AccessibleObjectFromWindow(reader_->hwnd(), DWORD(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(parent));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        if (!count) return E_POINTER;
        if (!reader_) return RPC_E_DISCONNECTED;
        *count = long(children().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!reader_) return RPC_E_DISCONNECTED;
        AccessibleItem item;
        if (!item_of(child, item)) return E_INVALIDARG;
        if (child.lVal == CHILDID_SELF) return E_INVALIDARG;
        // A list is an object of its own; every other child an element of this one.
        if (item.row < 0 && is_list(*item.control)) {
            *out = &reader_->list(*item.control);
            (*out)->AddRef();
            return S_OK;
        }
        // A native child is the system's own object of its window.
        if (HWND window = item.row < 0 ? reader_->child_window(*item.control) : nullptr)
            if ((*out = reader_->native_dispatch(*item.control, window))) return S_OK;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return described(child, name, [&](const AccessibleItem& item) {
            return item.control ? accessible_name(item) : reader_->form().Caption;
        });
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return described(child, value, [](const AccessibleItem& item) {
            if (!item.control) return std::string();
            const std::optional<AccessibleValue> v = accessible_value(item);
            return v ? v->text : std::string();
        });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        return described(child, description, [](const AccessibleItem& item) {
            return item.control ? accessible_description(item) : std::string();
        });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role) return E_POINTER;
        VariantInit(role);
        if (!reader_) return RPC_E_DISCONNECTED;
        AccessibleItem item;
        if (!item_of(child, item)) return E_INVALIDARG;
        role->vt = VT_I4;
        role->lVal = LONG(item.control ? msaa_role(accessible_role(item))
                                       : msaa_role(accessible_form_role(reader_->form())));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!state) return E_POINTER;
        VariantInit(state);
        if (!reader_) return RPC_E_DISCONNECTED;
        AccessibleItem item;
        if (!item_of(child, item)) return E_INVALIDARG;
        LONG bits = 0;
        if (item.control) {
            const AccessibleState s = accessible_state(item);
            if (s.focused) bits |= STATE_SYSTEM_FOCUSED;
            if (s.focusable) bits |= STATE_SYSTEM_FOCUSABLE;
            if (s.disabled) bits |= STATE_SYSTEM_UNAVAILABLE;
            if (s.is_default) bits |= STATE_SYSTEM_DEFAULT;
            if (s.pressed) bits |= STATE_SYSTEM_PRESSED;
            if (s.read_only) bits |= STATE_SYSTEM_READONLY;
            if (item.row >= 0) {
                bits |= STATE_SYSTEM_SELECTABLE;
                if (s.chosen) bits |= STATE_SYSTEM_SELECTED;
                if (static_cast<const ListBoxKind*>(item.control)->MultiSelect)
                    bits |= STATE_SYSTEM_MULTISELECTABLE | STATE_SYSTEM_EXTSELECTABLE;
                if (accessible_bounds(item).height == 0)
                    bits |= STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_OFFSCREEN;
            }
        }
        if (!IsWindowVisible(reader_->hwnd())) bits |= STATE_SYSTEM_INVISIBLE;
        state->vt = VT_I4;
        state->lVal = bits;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR* help) override {
        return text_out({}, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
        if (file) *file = nullptr;
        if (topic) *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR* shortcut) override {
        return text_out({}, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        if (!focus) return E_POINTER;
        VariantInit(focus);
        if (!reader_) return RPC_E_DISCONNECTED;
        const AccessibleItem focused = accessible_focus(reader_->form());
        if (!focused) return S_FALSE;
        if (list_) {
            if (focused.control != list_) return S_FALSE;
            focus->vt = VT_I4;
            focus->lVal = focused.row >= 0 ? LONG(focused.row + 1) : CHILDID_SELF;
            return S_OK;
        }
        const long id = child_id({focused.control, -1});
        if (id == 0) return S_FALSE;
        if (is_list(*focused.control)) {
            focus->vt = VT_DISPATCH;
            focus->pdispVal = &reader_->list(*focused.control);
            focus->pdispVal->AddRef();
            return S_OK;
        }
        focus->vt = VT_I4;
        focus->lVal = id;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        if (!selection) return E_POINTER;
        VariantInit(selection);
        if (!reader_) return RPC_E_DISCONNECTED;
        if (!list_) return S_FALSE;
        // One row chosen is told by its id; several by none (a reader asks each row's state).
        const std::vector<int> rows = static_cast<ListBoxKind*>(list_)->SelectedRows();
        if (rows.size() != 1) return S_FALSE;
        selection->vt = VT_I4;
        selection->lVal = rows.front() + 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return described(child, action, [](const AccessibleItem& item) {
            if (!item.control) return std::string();
            const std::vector<AccessibleAction> actions = accessible_actions(item);
            return actions.empty() ? std::string() : std::string(action_word(actions.front()));
        });
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        if (!reader_) return RPC_E_DISCONNECTED;
        AccessibleItem item;
        if (!item_of(child, item) || !item.control) return E_INVALIDARG;
        bool done = false;
        if (flags & SELFLAG_TAKEFOCUS)
            done = accessible_do({item.control, -1}, AccessibleAction::Focus) || done;
        if (flags & SELFLAG_TAKESELECTION)
            done = accessible_do(item, AccessibleAction::Choose) || done;
        return done ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        if (!left || !top || !width || !height) return E_POINTER;
        if (!reader_) return RPC_E_DISCONNECTED;
        AccessibleItem item;
        if (!item_of(child, item)) return E_INVALIDARG;
        const TForm& form = reader_->form();
        const TRect r = item.control ? accessible_bounds(item)
                                     : TRect{0, 0, form.ClientWidth, form.ClientHeight};
        POINT at{r.left, r.top};
        ClientToScreen(reader_->hwnd(), &at);
        *left = at.x;
        *top = at.y;
        *width = r.width;
        *height = r.height;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT* end) override {
        if (end) VariantInit(end);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        if (!child) return E_POINTER;
        VariantInit(child);
        if (!reader_) return RPC_E_DISCONNECTED;
        POINT at{x, y};
        ScreenToClient(reader_->hwnd(), &at);
        // A list's rows do not overlap; of the form's items, the topmost.
        AccessibleItem found;
        if (list_) {
            for (const AccessibleItem& row : children()) {
                const TRect r = accessible_bounds(row);
                if (at.x >= r.left && at.y >= r.top && at.x < r.left + r.width &&
                    at.y < r.top + r.height)
                    found = row;
            }
        } else {
            found = accessible_item_at(reader_->form(), at.x, at.y);
        }
        if (found && !list_ && is_list(*found.control)) {
            child->vt = VT_DISPATCH;
            child->pdispVal = &reader_->list(*found.control);
            child->pdispVal->AddRef();
            return S_OK;
        }
        if (found) {
            child->vt = VT_I4;
            child->lVal = child_id(found);
            return S_OK;
        }
        child->vt = VT_I4;
        child->lVal = CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!reader_) return RPC_E_DISCONNECTED;
        AccessibleItem item;
        if (!item_of(child, item) || !item.control) return DISP_E_MEMBERNOTFOUND;
        const std::vector<AccessibleAction> actions = accessible_actions(item);
        if (actions.empty()) return DISP_E_MEMBERNOTFOUND;
        return accessible_do(item, actions.front()) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

    // The child id of an item among this object's children; 0 for none.
    long child_id(const AccessibleItem& item) const {
        const std::vector<AccessibleItem> all = children();
        const auto it = std::find(all.begin(), all.end(), item);
        return it == all.end() ? 0 : long(it - all.begin()) + 1;
    }

  private:
    ~ReaderObject() = default;

    std::vector<AccessibleItem> children() const {
        return list_ ? accessible_children(AccessibleItem{list_, -1})
                     : accessible_children(reader_->form());
    }
    // The item a child id names: self (the form: no control; or the list), or a child.
    bool item_of(const VARIANT& child, AccessibleItem& item) const {
        if (child.vt != VT_I4) return false;
        if (child.lVal == CHILDID_SELF) {
            item = {list_, -1};
            return true;
        }
        const std::vector<AccessibleItem> all = children();
        if (child.lVal < 1 || child.lVal > LONG(all.size())) return false;
        item = all[std::size_t(child.lVal - 1)];
        return true;
    }
    template <typename Text>
    HRESULT described(const VARIANT& child, BSTR* out, Text text) {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!reader_) return RPC_E_DISCONNECTED;
        AccessibleItem item;
        if (!item_of(child, item)) return E_INVALIDARG;
        std::string said;
        if (!Application.Guard([&] { said = text(item); })) return E_FAIL;
        return text_out(said, out);
    }

    FormReader* reader_;
    TControl* list_;
    ULONG refs_ = 1;
};

// A native child's own object (the system's, from CreateStdAccessibleObject), named and
// described by the core: the system finds no label window beside it to name it by.
class NativeObject final : public IAccessible {
  public:
    NativeObject(FormReader& reader, TControl& control, IAccessible* system)
        : reader_(&reader), control_(&control), system_(system) {}
    void disconnect() { reader_ = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAccessible) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return system_->QueryInterface(iid, out);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) {
            system_->Release();
            delete this;
        }
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return system_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override {
        return system_->GetTypeInfo(i, l, t);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID r, LPOLESTR* n, UINT c, LCID l,
                                            DISPID* d) override {
        return system_->GetIDsOfNames(r, n, c, l, d);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID d, REFIID r, LCID l, WORD w, DISPPARAMS* p, VARIANT* v,
                                     EXCEPINFO* e, UINT* u) override {
        return system_->Invoke(d, r, l, w, p, v, e, u);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        if (reader_ && parent) {
            *parent = &reader_->client();
            (*parent)->AddRef();
            return S_OK;
        }
        return system_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return system_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT c, IDispatch** out) override {
        return system_->get_accChild(c, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT c, BSTR* name) override {
        if (!mine(c)) return system_->get_accName(c, name);
        return text_out(accessible_name({control_, -1}), name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT c, BSTR* value) override {
        return system_->get_accValue(c, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT c, BSTR* description) override {
        if (!mine(c)) return system_->get_accDescription(c, description);
        return text_out(accessible_description({control_, -1}), description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT c, VARIANT* role) override {
        if (!mine(c) || !role) return system_->get_accRole(c, role);
        VariantInit(role);
        role->vt = VT_I4;
        role->lVal = LONG(msaa_role(accessible_role({control_, -1})));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT c, VARIANT* state) override {
        return system_->get_accState(c, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT c, BSTR* help) override {
        return system_->get_accHelp(c, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT c, long* topic) override {
        return system_->get_accHelpTopic(file, c, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT c, BSTR* shortcut) override {
        return system_->get_accKeyboardShortcut(c, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        return system_->get_accFocus(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return system_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT c, BSTR* action) override {
        if (!mine(c)) return system_->get_accDefaultAction(c, action);
        const std::vector<AccessibleAction> actions = accessible_actions({control_, -1});
        return text_out(actions.empty() ? std::string() : action_word(actions.front()), action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT c) override {
        return system_->accSelect(flags, c);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* l, long* t, long* w, long* h, VARIANT c) override {
        return system_->accLocation(l, t, w, h, c);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long to, VARIANT start, VARIANT* end) override {
        return system_->accNavigate(to, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
        return system_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT c) override {
        if (!mine(c)) return system_->accDoDefaultAction(c);
        const std::vector<AccessibleAction> actions = accessible_actions({control_, -1});
        if (actions.empty()) return DISP_E_MEMBERNOTFOUND;
        return accessible_do({control_, -1}, actions.front()) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT c, BSTR name) override {
        return system_->put_accName(c, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT c, BSTR value) override {
        return system_->put_accValue(c, value);
    }

  private:
    ~NativeObject() = default;
    // The object itself, while the form is there: the core says what it is.
    bool mine(const VARIANT& c) const { return reader_ && c.vt == VT_I4 && c.lVal == CHILDID_SELF; }

    FormReader* reader_;
    TControl* control_;
    IAccessible* system_;
    ULONG refs_ = 1;
};

FormReader::~FormReader() {
    for (auto& [control, object] : natives_) {
        object->disconnect();
        object->Release();
    }
    for (auto& [list, object] : lists_) {
        object->disconnect();
        object->Release();
    }
    if (client_) {
        client_->disconnect();
        client_->Release();
    }
}

ReaderObject& FormReader::client() {
    if (!client_) client_ = new ReaderObject(*this, nullptr);
    return *client_;
}

ReaderObject& FormReader::list(TControl& list) {
    ReaderObject*& object = lists_[&list];
    if (!object) object = new ReaderObject(*this, &list);
    return *object;
}

NativeObject* FormReader::native(TControl& control, HWND child) {
    NativeObject*& object = natives_[&control];
    if (!object) {
        IAccessible* system = nullptr;
        if (FAILED(CreateStdAccessibleObject(child, OBJID_CLIENT, IID_IAccessible,
                                             reinterpret_cast<void**>(&system))))
            return nullptr;
        object = new NativeObject(*this, control, system);
    }
    return object;
}

IDispatch* FormReader::native_dispatch(TControl& control, HWND child) {
    NativeObject* object = native(control, child);
    if (!object) return nullptr;
    object->AddRef();
    return object;
}

bool FormReader::answer_child(HWND child, TControl& control, WPARAM wp, LPARAM lp,
                              LRESULT& result) {
    if (LONG(lp) != OBJID_CLIENT) return false;
    NativeObject* object = native(control, child);
    if (!object) return false;
    result = LresultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(object));
    return true;
}

LONG FormReader::list_id(const TControl& list) const {
    const std::vector<TControl*>& controls = form_.Controls();
    return LONG(std::find(controls.begin(), controls.end(), &list) - controls.begin()) + 1;
}

bool FormReader::answer(HWND hwnd, WPARAM wp, LPARAM lp, LRESULT& result) {
    hwnd_ = hwnd;
    const LONG id = LONG(lp);
    ReaderObject* object = nullptr;
    if (id == OBJID_CLIENT) {
        object = &client();
    } else if (id > 0) {
        for (TControl* control : form_.Controls())
            if (is_list(*control) && list_id(*control) == id) object = &list(*control);
    }
    if (!object) return false;
    result = LresultFromObject(IID_IAccessible, wp, static_cast<IAccessible*>(object));
    return true;
}

void FormReader::tell(HWND hwnd, const AccessibleItem& item, AccessibleChange change) {
    hwnd_ = hwnd;
    // A native child's window tells its own focus and value.
    if (!item.control->Drawn() && change != AccessibleChange::Name) return;
    // A row, and a list's own changes, are the list object's; other items the client's.
    LONG object = OBJID_CLIENT;
    LONG child = CHILDID_SELF;
    if (is_list(*item.control) && (item.row >= 0 || change == AccessibleChange::Rows ||
                                   change == AccessibleChange::Selection)) {
        object = list_id(*item.control);
        child = item.row >= 0 ? item.row + 1 : CHILDID_SELF;
    } else {
        child = client().child_id(item);
        if (child == 0) return;
    }
    DWORD event = EVENT_OBJECT_FOCUS;
    switch (change) {
        case AccessibleChange::Focus:
            event = EVENT_OBJECT_FOCUS;
            break;
        case AccessibleChange::Name:
            event = EVENT_OBJECT_NAMECHANGE;
            break;
        case AccessibleChange::Value:
            event = EVENT_OBJECT_VALUECHANGE;
            break;
        case AccessibleChange::Rows:
            event = EVENT_OBJECT_REORDER;
            break;
        case AccessibleChange::Selection:
            event = EVENT_OBJECT_SELECTIONWITHIN;
            break;
    }
    NotifyWinEvent(event, hwnd, object, child);
}

}  // namespace duduziv
