// The pictures of the rows on screen: a save's pixels as the toolkit draws them, each read
// once while it is kept, and no more kept than the cache holds.
#include <gtest/gtest.h>

#include <map>

#include "forms/picture_cache.h"

namespace duduziv {
namespace {

TEST(PictureCacheTest, ASavesPixelsBecomeOpaqueRedGreenBlue) {
    // 2 x 2: blue, green, red, unused; the top row first.
    const std::string pixels(
        "\x01\x02\x03\x00"
        "\x10\x20\x30\x99"
        "\xAA\xBB\xCC\x00"
        "\xFF\xFE\xFD\x01",
        16);
    const std::optional<Bitmap> picture = save_picture(pixels, 2);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 2);
    EXPECT_EQ(picture->height, 2);
    EXPECT_EQ(picture->rgba,
              (std::vector<std::uint8_t>{0x03, 0x02, 0x01, 0xFF, 0x30, 0x20, 0x10, 0xFF, 0xCC, 0xBB,
                                         0xAA, 0xFF, 0xFD, 0xFE, 0xFF, 0xFF}));
    EXPECT_FALSE(save_picture(pixels.substr(0, 15), 2));  // cut short: no picture
    EXPECT_FALSE(save_picture("", 128));                  // a save without one
}

TEST(PictureCacheTest, ReadsEachPictureOnceWhileKeptAndKeepsNoMoreThanItHolds) {
    std::map<std::string, int> reads;
    PictureCache cache(3, [&](const std::string& path) -> std::optional<Bitmap> {
        ++reads[path];
        if (path == "none.ess") return std::nullopt;
        Bitmap b;
        b.width = b.height = 1;
        b.rgba = {std::uint8_t(path[0]), 0, 0, 0xFF};
        return b;
    });
    const Bitmap* a = cache.Get("a.ess");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->rgba[0], 'a');
    EXPECT_EQ(cache.Get("none.ess"), nullptr);
    EXPECT_EQ(cache.Get("none.ess"), nullptr);  // a save without a picture is not read again
    cache.Get("b.ess");
    EXPECT_EQ(cache.Get("a.ess"), a);  // kept where it was
    EXPECT_EQ(cache.Size(), 3u);

    // Full: the one asked for longest ago ("none.ess") goes first, then "b.ess".
    cache.Get("c.ess");
    cache.Get("d.ess");
    EXPECT_EQ(cache.Size(), 3u);
    cache.Get("none.ess");
    cache.Get("b.ess");
    cache.Get("a.ess");
    EXPECT_EQ(reads, (std::map<std::string, int>{
                         {"a.ess", 2}, {"b.ess", 2}, {"c.ess", 1}, {"d.ess", 1}, {"none.ess", 2}}));

    // After a rename or a refresh every picture is read again.
    cache.Clear();
    EXPECT_EQ(cache.Size(), 0u);
    cache.Get("a.ess");
    EXPECT_EQ(reads["a.ess"], 3);
}

}  // namespace
}  // namespace duduziv
