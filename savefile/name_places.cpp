// The checks of the places a save writes, with and without a record chain.
#include "savefile/name_places.h"

#include <algorithm>

#include "savefile/bytes_at.h"

namespace duduziv {

namespace {

constexpr std::int64_t kFileTagSize = 4;
constexpr std::int64_t kNameTagSize = 4;

bool overlaps(std::int64_t at, std::int64_t length, std::int64_t begin, std::int64_t size) {
    return length > 0 && at < begin + size && begin < at + length;
}

bool touches_tags(std::int64_t at, std::int64_t length, std::int64_t tag) {
    return overlaps(at, length, 0, kFileTagSize) || overlaps(at, length, tag, kNameTagSize);
}

bool all_zero(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
}

// `bytes` made `n` long: zero bytes added, or only zero bytes taken off; none where that
// would take off others.
std::optional<std::string> fitted(std::string_view bytes, std::size_t n) {
    if (bytes.size() > n && !all_zero(bytes.substr(n))) return std::nullopt;
    std::string out(bytes.substr(0, n));
    out.resize(n, '\0');
    return out;
}

// The name the load found in the name field.
std::string_view loaded_name(const RenamingState& state) {
    return state.Old_Name.view().substr(0, state.Name_Length);
}

// The name the load found in the player's FNAM: its own where the load read it (it is another
// after a write that stopped between the two places), else the name field's.
std::string_view loaded_fnam_name(const RenamingState& state) {
    const auto& fnam = state.Record.Fnam_Name;
    return fnam ? fnam->view() : loaded_name(state);
}

// Whether `here` (the bytes at `at`) is ours: `loaded` (the name the load found there) or the
// bytes last written at that place, each with zero bytes after it, of which a save that
// stopped half-way may have overwritten the first few with the bytes being written now.
bool holds_ours(std::string_view here, std::string_view loaded,
                const RenamingState::WrittenPlace& place, std::int64_t at, std::string_view now) {
    const std::string ahead = fitted(now, here.size()).value_or(std::string(now));
    std::size_t prefix = 0;
    while (prefix < here.size() && prefix < ahead.size() && here[prefix] == ahead[prefix]) ++prefix;
    auto ours = [&](std::string_view name) {
        const std::optional<std::string> base = fitted(name, here.size());
        if (!base) return false;
        for (std::size_t k = 0; k <= prefix; ++k)
            if (here.substr(k) == std::string_view(*base).substr(k)) return true;
        return false;
    };
    return ours(loaded) || (place.Written && place.At == at && ours(place.Last_Written.view()));
}

// Without a chain: whether the copy stands in the player's name record: "FNAM" and the
// record's size, then the name and zero bytes up to that size. A name shortened in place keeps
// the size of the longer one, so any size from the name's length + 1 up to the field's 32
// counts, as long as only zero bytes follow the name in it.
bool is_name_record(ByteFile& file, std::int64_t copy, std::size_t name_length) {
    const std::string header = read_at(file, copy - 8, 8);
    if (std::string_view(header).substr(0, 4) != "FNAM") return false;
    const std::uint32_t size = le32(header.data() + 4);
    if (size < name_length + 1 || size > static_cast<std::uint32_t>(kNameFieldSize)) return false;
    return all_zero(
        read_at(file, copy + static_cast<std::int64_t>(name_length), size - name_length));
}

// With a chain: whether the player's FNAM holds our name (the one the load found there, or
// the bytes last written there), zero bytes after it up to its size (one at least), in no
// more than the name field's 32 bytes. `in_place`: the stored name's length must fit in it
// too, with its zero byte.
bool fnam_holds_name(ByteFile& file, const RecordChain& chain, const RenamingState& state,
                     std::string_view now, bool in_place) {
    const std::uint32_t size = chain.fnam_size;
    if (size < 1 || size > static_cast<std::uint32_t>(kNameFieldSize)) return false;
    if (in_place && size < state.Name_Length + 1u) return false;
    const std::string data = read_at(file, chain.copy_offset, size);
    return data.back() == '\0' &&
           holds_ours(std::string_view(data).substr(0, size - 1), loaded_fnam_name(state),
                      state.Record.Copy, chain.copy_offset, now);
}

// The chain the load began, finished over what its searches did not read, when the file is
// as long as it was then and still shows the places found: the name field, and the player's
// FNAM with its size and the name; otherwise (another size, a grow since, a changed place) a
// walk of the whole file.
RecordChain chain_now(ByteFile& file, const RenamingState& state, std::string_view now) {
    const auto& loaded = state.Record.Chain;
    if (loaded && loaded->file_size() == state.Record.File_Size &&
        file.size() == state.Record.File_Size) {
        ChainWalk rest = *loaded;
        NamePlaces seen;
        seen.chained = true;
        seen.name_offset = state.Name_Offset;
        seen.chain = rest.finish(file);
        if (seen.chain.chains && seen.chain.name_offset == state.Name_Offset &&
            places_unchanged(file, state, seen, now))
            return seen.chain;
    }
    return read_record_chain(file);
}

}  // namespace

std::optional<Refusal> find_name_places(ByteFile& file, const RenamingState& state, bool rewrite,
                                        std::string_view now, NamePlaces& places) {
    places = {};
    // Someone else wrote the file since the load (a shrunk one may not even reach the places
    // any more).
    if (file.size() != state.Record.File_Size) return Refusal{RefusalKind::Changed_Since_Load};
    places.chain = chain_now(file, state, now);
    const RecordChain& chain = places.chain;
    const auto& record = state.Record;
    places.name_offset = state.Name_Offset;
    if (chain.chains) {
        if (chain.name_offset != state.Name_Offset)
            return Refusal{RefusalKind::Name_Field_Elsewhere};
        places.chained = true;
        places.copy_offset = chain.copy_offset;
        if (!rewrite && state.Name_Length == 0) {
            places.nothing_to_write = true;
            return std::nullopt;
        }
        // Where the two places hold different names (a write stopped between them), both get
        // the new one all the same, in place only where it fits both.
        if (!fnam_holds_name(file, chain, state, now, !rewrite))
            return Refusal{RefusalKind::Player_Record_Other_Name};
        places.copy_length =
            std::max<std::size_t>(state.Name_Length, loaded_fnam_name(state).size());
        return std::nullopt;
    }
    // The load found the name through the records alone: they no longer chain.
    if (record.Tag_Offset < 0) return Refusal{RefusalKind::Changed_Since_Load};
    if (rewrite) return Refusal{RefusalKind::Broken_Chain, chain.broken};
    // With an empty stored name nothing is written, so nothing can land in the wrong place.
    if (state.Name_Length == 0) {
        places.nothing_to_write = true;
        return std::nullopt;
    }
    if (!record.Copy_Found) return Refusal{RefusalKind::No_Second_Copy};
    if (touches_tags(state.Name_Offset, state.Name_Length, record.Tag_Offset) ||
        touches_tags(state.Copy_Offset, state.Name_Length, record.Tag_Offset))
        return Refusal{RefusalKind::Overlaps_Tags};
    if (!is_name_record(file, state.Copy_Offset, state.Name_Length))
        return Refusal{RefusalKind::Not_Unique};
    places.copy_offset = state.Copy_Offset;
    places.copy_length = state.Name_Length;
    return std::nullopt;
}

bool places_unchanged(ByteFile& file, const RenamingState& state, const NamePlaces& before,
                      std::string_view now) {
    if (file.size() != before.chain.file_size) return false;
    const std::size_t length = state.Name_Length;
    if (!holds_ours(read_at(file, before.name_offset, length), loaded_name(state),
                    state.Record.Name_Field, before.name_offset, now))
        return false;
    if (!before.chained)
        return holds_ours(read_at(file, before.copy_offset, length), loaded_name(state),
                          state.Record.Copy, before.copy_offset, now);
    // The player's FNAM still stands where it stood, with its size.
    const std::string header = read_at(file, before.chain.fnam_offset, 8);
    return std::string_view(header).substr(0, 4) == "FNAM" &&
           le32(header.data() + 4) == before.chain.fnam_size &&
           fnam_holds_name(file, before.chain, state, now, false);
}

}  // namespace duduziv
