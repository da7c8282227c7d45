// Where a window goes when first shown: the arithmetic every backend shares.
#include <gtest/gtest.h>

#include "toolkit/placement.h"

namespace duduziv {
namespace {

TEST(PlacementTest, CentredOnTheDesktopOrTheMainWindowEachHalfRoundedTowardZeroNeverBelowZero) {
    using enum TPosition;
    const TRect main{100, 50, 556, 328};
    struct Case {
        TPosition position;
        TSize outer;
        std::optional<TRect> main_window;
        std::optional<TPoint> at;
    };
    const Case cases[] = {
        {poDesktopCenter, {556, 328}, std::nullopt, TPoint{362, 348}},
        {poDesktopCenter, {555, 327}, main, TPoint{362, 348}},  // 362.5 and 348.5 rounded down
        {poDesktopCenter, {2000, 1100}, std::nullopt, TPoint{0, 0}},
        {poMainFormCenter, {351, 149}, main, TPoint{202, 139}},
        {poMainFormCenter, {351, 149}, std::nullopt, TPoint{464, 437}},  // no main window yet
        {poMainFormCenter, {600, 400}, TRect{0, 0, 556, 328}, TPoint{0, 0}},
        {poDesigned, {556, 328}, main, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto at = initial_position(c.position, c.outer, {1280, 1024}, c.main_window);
        ASSERT_EQ(at.has_value(), c.at.has_value()) << c.outer.width;
        if (at) {
            EXPECT_EQ(at->x, c.at->x) << c.outer.width;
            EXPECT_EQ(at->y, c.at->y) << c.outer.width;
        }
    }
}

}  // namespace
}  // namespace duduziv
