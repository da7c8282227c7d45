// The scripted backend's windows: they keep the typed texts and the focus, report activations,
// and paint into memory.
#include "toolkit/headless/headless_backend.h"

#include <algorithm>
#include <map>

#include "toolkit/application.h"
#include "toolkit/forms.h"
#include "toolkit/message_box_rules.h"
#include "toolkit/pixel_painter.h"
#include "toolkit/placement.h"
#include "toolkit/popup_menu.h"
#include "toolkit/scaling.h"

namespace duduziv {

namespace {

// The characters of a UTF-8 text, one string each.
std::vector<std::string> characters(const std::string& utf8) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        n = std::min(n, utf8.size() - i);
        out.push_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

// The form's client area in its window's pixels.
TSize client_size(const TForm& form) {
    return scale_of(form).device(TSize{form.ClientWidth, form.ClientHeight});
}

int cell_of(const TFont& font) {
    return std::max(1, font.Height / 2);
}

// The form's picture in memory, the texts in the font of cells.
class HeadlessPainter final : public PixelPainter {
  public:
    explicit HeadlessPainter(Pixels& pixels)
        : PixelPainter({pixels.rgb.data(), pixels.width, pixels.height, std::size_t(pixels.width)},
                       headless_rgb) {}

    void text(int x, int y, const std::string& utf8, const TFont& font,
              const TRect& clip) override {
        const int cell = cell_of(font);
        const int line = headless_text_metrics(font, "").height;
        const TRect limit = intersection(clip, whole());
        int at = x;
        for (const std::string& c : characters(utf8)) {
            if (c != " ")
                fill_rgb(intersection({at, y + 1, std::max(cell - 1, 1), line - 2}, limit),
                         headless_rgb(font.Color));
            at += cell;
        }
    }
};

class HeadlessWindow final : public NativeWindow {
  public:
    HeadlessWindow(HeadlessBackend& backend, TForm& form) : backend_(backend), form_(form) {
        form.NativeDpiChanged(backend.pixels_per_inch);
    }

    void show() override {
        place();
        visible_ = true;
        form_.NativeActivated();
    }

    void run_modal() override {
        backend_.modal_forms.push_back(form_.Name());
        place();
        ending_ = false;
        visible_ = true;
        form_.NativeActivated();
        if (backend_.on_modal_form) backend_.on_modal_form(form_);
        if (!ending_) form_.NativeCloseRequested();
        visible_ = false;
    }

    void end_modal() override { ending_ = true; }
    void hide() override { visible_ = false; }
    void activate() override { form_.NativeActivated(); }

    void focus(TControl& control, bool select_all) override {
        focus_ = &control;
        selected_ = select_all ? &control : nullptr;
    }

    void control_changed(TControl& control) override {
        switch (control.Native()) {
            case NativeKind::None:
            case NativeKind::Button:
                return;
            case NativeKind::Edit:
                break;
        }
        auto& edit = static_cast<EditKind&>(control);
        limits_[&control] = edit.EffectiveMaxLength();
        // A new text leaves nothing selected, the caret at its end.
        if (edit_text(edit) == control.Caption()) return;
        typed_[&control] = control.Caption();
        if (selected_ == &control) selected_ = nullptr;
        form_.NativeEditChanged(edit);
    }

    void show_tip(const std::string& text, TPoint) override { tip_ = text; }
    void accessible_changed(const AccessibleItem& item, AccessibleChange change) override {
        backend_.reader_changes.push_back({item.control->Name(), item.row, change});
    }
    void hide_tip() override { tip_.clear(); }
    const std::string& tip() const { return tip_; }

    std::string edit_text(const EditKind& edit) const override {
        auto it = typed_.find(&edit);
        return it == typed_.end() ? edit.Caption() : it->second;
    }

    // Typed at the caret: over the selection, else after the text; the characters past the
    // box's limit are refused.
    void type(EditKind& edit, const std::string& text) {
        std::string now = selected_ == &edit ? "" : edit_text(edit);
        std::size_t count = characters(now).size();
        for (const std::string& c : characters(text))
            if (int(count) < limit(edit)) {
                now += c;
                ++count;
            }
        const bool changed = edit_text(edit) != now;
        typed_[&edit] = now;
        selected_ = nullptr;
        if (changed) form_.NativeEditChanged(edit);
    }
    int limit(const EditKind& edit) const {
        auto it = limits_.find(&edit);
        return it == limits_.end() ? edit.EffectiveMaxLength() : it->second;
    }
    TRect outer() const {
        const TSize size = client_size(form_);
        return {at_.x, at_.y, size.width, size.height};
    }
    TRect placement() const override { return outer(); }
    TControl* focus() const { return focus_; }

  private:
    void place() {
        if (placed_) return;
        placed_ = true;
        const TSize outer{form_.ClientWidth, form_.ClientHeight};
        if (const auto at = reachable_position(form_.PlacedAt, outer, backend_.work_areas())) {
            at_ = *at;
            return;
        }
        std::optional<TRect> over;
        if (const TForm* main = form_.CentredOver())
            if (auto* window = dynamic_cast<const HeadlessWindow*>(main->Native()))
                over = window->outer();
        if (const auto at =
                initial_position(form_.Position, client_size(form_), backend_.desktop, over))
            at_ = *at;
    }

    HeadlessBackend& backend_;
    TForm& form_;
    std::map<const TControl*, std::string> typed_;
    std::map<const TControl*, int> limits_;
    std::string tip_;
    TPoint at_;
    bool placed_ = false;
    TControl* focus_ = nullptr;
    const TControl* selected_ = nullptr;  // the edit box whose whole text is selected
    bool ending_ = false;
    bool visible_ = false;
};

HeadlessWindow* window_of(const TForm& form) {
    return dynamic_cast<HeadlessWindow*>(form.Native());
}

}  // namespace

TextMetrics headless_text_metrics(const TFont& font, const std::string& utf8) {
    const int cell = cell_of(font);
    const std::vector<std::string> chars = characters(utf8);
    TextMetrics m;
    m.width = int(chars.size()) * cell;
    m.height = font.Height + font.Height / 4;
    int first = -1, last = -1;
    for (std::size_t i = 0; i < chars.size(); ++i)
        if (chars[i] != " ") {
            if (first < 0) first = int(i);
            last = int(i);
        }
    if (first >= 0) {
        m.ink_left = first * cell;
        m.ink_right = last * cell + std::max(cell - 1, 1);
    }
    return m;
}

std::uint32_t headless_rgb(TColor color) {
    if (const std::optional<TSystemColor> system = system_color_of(color)) {
        switch (*system) {
            case TSystemColor::BtnFace:
                return 0xC0C0C0;
            case TSystemColor::BtnShadow:
                return 0x808080;
            case TSystemColor::BtnHighlight:
                return 0xFFFFFF;
            case TSystemColor::WindowText:
                return 0x000000;
            case TSystemColor::InfoBk:
                return 0xFFFFE1;
            case TSystemColor::Window:
                return 0xFFFFFF;
            case TSystemColor::Highlight:
                return 0x000080;
            case TSystemColor::HighlightText:
                return 0xFFFFFF;
            case TSystemColor::ScrollBar:
                return 0xE0E0E0;
        }
    }
    if (is_system_color(color)) return 0xC0C0C0;
    return (std::uint32_t(red_of(color)) << 16) | (std::uint32_t(green_of(color)) << 8) |
           std::uint32_t(blue_of(color));
}

std::unique_ptr<NativeWindow> HeadlessBackend::create_window(TForm& form) {
    return std::make_unique<HeadlessWindow>(*this, form);
}

int HeadlessBackend::message_box(const std::string& text, const std::string& caption,
                                 unsigned flags) {
    MessageBoxCall call{text, caption, flags};
    message_boxes.push_back(call);
    // Unanswered, the box ends without a button.
    return on_message_box ? on_message_box(call) : 0;
}

bool HeadlessBackend::open_file(TOpenDialog& dialog) {
    ++open_file_dialogs;
    std::optional<std::string> chosen = on_open_file ? on_open_file(dialog) : std::nullopt;
    if (!chosen) return false;
    dialog.FileName = *chosen;
    return true;
}

bool HeadlessBackend::choose_folder(TFolderDialog& dialog) {
    ++folder_dialogs;
    std::optional<std::string> chosen = on_choose_folder ? on_choose_folder(dialog) : std::nullopt;
    if (!chosen) return false;
    dialog.Directory = *chosen;
    return true;
}

int HeadlessBackend::popup_menu(TForm& form, const TPopupMenu& menu, TPoint at) {
    popup_menus.push_back({form.Name(), at, {}});
    for (const TMenuItem& item : menu.Items) popup_menus.back().items.push_back(item.Caption);
    // Unanswered, the menu is dismissed.
    return on_popup_menu ? on_popup_menu(popup_menus.back(), menu) : -1;
}

bool HeadlessBackend::show_in_folder(const std::string& path) {
    shown_in_folder.push_back(path);
    return file_manager;
}

std::vector<TRect> HeadlessBackend::work_areas() {
    if (!screens.empty()) return screens;
    return {{0, 0, work_area.width, work_area.height}};
}

void switch_away_and_back(TForm& form) {
    if (NativeWindow* native = form.Native()) native->activate();
}

Pixels headless_picture(const TForm& form) {
    const TSize size = client_size(form);
    Pixels pixels{size.width, size.height,
                  std::vector<std::uint32_t>(std::size_t(size.width) * size.height)};
    HeadlessPainter painter(pixels);
    form.PaintClient(painter);
    return pixels;
}

int HeadlessBackend::start_timer(int ms, std::function<void()> call) {
    const int id = next_timer_++;
    timers_.push_back({now_ms_ + std::max(ms, 0), id, std::move(call)});
    return id;
}

void HeadlessBackend::cancel_timer(int id) {
    std::erase_if(timers_, [id](const Timer& t) { return t.id == id; });
}

void HeadlessBackend::advance(int ms) {
    const long long until = now_ms_ + ms;
    while (run_timer_due_by(until)) {
    }
    now_ms_ = until;
}

bool HeadlessBackend::run_due_timer() {
    return run_timer_due_by(now_ms_);
}

bool HeadlessBackend::run_timer_due_by(long long until) {
    auto next =
        std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
            return a.due != b.due ? a.due < b.due : a.id < b.id;
        });
    if (next == timers_.end() || next->due > until) return false;
    now_ms_ = next->due;
    std::function<void()> call = std::move(next->call);
    timers_.erase(next);
    Application.Guard(call);
    return true;
}

std::string headless_tip(const TForm& form) {
    HeadlessWindow* window = window_of(form);
    return window ? window->tip() : std::string();
}

TRect headless_outer(const TForm& form) {
    HeadlessWindow* window = window_of(form);
    return window ? window->outer() : TRect{};
}

int headless_edit_limit(const EditKind& edit) {
    HeadlessWindow* window = window_of(edit.Owner());
    return window ? window->limit(edit) : edit.EffectiveMaxLength();
}

TControl* headless_focus(const TForm& form) {
    HeadlessWindow* window = window_of(form);
    return window ? window->focus() : nullptr;
}

void headless_tab(TForm& form, bool backward) {
    if (window_of(form)) form.NativeInput(TEvent::key_press(TKey::Tab, {.shift = backward}));
}

void headless_type(EditKind& edit, const std::string& text) {
    if (HeadlessWindow* window = window_of(edit.Owner())) window->type(edit, text);
}

void headless_resize(TForm& form, int width, int height) {
    // The frame's drag stops at the window's least size.
    if (window_of(form))
        form.NativeResized(std::max(width, form.MinClientSize.width),
                           std::max(height, form.MinClientSize.height));
}

void headless_move_to_dpi(TForm& form, int pixels_per_inch) {
    if (window_of(form)) form.NativeDpiChanged(pixels_per_inch);
}

}  // namespace duduziv
