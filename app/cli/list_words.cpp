// The command line's words for the header's facts, the folders found and the backups.
#include "app/cli/list_words.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/cli/printable.h"
#include "runtime/system_places.h"

namespace duduziv::cli {

namespace {

constexpr const char* kChooseSave = "choose a save (.ess) of Kelvaran";
constexpr const char* kDamaged = "so the file is damaged; choose another save";

std::string number(std::int64_t value) {
    return std::to_string(value);
}

std::string two(int value) {
    char text[8];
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

std::string other_game_sentence(const std::string& tag) {
    return std::string(kOtherGame) + ": the file begins with " + quoted(tag) + ", not \"TES3\"; " +
           kChooseSave;
}

std::string facts_gap_sentence(const HeaderFacts& facts) {
    const std::string type = quoted(printable(facts.type));
    switch (facts.gap) {
        case FactsGap::None:
            break;
        case FactsGap::Not_Header:
            return std::string("not a saved game: the file does not begin with \"TES3\"; ") +
                   kChooseSave;
        case FactsGap::Other_Game:
            return other_game_sentence(facts.type);
        case FactsGap::Not_Save_Type:
            return "not a saved game: its header's file type is " + number(facts.size) +
                   (facts.size == 0   ? " (a plugin's)"
                    : facts.size == 1 ? " (a master's)"
                                      : "") +
                   ", not a save's 0x20; " + kChooseSave;
        case FactsGap::Header_Cut_Short:
            return "no facts: the file ends " + number(facts.left) +
                   " bytes into its header record of " + number(facts.size) +
                   " bytes, so it is cut short; choose another save";
        case FactsGap::Header_Too_Large:
            return "no facts: the header record states " + number(facts.size) +
                   " bytes, more than the 1 MiB a save's header may hold, " + kDamaged;
        case FactsGap::Short_Subrecord_Header:
            return "no facts: the header's sizes do not add up (" + number(facts.left) +
                   " bytes left at offset " + number(facts.offset) + ", fewer than a piece's 8), " +
                   kDamaged;
        case FactsGap::Subrecord_Past_End:
            return "no facts: the header's sizes do not add up (" + type + " at offset " +
                   number(facts.offset) + " states " + number(facts.size) + " bytes, " +
                   number(facts.left) + " are left), " + kDamaged;
        case FactsGap::No_Hedr:
            return std::string("no facts: the header holds no \"HEDR\", ") + kDamaged;
        case FactsGap::Hedr_Size:
            return "no facts: the header's \"HEDR\" holds " + number(facts.size) +
                   " bytes, fewer than 296, " + kDamaged;
        case FactsGap::No_Game_Data:
            return std::string("no facts: the header holds no \"GMDT\", ") + kDamaged;
        case FactsGap::Game_Data_Size:
            return "no facts: the header's \"GMDT\" holds " + number(facts.size) +
                   " bytes, not 124, " + kDamaged;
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

std::string days_passed_text(float days) {
    std::string count = json_number(days);
    return count + (count == "1" ? " day passed" : " days passed");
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

std::string saves_count_text(std::size_t saves, std::size_t characters) {
    return std::to_string(saves) + (saves == 1 ? " save of " : " saves of ") +
           std::to_string(characters) + (characters == 1 ? " character" : " characters");
}

std::string stands_for_text(const std::string& folder) {
    return "Windows' copy of " + printable(folder) +
           " for a game that may not write there, and the one the game uses";
}

std::string search_cut_short_sentence() {
    return "the search stopped after reading " + std::to_string(kMostFoldersVisited) +
           " folders; if your saves folder is not among these, name it: duduziv-cli list FOLDER";
}

std::string no_folders_sentence(const SearchPlaces& places) {
    if (places.windows)
        return "no saves folder found: looked for Saves folders under Program Files, GOG Games "
               "and Games and at the root of each fixed drive, in VirtualStore, and in the "
               "Steam, GOG and install folders the registry names; name the folder instead: "
               "duduziv-cli list FOLDER";
    return "no saves folder found: looked in the Wine prefixes of WINEPREFIX and ~/.wine, the "
           "Steam libraries and their Proton prefixes, the bottles of Bottles, ~/Games, Lutris "
           "and PlayOnLinux; name the folder instead: duduziv-cli list FOLDER";
}

}  // namespace duduziv::cli
