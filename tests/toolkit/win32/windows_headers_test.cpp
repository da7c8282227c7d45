// The toolkit's headers on either side of <windows.h>, and here without it: every file calls
// the one message box of the application object, with the same flags and answers.
#include <gtest/gtest.h>

#include "toolkit/application.h"
#include "toolkit/headless/headless_backend.h"
#include "windows_headers.h"

namespace duduziv {
namespace {

TEST(WindowsHeadersTest, TheMessageBoxAndItsCodesAreTheSameOnEitherSideOfWindowsH) {
    HeadlessBackend backend;
    backend.on_message_box = [](const MessageBoxCall& call) {
        return (call.flags & kButtonsMask) == MB_YESNO ? IDYES : IDOK;
    };
    Application.Initialize(backend);
    EXPECT_EQ(test::ask_after_windows_h(), IDYES);
    EXPECT_EQ(test::ask_before_windows_h(), IDYES);
    EXPECT_EQ(Application.MessageBox("Текст", "Без windows.h", MB_OK), IDOK);
    ASSERT_EQ(backend.message_boxes.size(), 3u);
    EXPECT_EQ(backend.message_boxes[0].caption, "После windows.h");
    EXPECT_EQ(backend.message_boxes[1].flags, MB_YESNO | MB_ICONSTOP);
    EXPECT_EQ(backend.message_boxes[2].flags, MB_OK);
    Application.Shutdown();
}

}  // namespace
}  // namespace duduziv
