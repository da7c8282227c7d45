// The pictures of the saves whose rows are on screen: read from each save as its row is
// drawn, and kept in a cache of a bounded number, the least recently drawn going first.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "toolkit/types.h"

namespace duduziv {

// A save's picture as the toolkit draws it: `pixels` holds `side` x `side` pixels of four
// bytes, blue, green, red and one unused, the top row first; nothing when it holds fewer.
std::optional<Bitmap> save_picture(const std::string& pixels, int side);

// The picture of the save (or backup) at `path`, read from its header and scaled to a row's
// `side` x `side`, so that a list draws it as it is; nothing when it has none.
std::optional<Bitmap> row_picture(const std::string& path, int side);

class PictureCache {
  public:
    // Reads the picture of the save at a path; nothing for a save without one (or no save).
    using Reader = std::function<std::optional<Bitmap>(const std::string& path)>;

    PictureCache(std::size_t capacity, Reader reader);

    // The picture of the save at `path`, read now unless kept; null when it has none. The
    // pointer holds until `capacity` other pictures have been asked for, or Clear().
    const Bitmap* Get(const std::string& path);

    // Forgets every picture: the files are read again (after a rename, or a refresh).
    void Clear();

    std::size_t Size() const { return order_.size(); }
    std::size_t Capacity() const { return capacity_; }

  private:
    struct Kept {
        std::string path;
        std::optional<Bitmap> picture;
    };
    std::size_t capacity_;
    Reader reader_;
    std::list<Kept> order_;  // the most recently asked for first
    std::unordered_map<std::string, std::list<Kept>::iterator> by_path_;
};

}  // namespace duduziv
