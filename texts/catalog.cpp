// Reading a .mo file: its header of seven words, then two tables of (length, offset) pairs.
#include "texts/catalog.h"

#include <algorithm>
#include <cstdint>

namespace duduziv::texts {

namespace {

constexpr std::uint32_t kMagic = 0x950412de;

class MoReader {
  public:
    explicit MoReader(std::string_view file) : file_(file) {
        // The magic number tells the byte order that msgfmt wrote the words in.
        swapped_ = word(0) != kMagic;
        if (word(0) != kMagic) file_ = {};
    }

    std::uint32_t word(std::size_t at) const {
        if (at + 4 > file_.size()) return 0;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const auto byte = static_cast<unsigned char>(file_[at + (swapped_ ? i : 3 - i)]);
            value = (value << 8) | byte;
        }
        return value;
    }

    // The string that the table at `table` lists `index`th, without its closing zero byte.
    std::string_view string(std::uint32_t table, std::uint32_t index) const {
        const std::size_t at = table + std::size_t(index) * 8;
        const std::uint32_t length = word(at);
        const std::uint32_t offset = word(at + 4);
        if (offset > file_.size() || length > file_.size() - offset) return {};
        return file_.substr(offset, length);
    }

    bool valid() const { return !file_.empty(); }

  private:
    std::string_view file_;
    bool swapped_ = false;
};

// The singular of an original that has plural forms ("one\0many").
std::string_view singular(std::string_view original) {
    return original.substr(0, original.find('\0'));
}

std::vector<CatalogEntry> read_catalog(std::string_view file) {
    std::vector<CatalogEntry> entries;
    MoReader mo(file);
    if (!mo.valid()) return entries;
    const std::uint32_t count = mo.word(8);
    const std::uint32_t originals = mo.word(12);
    const std::uint32_t translations = mo.word(16);
    for (std::uint32_t i = 0; i < count; ++i)
        entries.push_back({mo.string(originals, i), mo.string(translations, i)});
    return entries;
}

// The entries sorted by their singular, for lookups.
struct Index {
    std::vector<CatalogEntry> by_singular;

    explicit Index(const std::vector<CatalogEntry>& entries) : by_singular(entries) {
        std::sort(by_singular.begin(), by_singular.end(),
                  [](const CatalogEntry& a, const CatalogEntry& b) {
                      return singular(a.original) < singular(b.original);
                  });
    }

    std::string_view find(std::string_view original) const {
        auto it = std::lower_bound(by_singular.begin(), by_singular.end(), original,
                                   [](const CatalogEntry& entry, std::string_view key) {
                                       return singular(entry.original) < key;
                                   });
        if (it == by_singular.end() || singular(it->original) != original) return {};
        return it->translation;
    }
};

const Index& index_of(Language language) {
    static const Index russian(catalog_entries(Language::Russian));
    static const Index english(catalog_entries(Language::English));
    return language == Language::Russian ? russian : english;
}

}  // namespace

const std::vector<CatalogEntry>& catalog_entries(Language language) {
    static const std::vector<CatalogEntry> russian =
        read_catalog(embedded_catalog(Language::Russian));
    static const std::vector<CatalogEntry> none;
    return language == Language::Russian ? russian : none;
}

std::string_view catalog_translation(Language language, std::string_view original) {
    if (original.empty()) return {};
    return index_of(language).find(original);
}

}  // namespace duduziv::texts
