// JPEG and BMP decoding.
#include "toolkit/pictures.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>
#include <setjmp.h>

namespace duduziv {

namespace {

struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf back;
};

void on_jpeg_error(j_common_ptr info) {
    longjmp(reinterpret_cast<JpegError*>(info->err)->back, 1);
}

// A little-endian number of 1 to 4 bytes; data that ends before it is no picture.
std::uint32_t little_endian(std::string_view data, std::size_t at, int bytes) {
    if (at + bytes > data.size()) throw std::runtime_error("the picture is cut short");
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(data[at + i]);
    return value;
}

}  // namespace

Bitmap decode_jpeg(std::string_view data) {
    Bitmap out;
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = on_jpeg_error;
    // Nothing with a destructor lives between setjmp and a longjmp back to it.
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        throw std::runtime_error("not a JPEG picture");
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int width = static_cast<int>(info.output_width);
    const int height = static_cast<int>(info.output_height);
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
    std::vector<std::uint8_t> row(std::size_t(width) * 3);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            std::memcpy(p, &row[std::size_t(x) * 3], 3);
            p[3] = 255;
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out.width = width;
    out.height = height;
    out.rgba = std::move(rgba);
    return out;
}

Bitmap decode_bmp(std::string_view d) {
    if (d.size() < 54 || d.substr(0, 2) != "BM") throw std::runtime_error("not a BMP picture");
    const std::uint32_t pixels = little_endian(d, 10, 4);
    const auto width = static_cast<std::int32_t>(little_endian(d, 18, 4));
    const auto raw_height = static_cast<std::int32_t>(little_endian(d, 22, 4));
    const int bits = static_cast<int>(little_endian(d, 28, 2));
    const std::uint32_t compression = little_endian(d, 30, 4);
    const bool bottom_up = raw_height > 0;
    const int height = bottom_up ? raw_height : -raw_height;
    if (bits != 24 || compression != 0 || width <= 0 || height <= 0 || width > 4096 ||
        height > 4096)
        throw std::runtime_error("not a 24-bit BMP picture");
    const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t{3};
    if (pixels + stride * height > d.size()) throw std::runtime_error("BMP picture cut short");
    Bitmap out;
    out.width = width;
    out.height = height;
    out.rgba.resize(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        const std::size_t row = pixels + stride * (bottom_up ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &out.rgba[(std::size_t(y) * width + x) * 4];
            const std::size_t at = row + std::size_t(x) * 3;
            p[0] = static_cast<std::uint8_t>(d[at + 2]);
            p[1] = static_cast<std::uint8_t>(d[at + 1]);
            p[2] = static_cast<std::uint8_t>(d[at]);
            p[3] = 255;
        }
    }
    return out;
}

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

Bitmap transparent_glyph(const Bitmap& glyph) {
    Bitmap out = glyph;
    if (out.empty()) return out;
    std::uint8_t key[3];
    std::memcpy(key, glyph.pixel(0, glyph.height - 1), 3);
    for (std::size_t i = 0; i < out.rgba.size(); i += 4)
        if (std::memcmp(&out.rgba[i], key, 3) == 0) out.rgba[i + 3] = 0;
    return out;
}

}  // namespace duduziv
