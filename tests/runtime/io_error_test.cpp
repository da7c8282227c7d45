// Messages of the I/O error codes and the full-stop rule of the error box.
#include <gtest/gtest.h>

#include "runtime/io_error.h"

namespace duduziv {
namespace {

TEST(IoErrorTest, MessagesByCode) {
    struct Case {
        int code;
        const char* display;
    };
    const Case cases[] = {
        {2, "File not found."},      {3, "Invalid filename."},          {4, "Too many open files."},
        {5, "File access denied."},  {100, "Read beyond end of file."}, {101, "Disk full."},
        {102, "File not assigned."}, {103, "File not open."},           {32, "I/O error 32."},
        {131, "I/O error 131."},     {223, "I/O error 223."},           {112, "I/O error 112."},
    };
    for (const auto& c : cases) {
        IoError error(c.code);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(error.display_text(), c.display) << c.code;
    }
}

TEST(IoErrorTest, RawErrnoIsNeverANamedMessage) {
    // EIO is 5 on Linux: it must not read as a permission problem.
    IoError error(SysError::raw_errno(5));
    EXPECT_EQ(error.code(), 5);
    EXPECT_EQ(error.display_text(), "I/O error 5.");
    EXPECT_EQ(error.system_code(), 5);
    // The program's own findings carry no number of the system's.
    EXPECT_EQ(IoError(kShortRead).system_code(), 0);
}

TEST(IoErrorTest, FullStopOnlyAfterCharactersAboveTheDot) {
    EXPECT_EQ(with_full_stop("Done!"), "Done!");
    EXPECT_EQ(with_full_stop("(x)"), "(x)");
    EXPECT_EQ(with_full_stop("end."), "end.");
    EXPECT_EQ(with_full_stop("error 7"), "error 7.");
    EXPECT_EQ(with_full_stop(""), "");
}

}  // namespace
}  // namespace duduziv
