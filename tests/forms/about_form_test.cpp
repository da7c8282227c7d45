// The about window: opened from the main window, closed by "Ok", the same each time, and
// without effect on the main window.
#include "form_fixture.h"
#include "forms/about.h"
#include "toolkit/application.h"

namespace duduziv::test {
namespace {

// What one showing of the about window put on screen.
struct Shown {
    std::string caption;
    std::vector<std::string> texts;  // each control's name and text
    int picture_width = 0, picture_height = 0;
    bool operator==(const Shown&) const = default;
};

TEST_F(MainWindowTest, TheAboutWindowShowsTheSameEachTimeAndClosesWithOk) {
    load({.name = "Marina"});
    enter("Olga");
    const Labels before = labels();
    backend.modal_forms.clear();

    std::vector<Shown> shown;
    backend.on_modal_form = [&](TForm& form) {
        auto& about = dynamic_cast<TAboutForm&>(form);
        EXPECT_EQ(AboutForm, &about);
        EXPECT_EQ(Application.FocusedForm(), &about);
        Shown now{
            about.Caption, {}, about.HeroImage.Picture->width, about.HeroImage.Picture->height};
        for (const TControl* control : about.Controls())
            now.texts.push_back(control->Name() + "=" + control->Caption());
        shown.push_back(now);
        about.SB_About_Close.Click();
        EXPECT_EQ(about.ModalResult, mrCancel);  // the showing ends with the cancel outcome
    };
    main->SB_Author.Click();
    main->SB_Author.Click();

    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], shown[1]);
    const Shown expected{"О программе",
                         {"HeroImage=", "SB_About_Close=Ok", "StaticText1=Kelvaran Duduziv",
                          "StaticText2=release 1.0, 18/02/2003", "StaticText3=Автор:",
                          "StaticText4=Команда Duduziv", "StaticText5=duduziv@example.org",
                          "StaticText6=Способ распространения:", "StaticText7=freeware"},
                         108,
                         250};
    EXPECT_EQ(shown[0], expected);

    EXPECT_EQ(backend.modal_forms, (std::vector<std::string>{"AboutForm", "AboutForm"}));
    EXPECT_EQ(AboutForm, nullptr);
    EXPECT_EQ(Application.FocusedForm(), main);
    EXPECT_EQ(labels(), before);
    EXPECT_EQ(new_name(), "Olga");
    EXPECT_TRUE(backend.message_boxes.empty());
}

}  // namespace
}  // namespace duduziv::test
