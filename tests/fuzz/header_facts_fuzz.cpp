// Fuzzing the reader of the header's facts: any bytes as a file. Read from the file it finds
// what the bytes in memory give; found facts keep to their fields' sizes, their texts end
// before any zero byte, a picture is whole or none; and what follows the header record never
// changes them.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "savefile/header_facts.h"

namespace {

using duduziv::HeaderFacts;
using duduziv::fuzz::check;

bool same(const HeaderFacts& a, const HeaderFacts& b) {
    return a.gap == b.gap && a.type == b.type && a.offset == b.offset && a.size == b.size &&
           a.left == b.left && a.file_type == b.file_type && a.author == b.author &&
           a.save_name == b.save_name && a.place == b.place && a.player_name == b.player_name &&
           a.picture == b.picture;
}

HeaderFacts from_file(std::string_view bytes) {
    const std::string& path = duduziv::fuzz::fuzz_path();
    duduziv::fuzz::write_whole(path, bytes);
    return duduziv::read_header_facts(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const HeaderFacts in_memory = duduziv::header_facts_of(bytes, static_cast<std::int64_t>(size));
    const HeaderFacts read = from_file(bytes);
    check(same(read, in_memory), "the file's facts differ from the bytes' own");
    if (!read.found()) {
        check(read.gap != duduziv::FactsGap::None, "no facts and no reason");
        return 0;
    }
    check(size >= 16 && bytes.substr(0, 4) == "TES3", "facts of a file that is no save");
    check(duduziv::is_save_file_type(read.file_type), "facts of another file type");
    check(read.author.size() <= 32 && read.save_name.size() <= 256 && read.place.size() <= 64 &&
              read.player_name.size() <= 32,
          "a text longer than its field");
    for (const std::string* text : {&read.author, &read.save_name, &read.place, &read.player_name})
        check(text->find('\0') == std::string::npos, "a text holds a zero byte");
    check(read.picture.empty() || read.picture.size() == duduziv::kPictureBytes,
          "a picture of another size");
    // The header record ends where its size says; what follows is not read.
    std::uint32_t record = 0;
    for (int i = 3; i >= 0; --i) record = record << 8 | static_cast<unsigned char>(bytes[4 + i]);
    const std::string header(bytes.substr(0, 16 + std::size_t{record}));
    check(same(from_file(header), read), "the facts depend on what follows the header");
    check(same(from_file(header + std::string(1000, '\xff')), read),
          "the facts depend on what follows the header");
    return 0;
}
