// The command line's words for the header's facts, the folders found and the backups.
#include "app/cli/list_words.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/cli/printable.h"
#include "runtime/system_places.h"

namespace duduziv::cli {

namespace {

using texts::fill;

std::string two(int value) {
    char text[16];  // room for any int, so that the compiler sees nothing cut
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// "+01:00": the local time's distance east of UTC.
std::string offset_text(int minutes) {
    const char sign = minutes < 0 ? '-' : '+';
    const int size = std::abs(minutes);
    return sign + two(size / 60) + ":" + two(size % 60);
}

std::string time_text(std::int64_t modified_ns, bool iso) {
    // Whole seconds, rounded down also before 1970.
    std::int64_t seconds = modified_ns / 1000000000;
    if (modified_ns % 1000000000 < 0) --seconds;
    const LocalTime time = local_time_of(seconds);
    return std::to_string(time.year) + "-" + two(time.month) + "-" + two(time.day) +
           (iso ? "T" : " ") + two(time.hour) + ":" + two(time.minute) + ":" + two(time.second) +
           (iso ? "" : " ") + offset_text(time.offset_minutes);
}

}  // namespace

std::string other_game_sentence(const std::string& tag, const texts::Words& words) {
    return fill(words.tr("a save of another game: the file begins with {tag}, not \"TES3\"; "
                         "choose a save (.ess) of Kelvaran"),
                {{"tag", quoted(tag)}});
}

std::string facts_gap_sentence(const HeaderFacts& facts, const texts::Words& words) {
    const std::string type = quoted(printable(facts.type));
    switch (facts.gap) {
        case FactsGap::None:
            break;
        case FactsGap::Not_Header:
            return words.tr(
                "not a saved game: the file does not begin with \"TES3\"; choose a save (.ess) "
                "of Kelvaran");
        case FactsGap::Other_Game:
            return other_game_sentence(facts.type, words);
        case FactsGap::Not_Save_Type:
            return fill(facts.size == 0   ? words.tr("not a saved game: its header's file type is "
                                                       "{type} (a plugin's), not a save's 0x20; "
                                                       "choose a save (.ess) of Kelvaran")
                        : facts.size == 1 ? words.tr("not a saved game: its header's file type is "
                                                     "{type} (a master's), not a save's 0x20; "
                                                     "choose a save (.ess) of Kelvaran")
                                          : words.tr("not a saved game: its header's file type is "
                                                     "{type}, not a save's 0x20; choose a save "
                                                     "(.ess) of Kelvaran"),
                        {{"type", facts.size}});
        case FactsGap::Header_Cut_Short:
            return fill(words.tr("no facts: the file ends {left} bytes into its header record of "
                                 "{size} bytes, so it is cut short; choose another save"),
                        {{"left", facts.left}, {"size", facts.size}});
        case FactsGap::Header_Too_Large:
            return fill(words.tr("no facts: the header record states {size} bytes, more than the "
                                 "1 MiB a save's header may hold, so the file is damaged; choose "
                                 "another save"),
                        {{"size", facts.size}});
        case FactsGap::Short_Subrecord_Header:
            return fill(words.tr("no facts: the header's sizes do not add up ({left} bytes left "
                                 "at offset {offset}, fewer than a piece's 8), so the file is "
                                 "damaged; choose another save"),
                        {{"left", facts.left}, {"offset", facts.offset}});
        case FactsGap::Subrecord_Past_End:
            return fill(words.tr("no facts: the header's sizes do not add up ({type} at offset "
                                 "{offset} states {size} bytes, {left} are left), so the file is "
                                 "damaged; choose another save"),
                        {{"type", type},
                         {"offset", facts.offset},
                         {"size", facts.size},
                         {"left", facts.left}});
        case FactsGap::No_Hedr:
            return words.tr(
                "no facts: the header holds no \"HEDR\", so the file is damaged; choose another "
                "save");
        case FactsGap::Hedr_Size:
            return fill(words.tr("no facts: the header's \"HEDR\" holds {size} bytes, fewer than "
                                 "296, so the file is damaged; choose another save"),
                        {{"size", facts.size}});
        case FactsGap::No_Game_Data:
            return words.tr(
                "no facts: the header holds no \"GMDT\", so the file is damaged; choose another "
                "save");
        case FactsGap::Game_Data_Size:
            return fill(words.tr("no facts: the header's \"GMDT\" holds {size} bytes, not 124, so "
                                 "the file is damaged; choose another save"),
                        {{"size", facts.size}});
    }
    return {};
}

const char* facts_gap_outcome(const HeaderFacts& facts) {
    switch (facts.gap) {
        case FactsGap::Not_Header:
        case FactsGap::Not_Save_Type:
            return "not_save_game";
        case FactsGap::Other_Game:
            return "other_game";
        default:
            return "no_facts";
    }
}

std::string days_passed_text(float days, const texts::Words& words) {
    const std::string count = json_number(days);
    // A whole count chooses the form; another number (or none) takes the many.
    std::uint64_t whole = 5;
    if (std::isfinite(days) && days >= 0 && days == std::floor(days) && days < 1e15)
        whole = static_cast<std::uint64_t>(days);
    return fill(words.trn("{count} day passed", "{count} days passed", whole), {{"count", count}});
}

std::string json_number(double value) {
    if (!std::isfinite(value)) return "null";
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string local_time_text(std::int64_t modified_ns) {
    return time_text(modified_ns, false);
}

std::string iso_time(std::int64_t modified_ns) {
    return time_text(modified_ns, true);
}

std::string saves_count_text(std::size_t saves, std::size_t characters, const texts::Words& words) {
    // Two counts: each chooses its own form.
    return fill(
        words.trn("{saves} save of {characters}", "{saves} saves of {characters}", saves),
        {{"saves", saves},
         {"characters", fill(words.trn("{count} character", "{count} characters", characters),
                             {{"count", characters}})}});
}

std::string stands_for_text(const std::string& folder, const texts::Words& words) {
    return fill(words.tr("Windows' copy of {folder} for a game that may not write there, and "
                         "the one the game uses"),
                {{"folder", printable(folder)}});
}

std::string search_cut_short_sentence(const texts::Words& words) {
    return fill(words.tr("the search stopped after reading {count} folders; if your saves folder "
                         "is not among these, name it: duduziv-cli list FOLDER"),
                {{"count", kMostFoldersVisited}});
}

std::string no_folders_sentence(const SearchPlaces& places, const texts::Words& words) {
    if (places.windows)
        return words.tr(
            "no saves folder found: looked for Saves folders under Program Files, GOG Games and "
            "Games and at the root of each fixed drive, in VirtualStore, and in the Steam, GOG "
            "and install folders the registry names; name the folder instead: duduziv-cli list "
            "FOLDER");
    return words.tr(
        "no saves folder found: looked in the Wine prefixes of WINEPREFIX and ~/.wine, the Steam "
        "libraries and their Proton prefixes, the bottles of Bottles, ~/Games, Lutris and "
        "PlayOnLinux; name the folder instead: duduziv-cli list FOLDER");
}

}  // namespace duduziv::cli
