// The conformance driver of the scripted backend: the input goes straight to the form, as
// this backend's windows report it.
#include "driver.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/message_box_rules.h"
#include "toolkit/popup_menu.h"

namespace duduziv::test {

namespace {

class HeadlessDriver final : public Driver {
  public:
    HeadlessDriver() {
        // A modal window is closed as soon as it is up.
        backend_.on_modal_form = [](TForm& form) { form.Close(); };
    }
    Backend& backend() override { return backend_; }
    // Its font's cells stand for every character.
    std::string missing_glyphs(const TFont&, const std::string&) override { return {}; }
    void show(TForm& form) override { form.Show(); }
    // This backend has no reader interface: the core's description is what one would get.
    std::vector<ReaderItem> read_by_reader(TForm& form) override {
        std::vector<ReaderItem> items;
        auto add = [&](const AccessibleItem& item) {
            const std::vector<AccessibleAction> actions = accessible_actions(item);
            items.push_back({role_word(accessible_role(item)), accessible_name(item),
                             actions.empty() ? "" : action_word(actions.front())});
        };
        for (const AccessibleItem& item : accessible_children(form)) {
            add(item);
            for (const AccessibleItem& row : accessible_children(item)) add(row);
        }
        return items;
    }
    void move_to(TForm& form, int x, int y) override {
        form.NativeInput(TEvent::pointer(TEvent::Type::PointerMove, x, y));
    }
    void leave(TForm& form) override { form.NativeInput(TEvent::of(TEvent::Type::PointerLeave)); }
    void press(TForm& form, int x, int y, TShiftState shift) override {
        form.NativeInput(TEvent::pointer(TEvent::Type::PointerDown, x, y, shift));
    }
    void release(TForm& form, int x, int y, TShiftState shift) override {
        form.NativeInput(TEvent::pointer(TEvent::Type::PointerUp, x, y, shift));
    }
    void double_click(TForm& form, int x, int y) override {
        press(form, x, y, {});
        release(form, x, y, {});
        form.NativeInput(
            TEvent::pointer(TEvent::Type::PointerDown, x, y, {}, TMouseButton::Left, 2));
        release(form, x, y, {});
    }
    void wheel(TForm& form, int x, int y, int notches) override {
        form.NativeInput(TEvent::wheel(x, y, notches));
    }
    void key(TForm& form, Key key) override {
        switch (key) {
            case Key::Tab:
            case Key::BackTab:
                return headless_tab(form, key == Key::BackTab);
            case Key::Enter:
                form.NativeInput(TEvent::key_press(TKey::Enter));
                return;
            case Key::Escape:
                form.NativeInput(TEvent::key_press(TKey::Escape));
                return;
            case Key::Down:
                form.NativeInput(TEvent::key_press(TKey::Down));
                return;
            case Key::PageDown:
                form.NativeInput(TEvent::key_press(TKey::PageDown));
                return;
            case Key::Home:
                form.NativeInput(TEvent::key_press(TKey::Home));
                return;
            case Key::End:
                form.NativeInput(TEvent::key_press(TKey::End));
                return;
            case Key::F2:
                form.NativeInput(TEvent::key_press(TKey::F2));
                return;
            case Key::F5:
                form.NativeInput(TEvent::key_press(TKey::F5));
                return;
            case Key::Up:
                form.NativeInput(TEvent::key_press(TKey::Up));
                return;
            case Key::F3:
                form.NativeInput(TEvent::key_press(TKey::F3));
                return;
            case Key::Menu:
                form.NativeInput(TEvent::key_press(TKey::Menu));
                return;
            case Key::ShiftF10:
                form.NativeInput(TEvent::key_press(TKey::F10, {.shift = true}));
                return;
        }
    }
    // The menu worked as a system's menu takes the keys: none under them at first, Up and Down
    // to the next item that can be chosen (round at the ends), Enter, Escape.
    std::vector<std::string> work_menu(const std::vector<Key>& keys,
                                       const std::function<void()>& action) override {
        std::vector<std::string> shown;
        backend_.on_popup_menu = [&](const PopupMenuCall& call, const TPopupMenu& menu) {
            shown = call.items;
            const int count = int(menu.Items.size());
            const auto can = [&](int i) {
                return menu.Items[std::size_t(i)].Enabled &&
                       !is_menu_line(menu.Items[std::size_t(i)]);
            };
            int at = -1;
            for (Key key : keys) {
                if (key == Key::Escape) return -1;
                if (key == Key::Enter) return at;
                const int step = key == Key::Up ? count - 1 : 1;
                for (int tries = 0; tries < count; ++tries) {
                    at = at < 0 ? (key == Key::Up ? count - 1 : 0) : (at + step) % count;
                    if (can(at)) break;
                }
            }
            return -1;
        };
        action();
        backend_.on_popup_menu = nullptr;
        return shown;
    }
    std::string focus(TForm& form) override {
        TControl* control = headless_focus(form);
        return control ? control->Name() : "";
    }
    void type(EditKind& edit, const std::string& text) override { headless_type(edit, text); }
    Grab grab(TForm& form) override {
        Pixels p = headless_picture(form);
        return {p.width, p.height, std::move(p.rgb)};
    }
    std::uint32_t rgb(TColor color) override { return headless_rgb(color); }
    void while_modal(const std::function<void()>& action) override { action(); }
    std::vector<Shown> close_windows(int count, const std::function<void()>& action) override {
        std::vector<Shown> shown;
        backend_.on_message_box = [&](const MessageBoxCall& box) {
            shown.push_back({box.caption, box.text});
            return IDOK;
        };
        backend_.on_modal_form = [&](TForm& form) {
            // One that its own handlers closed already does not wait for the user.
            if (form.ModalResult != mrNone || int(shown.size()) >= count) return;
            shown.push_back({form.Caption, ""});
            form.Close();
        };
        action();
        backend_.on_message_box = nullptr;
        backend_.on_modal_form = [](TForm& form) { form.Close(); };
        return shown;
    }
    std::vector<Shown> work_windows(const std::vector<UserStep>& steps,
                                    const std::function<void()>& action) override {
        std::vector<Shown> shown;
        std::size_t next = 0;
        auto step = [&](UserStep::Kind kind) -> const UserStep* {
            if (next >= steps.size() || steps[next].kind != kind) return nullptr;
            return &steps[next++];
        };
        backend_.on_open_file = [&](TOpenDialog&) -> std::optional<std::string> {
            if (const UserStep* s = step(UserStep::ChooseFile)) return s->text;
            return std::nullopt;
        };
        backend_.on_choose_folder = [&](TFolderDialog&) -> std::optional<std::string> {
            if (const UserStep* s = step(UserStep::ChooseFolder)) return s->text;
            return std::nullopt;
        };
        backend_.on_message_box = [&](const MessageBoxCall& box) {
            shown.push_back({box.caption, box.text});
            if (step(UserStep::Unanswered)) return 0;
            if (const UserStep* s = step(UserStep::DropAndClose)) {
                Application.MainForm()->NativeFilesDropped({s->text});
                return message_box_rules(box.flags).closed_answer;
            }
            const UserStep* s = step(UserStep::Answer);
            return s ? s->answer : message_box_rules(box.flags).closed_answer;
        };
        backend_.on_modal_form = [&](TForm& form) {
            shown.push_back({form.Caption, ""});
            if (const UserStep* s = step(UserStep::DropAndClose)) {
                Application.MainForm()->NativeFilesDropped({s->text});
                return form.Close();
            }
            const UserStep* s = step(UserStep::TypeAndClick);
            if (!s) return form.Close();
            if (auto* edit = dynamic_cast<EditKind*>(headless_focus(form)))
                headless_type(*edit, s->text);
            if (auto* button = dynamic_cast<ButtonKind*>(form.FindControl(s->button)))
                button->Click();
        };
        action();
        backend_.on_open_file = nullptr;
        backend_.on_choose_folder = nullptr;
        backend_.on_message_box = nullptr;
        backend_.on_modal_form = [](TForm& form) { form.Close(); };
        return shown;
    }
    TRect outer(TForm& form) override { return headless_outer(form); }
    TSize desktop() override { return backend_.desktop; }
    void resize(TForm& form, int width, int height) override {
        headless_resize(form, width, height);
    }
    TFrameButtons frame_buttons(TForm& form) override { return form.FrameButtons(); }
    int edit_limit(EditKind& edit) override { return headless_edit_limit(edit); }
    // The scripted box answers by the rules it is shown with, as the user's keys would.
    BoxSeen message_box(unsigned flags) override {
        const MessageBoxRules rules = message_box_rules(flags);
        backend_.on_message_box = [&](const MessageBoxCall&) {
            return rules.escape_answer ? rules.escape_answer : rules.default_answer;
        };
        const int answer = Application.MessageBox("Проба", "Правила", flags);
        backend_.on_message_box = nullptr;
        return {rules.buttons,       rules.default_answer,
                rules.stop_icon,     rules.escape_answer != 0,
                rules.escape_answer, answer};
    }
    int child_font_height(TControl& control) override { return control.Font->Height; }
    std::string tooltip(TForm& form) override { return headless_tip(form); }
    void wait(int ms) override { backend_.advance(ms); }
    void switch_away_and_back(TForm& form) override {
        form.NativeInputTaken();
        duduziv::switch_away_and_back(form);
    }
    bool drop(TForm& form, const std::vector<std::string>& paths) override {
        const bool takes = form.TakesDrop();
        form.NativeFilesDropped(paths);
        return takes;
    }

  private:
    HeadlessBackend backend_;
};

}  // namespace

std::unique_ptr<Driver> make_driver() {
    return std::make_unique<HeadlessDriver>();
}

}  // namespace duduziv::test
