// Reading the facts of a save's header record: HEDR, GMDT and the picture in SCRS.
#include "savefile/header_facts.h"

#include <algorithm>
#include <cstring>

#include "savefile/bytes_at.h"
#include "savefile/record_chain.h"
#include "savefile/renaming_state.h"

namespace duduziv {

namespace {

// Subrecord offsets inside HEDR and GMDT.
constexpr std::size_t kFileTypeAt = 4, kAuthorAt = 8, kAuthorBytes = 32, kSaveNameAt = 40,
                      kSaveNameBytes = 256;
constexpr std::size_t kHealthAt = 0, kHealthMaxAt = 4, kHourAt = 8, kDayAt = 12, kMonthAt = 16,
                      kYearAt = 20, kPlaceAt = 24, kPlaceBytes = 64, kDaysPassedAt = 88,
                      kNameAt = 92;

float float_at(std::string_view data, std::size_t at) {
    const std::uint32_t bits = le32(data.data() + at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The text of a fixed field: its bytes up to the first zero byte.
std::string text_at(std::string_view data, std::size_t at, std::size_t count) {
    const std::string_view field = data.substr(at, count);
    return std::string(field.substr(0, field.find('\0')));
}

HeaderFacts gap(FactsGap kind, std::int64_t offset = 0, std::int64_t size = 0,
                std::int64_t left = 0, std::string type = {}) {
    HeaderFacts facts;
    facts.gap = kind;
    facts.offset = offset;
    facts.size = size;
    facts.left = left;
    facts.type = std::move(type);
    return facts;
}

}  // namespace

HeaderFacts header_facts_of(std::string_view head, std::int64_t file_size) {
    if (head.size() < 4 || head.substr(0, 4) != "TES3") {
        std::string tag = other_game_tag(head);
        return tag.empty() ? gap(FactsGap::Not_Header)
                           : gap(FactsGap::Other_Game, 0, 0, 0, std::move(tag));
    }
    if (head.size() < kRecordHeaderSize || file_size < kRecordHeaderSize)
        return gap(FactsGap::Header_Cut_Short, 0, 0, file_size);
    const std::int64_t size = le32(head.data() + 4);
    if (size > kMostHeaderBytes - kRecordHeaderSize)
        return gap(FactsGap::Header_Too_Large, 0, size);
    if (file_size - kRecordHeaderSize < size)
        return gap(FactsGap::Header_Cut_Short, 0, size, file_size - kRecordHeaderSize);
    // Bytes not handed over are as good as cut off.
    const auto given = static_cast<std::int64_t>(head.size()) - kRecordHeaderSize;
    if (given < size) return gap(FactsGap::Header_Cut_Short, 0, size, given);

    const std::string_view data = head.substr(kRecordHeaderSize, static_cast<std::size_t>(size));
    std::string_view hedr, gmdt, scrs;
    bool has_hedr = false, has_gmdt = false, has_scrs = false;
    for (std::size_t at = 0; at < data.size();) {
        const std::int64_t offset = kRecordHeaderSize + static_cast<std::int64_t>(at);
        const std::size_t left = data.size() - at;
        if (left < static_cast<std::size_t>(kSubrecordHeaderSize))
            return gap(FactsGap::Short_Subrecord_Header, offset, 0,
                       static_cast<std::int64_t>(left));
        const std::string_view type = data.substr(at, 4);
        const std::uint32_t length = le32(data.data() + at + 4);
        const std::size_t after = left - kSubrecordHeaderSize;
        if (length > after)
            return gap(FactsGap::Subrecord_Past_End, offset, length,
                       static_cast<std::int64_t>(after), std::string(type));
        const std::string_view body = data.substr(at + kSubrecordHeaderSize, length);
        // The first of each counts, as the game's own reader takes them in order.
        if (type == "HEDR" && !has_hedr) {
            hedr = body;
            has_hedr = true;
        } else if (type == "GMDT" && !has_gmdt) {
            gmdt = body;
            has_gmdt = true;
        } else if (type == "SCRS" && !has_scrs) {
            scrs = body;
            has_scrs = true;
        }
        at += kSubrecordHeaderSize + length;
    }
    if (!has_hedr) return gap(FactsGap::No_Hedr);
    if (hedr.size() < kHedrSize)
        return gap(FactsGap::Hedr_Size, 0, static_cast<std::int64_t>(hedr.size()));
    const std::uint32_t file_type = le32(hedr.data() + kFileTypeAt);
    if (!is_save_file_type(file_type)) return gap(FactsGap::Not_Save_Type, 0, file_type);
    if (!has_gmdt) return gap(FactsGap::No_Game_Data);
    if (gmdt.size() != kGameDataSize)
        return gap(FactsGap::Game_Data_Size, 0, static_cast<std::int64_t>(gmdt.size()));

    HeaderFacts facts;
    facts.version = float_at(hedr, 0);
    facts.file_type = file_type;
    facts.author = text_at(hedr, kAuthorAt, kAuthorBytes);
    facts.save_name = text_at(hedr, kSaveNameAt, kSaveNameBytes);
    facts.health = float_at(gmdt, kHealthAt);
    facts.health_max = float_at(gmdt, kHealthMaxAt);
    facts.hour = float_at(gmdt, kHourAt);
    facts.day = float_at(gmdt, kDayAt);
    facts.month = float_at(gmdt, kMonthAt);
    facts.year = float_at(gmdt, kYearAt);
    facts.place = text_at(gmdt, kPlaceAt, kPlaceBytes);
    facts.days_passed = float_at(gmdt, kDaysPassedAt);
    // As the load reads it: the field's 32nd byte is never part of the name.
    facts.player_name = text_at(gmdt, kNameAt, kNameBytesRead);
    // A picture of another size is none that can be shown.
    if (has_scrs && scrs.size() == kPictureBytes) facts.picture = std::string(scrs);
    return facts;
}

HeaderFacts read_header_facts(ByteFile& file) {
    const std::int64_t file_size = file.size();
    file.seek(0);
    return read_header_facts_from_start(file, file_size);
}

HeaderFacts read_header_facts_from_start(ByteFile& file, std::int64_t file_size) {
    char record[kRecordHeaderSize] = {};
    const auto first =
        static_cast<std::size_t>(std::min<std::int64_t>(file_size, kRecordHeaderSize));
    file.read_exact(record, first);
    const std::string_view start(record, first);
    // Only a header whose record fits in the file and under the bound is read on.
    if (first < static_cast<std::size_t>(kRecordHeaderSize) || start.substr(0, 4) != "TES3")
        return header_facts_of(start, file_size);
    const std::int64_t size = le32(record + 4);
    if (size > kMostHeaderBytes - kRecordHeaderSize || file_size - kRecordHeaderSize < size)
        return header_facts_of(start, file_size);
    std::string head(static_cast<std::size_t>(kRecordHeaderSize + size), '\0');
    std::memcpy(head.data(), record, kRecordHeaderSize);
    file.read_exact(head.data() + kRecordHeaderSize, static_cast<std::size_t>(size));
    return header_facts_of(head, file_size);
}

HeaderFacts read_header_facts(const std::string& path) {
    ByteFile file;
    file.bind(path);
    OpenedFile opened(file, Access::Read_Only);
    HeaderFacts facts = read_header_facts(*opened);
    opened->close();
    return facts;
}

}  // namespace duduziv
