// The new-name dialog: its prompt, its starting text, the cut of the entry to the stored
// name's length, and what the main window's name label shows afterwards.
#include "form_fixture.h"

namespace duduziv::test {
namespace {

struct Case {
    std::string stored;                // raw bytes of the name field
    const char* prompt_number;         // the limit the prompt states
    std::string starting_text;         // what the edit box offers (UTF-8)
    std::optional<std::string> typed;  // nothing: the starting text confirmed as it is
    std::string new_name;              // raw bytes left in New_Name
    std::string label;                 // the name label afterwards
};

const Case kCases[] = {
    {"Abcde", "5", "Abcde", "Вениамин", "\xC2\xE5\xED\xE8\xE0", "Abcde -> Вениа"},
    {"Abcde", "5", "Abcde", "Bob", "Bob", "Abcde -> Bob"},
    {"Abcde", "5", "Abcde", std::nullopt, "Abcde", "Abcde -> Abcde"},
    {"Abcde", "5", "Abcde", "", "", "Abcde"},
    {"Marina", "6", "Marina", "  Olga  ", "  Olga", "Marina ->   Olga"},
    {"Marina", "6", "Marina", " A B ", " A B ", "Marina ->  A B "},
    {"Marina", "6", "Marina", "Żaneta", "?aneta", "Marina -> ?aneta"},  // Ż has no byte
    // Вячеславовна: 12 letters, shown and typed as text, stored as bytes.
    {"\xC2\xFF\xF7\xE5\xF1\xEB\xE0\xE2\xEE\xE2\xED\xE0", "12", "Вячеславовна", "Ян", "\xDF\xED",
     "Вячеславовна -> Ян"},
    {std::string(31, 'Q'), "31", std::string(31, 'Q'), std::nullopt, std::string(31, 'Q'),
     std::string(31, 'Q') + " -> " + std::string(31, 'Q')},
    // What follows the name's zero byte in the field never shows.
    {std::string("Ann\0XYZ", 7), "3", "Ann", std::nullopt, "Ann", "Ann -> Ann"},
    // An empty stored name: the dialog opens, and every entry is cut to nothing.
    {"", "0", "", "Bob", "", ""},
};

TEST_F(MainWindowTest, TheDialogStatesTheLimitOffersTheStoredNameAndCutsTheEntry) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.label);
        load({.name = c.stored});
        const Labels loaded = labels();
        std::string prompt, start;
        open_dialog([&](TQueryForm& dialog) {
            prompt = dialog.Label_Query.Caption();
            start = dialog.Edit_Query.Text();
            if (c.typed) dialog.Edit_Query.SetText(*c.typed);
            dialog.Button_Ok.Click();
        });
        EXPECT_EQ(prompt, std::string("Введите новое имя персонажа (символов не более ") +
                              c.prompt_number + "):");
        EXPECT_EQ(start, c.starting_text);
        EXPECT_EQ(new_name(), c.new_name);
        EXPECT_EQ(labels().name, c.new_name.empty() ? loaded.name : c.label);
        cancel_dialog();  // drops the entry before the next case's load
    }
    EXPECT_EQ(backend.modal_forms.size(), 2 * std::size(kCases));
    EXPECT_TRUE(backend.message_boxes.empty());
}

TEST_F(MainWindowTest, EveryOpeningStartsAgainFromTheStoredName) {
    load({.name = "Marina"});
    enter("Olga");
    std::string start;
    open_dialog([&](TQueryForm& dialog) {
        start = dialog.Edit_Query.Text();
        dialog.Button_Cancel.Click();
    });
    EXPECT_EQ(start, "Marina");
    EXPECT_EQ(new_name(), "");
    EXPECT_EQ(labels().name, "Marina -> Olga");
}

TEST_F(MainWindowTest, ThePromptFollowsTheLatestLoad) {
    load({.name = "Marina"}, "a.ess");
    load({.name = "Bo"}, "b.ess");
    std::string prompt;
    open_dialog([&](TQueryForm& dialog) {
        prompt = dialog.Label_Query.Caption();
        dialog.Edit_Query.SetText("Olga");
        dialog.Button_Ok.Click();
    });
    EXPECT_EQ(prompt, "Введите новое имя персонажа (символов не более 2):");
    EXPECT_EQ(new_name(), "Ol");
    EXPECT_EQ(labels().name, "Bo -> Ol");
}

// Closed by the window system, neither handler runs: New_Name keeps its value.
TEST_F(MainWindowTest, ADialogClosedOtherwiseLeavesTheNewNameAsItWas) {
    load({.name = "Marina"});
    enter("Olga");
    open_dialog([](TQueryForm& dialog) { dialog.Edit_Query.SetText("Zed"); });
    EXPECT_EQ(new_name(), "Olga");
    EXPECT_EQ(labels().name, "Marina -> Olga");
}

}  // namespace
}  // namespace duduziv::test
