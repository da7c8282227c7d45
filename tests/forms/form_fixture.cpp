// The scripted main window and the steps of a renaming through it.
#include "form_fixture.h"

#include <ostream>

#include "toolkit/application.h"

namespace duduziv::test {

void PrintTo(const Labels& labels, std::ostream* out) {
    *out << "{" << labels.file << " | " << labels.name << " | " << labels.save << "}";
}

void MainWindowTest::SetUp() {
#if defined(_WIN32)
    backend.program = "C:\\Program Files\\Duduziv\\Duduziv.exe";
#else
    backend.program = "/usr/bin/Duduziv";
#endif
    backend.on_message_box = [this](const MessageBoxCall& call) {
        return (call.flags & kButtonsMask) == MB_YESNO ? answer_ : IDOK;
    };
    Renaming.Old_Name.assign("left over");
    Renaming.New_Name.assign("left");
    Renaming.Name_Offset = 5;
    Renaming.Copy_Offset = 6;
    Renaming.Name_Length = 9;
    Application.Initialize(backend);
    main = &Application.CreateForm<TMainForm>();
    Application.ShowMainForm();
}

void MainWindowTest::TearDown() {
    Application.Shutdown();
}

void MainWindowTest::choose(std::optional<std::string> path) {
    backend.on_open_file = [path](TOpenDialog&) { return path; };
    main->SB_Choose_File.Click();
}

std::string MainWindowTest::load(const SaveLayout& layout, const std::string& file) {
    std::string path = dir.write(file, make_save(layout));
    choose(path);
    return path;
}

void MainWindowTest::open_dialog(const std::function<void(TQueryForm&)>& drive) {
    backend.on_modal_form = [&drive](TForm& form) {
        auto& dialog = dynamic_cast<TQueryForm&>(form);
        EXPECT_EQ(QueryForm, &dialog);
        drive(dialog);
    };
    main->SB_Choose_Name.Click();
    backend.on_modal_form = nullptr;
    EXPECT_EQ(QueryForm, nullptr);
}

void MainWindowTest::enter(std::optional<std::string> text) {
    open_dialog([&text](TQueryForm& dialog) {
        if (text) dialog.Edit_Query.SetText(*text);
        dialog.Button_Ok.Click();
    });
}

void MainWindowTest::cancel_dialog() {
    open_dialog([](TQueryForm& dialog) { dialog.Button_Cancel.Click(); });
}

void MainWindowTest::save(int answer) {
    answer_ = answer;
    main->SB_Save_Changes.Click();
}

Labels MainWindowTest::labels() const {
    return {main->Label_Filename.Caption(), main->Label_Old_Name.Caption(),
            main->Label_Save_Changes.Caption()};
}

}  // namespace duduziv::test

namespace duduziv {

bool operator==(const MessageBoxCall& a, const MessageBoxCall& b) {
    return a.text == b.text && a.caption == b.caption && a.flags == b.flags;
}

void PrintTo(const MessageBoxCall& call, std::ostream* out) {
    *out << "{\"" << call.text << "\", \"" << call.caption << "\", " << call.flags << "}";
}

}  // namespace duduziv
