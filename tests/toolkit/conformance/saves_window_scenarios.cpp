// The saves window's focus marks, least size and longest texts, as every backend shows them.
#include "saves_window_scenarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "forms/saves.h"
#include "forms/saves_backups.h"
#include "forms/saves_backups_words.h"
#include "forms/saves_message.h"
#include "forms/saves_name.h"
#include "forms/saves_words.h"
#include "support/save_builder.h"
#include "support/temp_dir.h"
#include "toolkit/application.h"
#include "toolkit/mnemonics.h"
#include "toolkit/scroll_bar.h"

namespace duduziv::test {

namespace {

// A folder of one save, so that the characters' list, the rename and the folder's buttons
// are there to take the focus.
std::string folder_of_one_save(TempDir& dir) {
    ChainedLayout layout;
    layout.name = "Kendo";
    dir.write("Кендо.ess", make_chained_save(layout).bytes);
    return dir.path().string();
}

const std::string kLongestName(31, '\xC6');  // ЖЖЖ…, 31 bytes in Windows-1251

// A save with a backup that holds the longest name and many days; the save's path.
std::string save_with_longest_backup(TempDir& dir) {
    ChainedLayout layout;
    layout.name = "Kendo";
    const std::string save = dir.write("Кендо.ess", make_chained_save(layout).bytes);
    layout.name = kLongestName;
    layout.days_passed = 99999;
    dir.write("Кендо.ess.bak", make_chained_save(layout).bytes);
    return save;
}

// A path of 260 characters, its folders' names in Cyrillic.
std::string long_path() {
    std::string path = "C:\\Games";
    std::size_t characters = 8;
    while (characters < 245) {
        path += "\\Сохранения";
        characters += 11;
    }
    path += "\\";
    for (++characters; characters < 256; ++characters) path += 'x';
    return path + ".ess";
}

std::vector<std::string> longest_texts() {
    const std::string path = long_path();
    std::string many = "Переименовано сохранений: 0 из 40.";
    for (int i = 0; i < 40; ++i) {
        many += '\n';
        many.append(path, 0, 40);
        many += std::to_string(i);
        many += ".ess: файл или его папка только для чтения; снимите этот запрет";
    }
    return {rename_question(kLongestName, kLongestName, 500),
            restore_question(path, kLongestName, path + ".bak", kLongestName), many};
}

// The line's reach in the list's font as this backend draws it, and the room it has.
void expect_lines_fit(Driver& driver, const TListBox& list) {
    const int room = (list.HasScrollBar() ? list.Width - 1 - kScrollBarWidth : list.Width - 1) - 3;
    for (int i = 0; i < list.RowCount(); ++i) {
        TListRow row;
        list.OnGetRow(i, row);
        const TextMetrics m = driver.backend().measure_text(list.Font, row.Lines[0]);
        EXPECT_GE(m.ink_left, 0) << row.Lines[0];
        EXPECT_LT(std::max(m.width, m.ink_right), room) << row.Lines[0];
    }
}

}  // namespace

void each_tab_shows_the_focus(Driver& driver) {
    TempDir dir;
    auto& window = Application.CreateForm<TSavesForm>();
    window.open_folder(folder_of_one_save(dir));
    driver.show(window);
    const std::uint32_t mark = driver.rgb(clWindowText), face = driver.rgb(clBtnFace);
    std::set<std::string> reached;
    for (int tab = 0; tab < 10; ++tab) {
        const Grab before = driver.grab(window);
        const std::string from = driver.focus(window);
        driver.key(window, Key::Tab);
        const std::string to = driver.focus(window);
        EXPECT_NE(to, from);
        EXPECT_NE(driver.grab(window).rgb, before.rgb) << "Tab from " << from << " to " << to;
        reached.insert(to);
        const Grab now = driver.grab(window);
        for (const std::string name : {"Button_Rename", "Button_Refresh", "Button_Close"}) {
            const TControl& b = *window.FindControl(name);
            EXPECT_EQ(now.at(b.Left + 4, b.Top + 4), name == to ? mark : face) << name;
            EXPECT_EQ(now.at(b.Left + 5, b.Top + 4), face) << name;  // every other pixel
        }
    }
    // Round the window's tab stops, the disabled ones passed over.
    EXPECT_EQ(reached, (std::set<std::string>{"List_Characters", "List_Saves", "Button_Rename",
                                              "Button_Refresh", "Button_Close", "Edit_Search",
                                              "Button_Order", "List_Folders", "Button_Folder"}));
}

void the_saves_window_keeps_its_least_size(Driver& driver) {
    TempDir dir;
    auto& window = Application.CreateForm<TSavesForm>();
    window.open_folder(folder_of_one_save(dir));
    driver.show(window);
    driver.resize(window, 300, 200);
    EXPECT_EQ(window.ClientWidth, 600);
    EXPECT_EQ(window.ClientHeight, 400);
    const Grab least = driver.grab(window);
    EXPECT_EQ(least.width, 600);
    EXPECT_EQ(least.height, 400);
    const auto inside = [&](const TRect& r) {
        return r.left >= 0 && r.top >= 0 && r.left + r.width <= window.ClientWidth &&
               r.top + r.height <= window.ClientHeight && r.width > 0 && r.height > 0;
    };
    const auto meet = [](const TRect& a, const TRect& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
               b.top < a.top + a.height;
    };
    for (const TControl* c : window.Controls()) {
        EXPECT_TRUE(inside(c->BoundsRect())) << c->Name();
        for (const TControl* other : window.Controls())
            if (other != c &&
                (c->Kind() == ControlKind::Button || c->Kind() == ControlKind::ListBox) &&
                (other->Kind() == ControlKind::Button || other->Kind() == ControlKind::ListBox)) {
                EXPECT_FALSE(meet(c->BoundsRect(), other->BoundsRect()))
                    << c->Name() << " and " << other->Name();
            }
        if (c->Kind() == ControlKind::Button) {
            // The caption's ink clear of the frames and the focus mark.
            const TextMetrics m = driver.backend().measure_text(c->Font, c->Caption());
            EXPECT_LE(m.ink_width(), c->Width - 12) << c->Name();
            EXPECT_LE(m.height, c->Height - 4) << c->Name();
        }
    }
    driver.resize(window, 900, 640);
    EXPECT_EQ(window.ClientWidth, 900);
    EXPECT_EQ(window.List_Characters.BoundsRect(), (TRect{8, 138, 352, 402}));
    EXPECT_EQ(window.List_Saves.BoundsRect(), (TRect{368, 138, 524, 402}));
    EXPECT_EQ(window.Button_Order.BoundsRect(), (TRect{764, 89, 128, 23}));
    EXPECT_EQ(window.Button_Folder.BoundsRect(), (TRect{764, 8, 128, 23}));
    EXPECT_EQ(window.Button_Close.BoundsRect(), (TRect{784, 608, 108, 25}));
    EXPECT_EQ(driver.grab(window).width, 900);
}

void the_longest_texts_stand_inside_their_boxes(Driver& driver) {
    const std::uint32_t ground = driver.rgb(clWindow);
    for (const std::string& text : longest_texts()) {
        auto& box = Application.CreateForm<TSavesSummaryForm>();
        box.Caption = "Итог";
        box.SetText(text);
        driver.show(box);
        const TListBox& list = box.List_Lines;
        expect_lines_fit(driver, list);
        // On the screen: in each row in view the ink ends before the text area's last column,
        // so nothing of it was cut there.
        const Grab g = driver.grab(box);
        const int edge = list.Left +
                         (list.HasScrollBar() ? list.Width - 1 - kScrollBarWidth : list.Width - 1) -
                         1;
        for (int i = list.TopRow(); i < list.TopRow() + list.VisibleRows() && i < list.RowCount();
             ++i) {
            const TRect r = list.RowRect(i);
            bool inked = false;
            for (int y = list.Top + r.top; y < list.Top + r.top + r.height; ++y) {
                EXPECT_EQ(g.at(edge, y), ground) << "row " << i;
                for (int x = list.Left + 1; x < edge && !inked; ++x) inked = g.at(x, y) != ground;
            }
            EXPECT_TRUE(inked) << "row " << i << " shows nothing";
        }
        Application.DestroyForm(box);
    }
    // The new-name dialog's note for a longer name, wrapped to its label.
    auto& dialog = Application.CreateForm<TSavesNameForm>();
    dialog.Old_Name = "Kendo";
    driver.show(dialog);
    driver.type(dialog.Edit_Name, "Kendo the Bold");
    const std::vector<std::string> lines = dialog.Label_Note.Lines();
    EXPECT_GT(lines.size(), 1u);
    for (const std::string& line : lines) {
        const TextMetrics m = driver.backend().measure_text(dialog.Label_Note.Font, line);
        EXPECT_LE(std::max(m.width, m.ink_right), dialog.Label_Note.Width) << line;
    }
    const int line_height = driver.backend().measure_text(dialog.Label_Note.Font, "").height;
    EXPECT_LE(int(lines.size()) * line_height, dialog.Label_Note.Height);
    EXPECT_LE(dialog.Label_Note.Top + dialog.Label_Note.Height, dialog.Button_Ok.Top);
    Application.DestroyForm(dialog);
}

void the_backups_dialog_fits_its_texts(Driver& driver) {
    TempDir dir;
    auto& dialog = Application.CreateForm<TSavesBackupsForm>();
    dialog.SetSave(save_with_longest_backup(dir));
    driver.show(dialog);
    for (const TControl* c : dialog.Controls()) {
        if (c->Kind() != ControlKind::Button) continue;
        const TextMetrics m =
            driver.backend().measure_text(c->Font, mnemonic_of(c->Caption()).text);
        EXPECT_LE(m.ink_width(), c->Width - 12) << c->Name();
        EXPECT_LE(m.height, c->Height - 4) << c->Name();
    }
    const TListBox& list = dialog.List_Backups;
    ASSERT_EQ(list.RowCount(), 1);
    TListRow row;
    list.OnGetRow(0, row);
    // The lines start past the picture and end before the frame.
    const int room = list.Width - 2 - (2 + list.PictureSize.width + 4) - 2;
    for (const std::string& line : {row.Lines[0], row.Lines[1]}) {
        const TextMetrics m = driver.backend().measure_text(list.Font, line);
        EXPECT_LE(std::max(m.width, m.ink_right), room) << line;
    }
    Application.DestroyForm(dialog);
}

void every_saves_text_has_its_glyphs(Driver& driver) {
    TempDir dir;
    auto& window = Application.CreateForm<TSavesForm>();
    window.open_folder(folder_of_one_save(dir));
    driver.show(window);
    std::vector<std::pair<TFont, std::string>> texts{{window.Font, window.Caption}};
    auto& name = Application.CreateForm<TSavesNameForm>();
    name.Old_Name = "Kendo";
    driver.show(name);
    driver.type(name.Edit_Name, "Kendo the Bold");
    auto& question = Application.CreateForm<TSavesQuestionForm>();
    TempDir backups_dir;
    auto& backups = Application.CreateForm<TSavesBackupsForm>();
    backups.SetSave(save_with_longest_backup(backups_dir));
    driver.show(backups);
    for (TForm* form : std::initializer_list<TForm*>{&window, &name, &question, &backups}) {
        texts.push_back({form->Font, form->Caption});
        for (const TControl* c : form->Controls()) {
            texts.push_back({c->Font, mnemonic_of(c->Caption()).text});
            texts.push_back({c->Font, c->Hint});
        }
    }
    for (const std::string& text : longest_texts())
        texts.push_back({question.List_Lines.Font, text});
    TListRow row;
    window.List_Characters.OnGetRow(0, row);
    for (const std::string& line : row.Lines) texts.push_back({window.List_Characters.Font, line});
    backups.List_Backups.OnGetRow(0, row);
    for (const std::string& line : row.Lines) texts.push_back({backups.List_Backups.Font, line});
    texts.push_back({question.List_Lines.Font, trash_question(backups.Backups())});
    for (const auto& [font, text] : texts) {
        std::string shown = text;
        std::erase(shown, '\n');
        EXPECT_EQ(driver.missing_glyphs(font, shown), "") << font.Name << ": " << text;
    }
    Application.DestroyForm(backups);
    Application.DestroyForm(question);
    Application.DestroyForm(name);
}

namespace {

// The driver's backend, but for the file manager: the files it is asked to show are kept.
class FileManagerSeam final : public Backend {
  public:
    explicit FileManagerSeam(Backend& real) : real_(real) {}
    std::vector<std::string> shown;

    bool show_in_folder(const std::string& path) override {
        shown.push_back(path);
        return true;
    }
    std::string program_path() const override { return real_.program_path(); }
    std::unique_ptr<NativeWindow> create_window(TForm& form) override {
        return real_.create_window(form);
    }
    TextMetrics measure_text(const TFont& font, const std::string& utf8) override {
        return real_.measure_text(font, utf8);
    }
    int start_timer(int ms, std::function<void()> call) override {
        return real_.start_timer(ms, std::move(call));
    }
    void cancel_timer(int id) override { real_.cancel_timer(id); }
    int wheel_scroll_lines() const override { return real_.wheel_scroll_lines(); }
    TSize largest_client(const TForm& form) override { return real_.largest_client(form); }
    void run() override { real_.run(); }
    void quit() override { real_.quit(); }
    int message_box(const std::string& text, const std::string& caption, unsigned flags) override {
        return real_.message_box(text, caption, flags);
    }
    bool open_file(TOpenDialog& dialog) override { return real_.open_file(dialog); }
    bool choose_folder(TFolderDialog& dialog) override { return real_.choose_folder(dialog); }
    int popup_menu(TForm& form, const TPopupMenu& menu, TPoint at) override {
        return real_.popup_menu(form, menu, at);
    }
    std::vector<TRect> work_areas() override { return real_.work_areas(); }

  private:
    Backend& real_;
};

std::string first_lines(const TListBox& list) {
    std::string text;
    for (int i = 0; i < list.RowCount(); ++i) {
        TListRow row;
        list.OnGetRow(i, row);
        text += (i ? " " : "") + row.Lines[0];
    }
    return text;
}

}  // namespace

void the_saves_window_sorts_searches_and_opens_by_keys(Driver& driver) {
    TempDir dir;
    // Кендо saved last: the first row, until the characters go by name.
    const auto save = [&](const char* file, const char* name, const char* save_name, int age) {
        ChainedLayout layout;
        layout.name = name;
        layout.save_name = save_name;
        const std::string path = dir.write(file, make_chained_save(layout).bytes);
        std::filesystem::last_write_time(
            path, std::filesystem::file_time_type::clock::now() - std::chrono::seconds(age));
        return path;
    };
    save("a.ess", "\xC0\xF0\xE4\xEE", "Start", 300);                                  // Ардо
    const std::string first = save("k1.ess", "\xCA\xE5\xED\xE4\xEE", "Bridge", 200);  // Кендо
    const std::string newest = save("k2.ess", "\xCA\xE5\xED\xE4\xEE", "Tower", 100);
    FileManagerSeam seam(driver.backend());
    Application.Initialize(seam);
    auto& window = Application.CreateForm<TSavesForm>();
    window.open_folder(dir.path().string());
    driver.show(window);
    EXPECT_EQ(first_lines(window.List_Characters), "Кендо Ардо");

    // F3, then Tab to "Порядок…" and Enter: the characters by name.
    driver.key(window, Key::F3);
    EXPECT_EQ(driver.focus(window), "Edit_Search");
    driver.key(window, Key::Tab);
    EXPECT_EQ(driver.focus(window), "Button_Order");
    const std::vector<std::string> orders = driver.work_menu(
        {Key::Down, Key::Down, Key::Enter}, [&] { driver.key(window, Key::Enter); });
    ASSERT_EQ(orders.size(), 6u);
    EXPECT_EQ(orders[1], "Персонажи по &имени");
    EXPECT_EQ(first_lines(window.List_Characters), "Ардо Кендо");

    // Typed into the search box: one character left, and its saves.
    driver.key(window, Key::F3);
    driver.type(window.Edit_Search, "кЕн");
    EXPECT_EQ(first_lines(window.List_Characters), "Кендо");
    EXPECT_EQ(first_lines(window.List_Saves), "Tower Bridge");

    // Back to the saves list (Shift+Tab past the buttons), its second row, the menu key:
    // "Открыть папку" with the save's path.
    for (int i = 0; i < 4; ++i) driver.key(window, Key::BackTab);
    EXPECT_EQ(driver.focus(window), "List_Saves");
    driver.key(window, Key::Down);
    driver.key(window, Key::Down);
    const std::vector<std::string> items =
        driver.work_menu({Key::Down, Key::Enter}, [&] { driver.key(window, Key::Menu); });
    EXPECT_EQ(items, (std::vector<std::string>{"Открыть &папку", "-", "&Переименовать…", "&Копии…",
                                               "&Вернуть из копии…"}));
    EXPECT_EQ(seam.shown, (std::vector<std::string>{first}));
    // Shift+F10 calls it up too; dismissed, it asks nothing.
    driver.work_menu({Key::Escape}, [&] { driver.key(window, Key::ShiftF10); });
    EXPECT_EQ(seam.shown, (std::vector<std::string>{first}));
    (void)newest;
    Application.Shutdown();
    Application.Initialize(driver.backend());
}

}  // namespace duduziv::test
