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

std::uint32_t le(std::string_view d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(d[at + i]);
    return v;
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
    const std::uint32_t pixels = le(d, 10, 4);
    const auto width = static_cast<std::int32_t>(le(d, 18, 4));
    const auto raw_height = static_cast<std::int32_t>(le(d, 22, 4));
    const int bits = static_cast<int>(le(d, 28, 2));
    const std::uint32_t compression = le(d, 30, 4);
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
