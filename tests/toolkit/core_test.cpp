// The toolkit's own rules on the scripted backend: the title, the activation rule, modal
// showing and an error that passes it, the error display and what its one guard gives back,
// texts ending at a zero byte, and the pictures.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "resources/embedded.h"
#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"
#include "toolkit/pictures.h"

namespace duduziv {
namespace {

struct CountingForm : TForm {
    CountingForm() : TForm("CountingForm") {
        OnActivate = [this] { ++activations; };
    }
    TLabel Label{*this, "Label"};
    TEdit Edit{*this, "Edit"};
    TButton Button{*this, "Button"};
    int activations = 0;
};

class ToolkitTest : public ::testing::Test {
  protected:
    void SetUp() override { Application.Initialize(backend); }
    void TearDown() override { Application.Shutdown(); }
    HeadlessBackend backend;
};

TEST(TitleTest, FromTheProgramFileName) {
    struct Case {
        const char* path;
        const char* title;
    };
#if defined(_WIN32)
    const Case cases[] = {{"C:\\GAMES\\DEZURUR.EXE", "Dezurur"},
                          {"Duduziv.exe", "Duduziv"},
                          {"C:\\a.b\\My.prog.exe", "My"},
                          {"mY.exe", "my"}};
#else
    const Case cases[] = {{"/usr/bin/duduziv", "duduziv"},
                          {"/opt/DEZURUR.EXE", "Dezurur"},
                          {"/a.b/My.prog", "My"},
                          {"/bin/mY.x", "my"}};
#endif
    for (const auto& c : cases) EXPECT_EQ(title_from_program_path(c.path), c.title) << c.path;
}

TEST_F(ToolkitTest, MainFormActivatesOnceForAllThatComesBack) {
    auto& main = Application.CreateForm<CountingForm>();
    EXPECT_EQ(Application.MainForm(), &main);
    Application.ShowMainForm();
    EXPECT_EQ(main.activations, 1);

    Application.MessageBox("x", "y", MB_OK);
    switch_away_and_back(main);
    TOpenDialog dialog("Open");
    dialog.Execute();
    auto& modal = Application.CreateForm<CountingForm>();
    backend.on_modal_form = [](TForm& f) { f.Close(); };
    modal.ShowModal();
    modal.ShowModal();
    EXPECT_EQ(modal.activations, 2);  // once per showing
    Application.DestroyForm(modal);
    EXPECT_EQ(main.activations, 1);
    EXPECT_EQ(Application.FocusedForm(), &main);
}

TEST_F(ToolkitTest, ModalShowingEndsWithCancelAndClosingTheMainFormEndsTheProgram) {
    auto& main = Application.CreateForm<CountingForm>();
    auto& modal = Application.CreateForm<CountingForm>();
    Application.ShowMainForm();
    backend.on_modal_form = [](TForm& f) {
        EXPECT_TRUE(f.Modal());
        f.Close();
    };
    EXPECT_EQ(modal.ShowModal(), mrCancel);
    EXPECT_FALSE(Application.Terminated());
    main.Close();
    EXPECT_TRUE(Application.Terminated());
    EXPECT_EQ(backend.quits, 1);
}

TEST_F(ToolkitTest, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn) {
    auto& form = Application.CreateForm<CountingForm>();
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {{"File not found", "File not found."},
                          {"Name missing!", "Name missing!"},
                          {"I/O error 32", "I/O error 32."},
                          {"(x)", "(x)"}};
    for (const auto& c : cases) {
        form.Button.OnClick = [&] { throw std::runtime_error(c.message); };
        form.Button.Click();
        ASSERT_FALSE(backend.message_boxes.empty());
        EXPECT_EQ(backend.message_boxes.back().text, c.shown);
        EXPECT_EQ(backend.message_boxes.back().caption, Application.Title);
        EXPECT_EQ(backend.message_boxes.back().flags, MB_OK | MB_ICONSTOP);
    }
    EXPECT_EQ(backend.message_boxes.size(), std::size(cases));
    EXPECT_FALSE(Application.Terminated());
}

// What the guard shows, from the windows' events, is in the conformance suite; here what it
// gives back, and where a message goes when it cannot be shown.
TEST_F(ToolkitTest, TheOneGuardTellsWhetherSomethingEscapedAndLetsNothingThrough) {
    EXPECT_TRUE(Application.Guard([] {}));
    EXPECT_TRUE(backend.message_boxes.empty());
    EXPECT_FALSE(Application.Guard([] { throw 42; }));
    EXPECT_EQ(backend.message_boxes.size(), 1u);
    // The display itself failing: the message goes to the standard error, nothing escapes.
    backend.on_message_box = [](const MessageBoxCall&) -> int { throw std::bad_alloc(); };
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Application.Guard([] { throw std::runtime_error("I/O error 5"); }));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), Application.Title + ": I/O error 5\n");
}

TEST_F(ToolkitTest, AModalShowingEndedByAnErrorLeavesNoModalStateBehind) {
    auto& main = Application.CreateForm<CountingForm>();
    auto& dialog = Application.CreateForm<CountingForm>();
    Application.ShowMainForm();
    backend.on_modal_form = [](TForm&) { throw std::runtime_error("the window went"); };
    EXPECT_THROW(dialog.ShowModal(), std::runtime_error);
    EXPECT_FALSE(dialog.Modal());
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(Application.FocusedForm(), &main) << "the form under it has the focus again";
    EXPECT_EQ(main.activations, 1) << "without a new activation";
    // It can be shown again, and destroyed.
    backend.on_modal_form = [](TForm& form) { form.Close(); };
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    Application.DestroyForm(dialog);
}

TEST_F(ToolkitTest, TextsEndAtTheirFirstZeroByte) {
    auto& form = Application.CreateForm<CountingForm>();
    form.Label.SetCaption(std::string("Kendo\0junk", 10));
    EXPECT_EQ(form.Label.Caption(), "Kendo");
    Application.ShowMainForm();
    form.Edit.SetText(std::string("Bob\0x", 5));
    EXPECT_EQ(form.Edit.Text(), "Bob");
}

TEST(PicturesTest, EmbeddedPicturesDecode) {
    struct Case {
        const char* file;
        int width, height;
    };
    const Case cases[] = {{"background.jpg", 551, 301},
                          {"hero.jpg", 108, 250},
                          {"glyph_choose_file.bmp", 28, 28},
                          {"glyph_choose_name.bmp", 32, 32},
                          {"glyph_author.bmp", 30, 30}};
    for (const auto& c : cases) {
        std::string_view data = embedded_file(c.file);
        Bitmap picture =
            std::string_view(c.file).ends_with(".jpg") ? decode_jpeg(data) : decode_bmp(data);
        EXPECT_EQ(picture.width, c.width) << c.file;
        EXPECT_EQ(picture.height, c.height) << c.file;
    }
    EXPECT_THROW(decode_jpeg("not a picture"), std::runtime_error);
    EXPECT_THROW(decode_bmp(embedded_file("hero.jpg")), std::runtime_error);
}

TEST(PicturesTest, GlyphBackgroundBecomesTransparent) {
    Bitmap glyph = transparent_glyph(decode_bmp(embedded_file("glyph_author.bmp")));
    EXPECT_EQ(glyph.pixel(0, glyph.height - 1)[3], 0);  // the near-black background
    EXPECT_EQ(glyph.pixel(15, 15)[3], 255);             // the helmet
    const std::uint8_t* corner = glyph.pixel(0, glyph.height - 1);
    EXPECT_EQ(corner[0], 8);
}

}  // namespace
}  // namespace duduziv
