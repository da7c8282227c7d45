// Decoding the program icon: a paletted Windows icon with its AND mask.
#include "forms/program_icon.h"

#include <cstdint>
#include <stdexcept>

#include "resources/embedded.h"

namespace duduziv {

namespace {

std::uint32_t little_endian(std::string_view data, std::size_t at, int bytes) {
    if (at + bytes > data.size()) throw std::runtime_error("the icon is cut short");
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
}

}  // namespace

Bitmap decode_ico(std::string_view data) {
    if (little_endian(data, 0, 2) != 0 || little_endian(data, 2, 2) != 1 ||
        little_endian(data, 4, 2) == 0)
        throw std::runtime_error("not an icon file");
    const std::size_t image = little_endian(data, 6 + 12, 4);
    const std::size_t header = little_endian(data, image, 4);
    const int width = static_cast<int>(little_endian(data, image + 4, 4));
    const int height = static_cast<int>(little_endian(data, image + 8, 4)) / 2;  // colours + mask
    const int bits = static_cast<int>(little_endian(data, image + 14, 2));
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || bits < 1 || bits > 8 ||
        8 % bits != 0 || little_endian(data, image + 16, 4) != 0)
        throw std::runtime_error("not a paletted icon");
    std::size_t colours = little_endian(data, image + 32, 4);
    if (colours == 0) colours = std::size_t{1} << bits;

    const std::size_t palette = image + header;
    const std::size_t pixels = palette + 4 * colours;
    const std::size_t pixel_stride = (std::size_t(width) * bits + 31) / 32 * 4;
    const std::size_t mask = pixels + pixel_stride * height;
    const std::size_t mask_stride = (std::size_t(width) + 31) / 32 * 4;

    Bitmap bitmap{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        const std::size_t row = height - 1 - y;  // stored bottom-up
        for (int x = 0; x < width; ++x) {
            const std::size_t bit = std::size_t(x) * bits;
            const unsigned byte = little_endian(data, pixels + row * pixel_stride + bit / 8, 1);
            const unsigned index = byte >> (8 - bits - bit % 8) & ((1u << bits) - 1);
            if (index >= colours) throw std::runtime_error("a colour outside the palette");
            const std::uint32_t bgr = little_endian(data, palette + 4 * index, 4);
            const unsigned masked =
                little_endian(data, mask + row * mask_stride + x / 8, 1) >> (7 - x % 8) & 1;
            std::uint8_t* out = &bitmap.rgba[(std::size_t(y) * width + x) * 4];
            out[0] = static_cast<std::uint8_t>(bgr >> 16);
            out[1] = static_cast<std::uint8_t>(bgr >> 8);
            out[2] = static_cast<std::uint8_t>(bgr);
            out[3] = masked ? 0 : 255;
        }
    }
    return bitmap;
}

Bitmap program_icon() {
    return decode_ico(embedded_file("duduziv.ico"));
}

}  // namespace duduziv
