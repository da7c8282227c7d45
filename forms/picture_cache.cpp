// Converting a save's picture for the toolkit, and keeping the latest ones.
#include "forms/picture_cache.h"

#include "actions/save_list.h"
#include "savefile/header_facts.h"
#include "toolkit/picture_scaling.h"

namespace duduziv {

std::optional<Bitmap> save_picture(const std::string& pixels, int side) {
    const std::size_t count = std::size_t(side) * std::size_t(side);
    if (side <= 0 || pixels.size() < count * 4) return std::nullopt;
    Bitmap bitmap;
    bitmap.width = side;
    bitmap.height = side;
    bitmap.rgba.resize(count * 4);
    for (std::size_t i = 0; i < count; ++i) {
        bitmap.rgba[i * 4 + 0] = static_cast<std::uint8_t>(pixels[i * 4 + 2]);
        bitmap.rgba[i * 4 + 1] = static_cast<std::uint8_t>(pixels[i * 4 + 1]);
        bitmap.rgba[i * 4 + 2] = static_cast<std::uint8_t>(pixels[i * 4 + 0]);
        bitmap.rgba[i * 4 + 3] = 0xFF;  // the fourth byte is unused: every pixel is opaque
    }
    return bitmap;
}

std::optional<Bitmap> row_picture(const std::string& path, int side) {
    std::optional<Bitmap> picture = save_picture(read_save_picture(path), int(kPictureSide));
    if (picture) *picture = scaled_picture(*picture, side, side);
    return picture;
}

PictureCache::PictureCache(std::size_t capacity, Reader reader)
    : capacity_(capacity > 0 ? capacity : 1), reader_(std::move(reader)) {}

const Bitmap* PictureCache::Get(const std::string& path) {
    auto found = by_path_.find(path);
    if (found != by_path_.end()) {
        order_.splice(order_.begin(), order_, found->second);
    } else {
        if (order_.size() == capacity_) {
            by_path_.erase(order_.back().path);
            order_.pop_back();
        }
        order_.push_front(Kept{path, reader_(path)});
        found = by_path_.emplace(path, order_.begin()).first;
    }
    const std::optional<Bitmap>& picture = found->second->picture;
    return picture ? &*picture : nullptr;
}

void PictureCache::Clear() {
    by_path_.clear();
    order_.clear();
}

}  // namespace duduziv
