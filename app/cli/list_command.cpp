// The list and folders commands: the saves' facts, grouped by character, as text or JSON.
#include "app/cli/list_command.h"

#include <set>

#include "actions/folder_saves.h"
#include "actions/save_folders.h"
#include "actions/save_list.h"
#include "app/cli/json.h"
#include "app/cli/list_words.h"
#include "app/cli/printable.h"
#include "runtime/cp1251.h"
#include "runtime/file_system.h"
#include "texts/error_words.h"
#include "texts/window_texts.h"

namespace duduziv::cli {

namespace {

using texts::fill;

std::vector<JsonObject> json_backups(const ListedSave& save) {
    std::vector<JsonObject> backups;
    for (const BackupFile& backup : save.backups) {
        JsonObject object;
        object.file(backup.path).string("saved_at", iso_time(backup.modified_ns));
        backups.push_back(std::move(object));
    }
    return backups;
}

std::string text_backups(const ListedSave& save, const texts::Words& words) {
    if (save.backups.empty()) return {};
    std::string list;
    for (std::size_t i = 0; i < save.backups.size(); ++i) {
        if (i > 0) list += ", ";
        list += printable(save.backups[i].path) + " (" +
                local_time_text(save.backups[i].modified_ns) + ")";
    }
    return fill(words.tr("; backups: {list}"), {{"list", list}});
}

// A file named that is not there, nor any backup of it.
bool is_missing(const ListedSave& save) {
    return save.error && save.backups.empty() &&
           (save.error->code() == kFileNotFound || save.error->code() == kPathNotFound);
}

bool has_facts(const ListedSave& save) {
    return !save.error && !save.gone && save.facts.found();
}

std::string json_line(const ListedSave& save) {
    const texts::Words english(texts::Language::English);
    JsonObject line;
    line.file(save.path);
    if (save.gone) {
        line.string("outcome", "no_file").string("message", kSaveGone);
    } else if (is_missing(save)) {
        // As show tells a file that is not there.
        line.string("outcome", "no_file").null("message");
    } else if (save.error) {
        line.string("outcome", "io_error").string("message", save.error->display_text());
        add_error_codes(line, save.error->code(), save.error->system_code());
    } else if (!save.facts.found()) {
        const std::string outcome = facts_gap_outcome(save.facts);
        line.string("outcome", outcome)
            .string("message", outcome == "not_save_game" ? texts::kNotSaveGame
                               : outcome == "other_game"  ? kOtherGame
                                                         : facts_gap_sentence(save.facts, english));
    } else {
        const HeaderFacts& facts = save.facts;
        line.string("outcome", "save")
            .string("player_name", cp1251_to_utf8(facts.player_name))
            .string("player_name_bytes", hex_bytes(facts.player_name))
            .string("save_name", cp1251_to_utf8(facts.save_name))
            .string("place", cp1251_to_utf8(facts.place))
            .number("days_passed", json_number(facts.days_passed))
            .number("hour", json_number(facts.hour))
            .number("health", json_number(facts.health))
            .number("health_max", json_number(facts.health_max))
            .string("saved_at", iso_time(save.modified_ns))
            .boolean("screenshot", save.screenshot);
    }
    if (has_facts(save) || !save.backups.empty()) line.array("backups", json_backups(save));
    return line.text();
}

std::string text_line(const ListedSave& save, const texts::Words& words) {
    const std::string file = printable(save.path) + ": ";
    const std::string backups = text_backups(save, words);
    if (save.gone) return file + words.tr(kSaveGone) + backups;
    if (is_missing(save)) return file + words.tr(kNoSuchFile);
    if (save.error) return file + texts::io_error_sentence(*save.error, words) + backups;
    if (!save.facts.found()) return file + facts_gap_sentence(save.facts, words) + backups;
    const HeaderFacts& facts = save.facts;
    return file + quoted_name(facts.player_name) + ", " + quoted_name(facts.save_name) + ", " +
           quoted_name(facts.place) + ", " + days_passed_text(facts.days_passed, words) + ", " +
           local_time_text(save.modified_ns) + backups;
}

}  // namespace

std::optional<FolderSearch> found_folders(CliIo& io) {
    const SearchPlaces places = search_places();
    FolderSearch search = find_save_folders(places);
    if (search.cut_short) io.err << "duduziv-cli: " << search_cut_short_sentence(io.words) << '\n';
    if (search.folders.empty())
        io.err << "duduziv-cli: " << no_folders_sentence(places, io.words) << '\n';
    io.err.flush();
    if (search.folders.empty()) return std::nullopt;
    return search;
}

std::string no_saves_line(const std::string& folder, bool json, const texts::Words& words) {
    if (!json) return printable(folder) + ": " + words.tr(kNoSaves);
    return JsonObject()
        .file(folder)
        .string("outcome", "no_saves")
        .string("message", kNoSaves)
        .text();
}

std::optional<std::vector<std::string>> named_or_found(const std::vector<std::string>& named,
                                                       CliIo& io) {
    if (!named.empty()) return named;
    const std::optional<FolderSearch> search = found_folders(io);
    if (!search) return std::nullopt;
    std::vector<std::string> paths;
    for (const FoundFolder& folder : search->folders) paths.push_back(folder.path);
    return paths;
}

int list_command(const std::vector<std::string>& named, bool json, CliIo& io) {
    const std::optional<std::vector<std::string>> operands = named_or_found(named, io);
    if (!operands) return kExitNotDone;
    bool done = true;
    const auto emit = [&](bool ok, const std::string& line) { print_line(io, ok || json, line); };
    std::vector<ListedSave> saves;
    for (const std::string& operand : *operands) {
        try {
            if (probe_path(operand) == PathKind::Folder) {
                std::vector<ListedSave> in_folder = list_folder_saves(operand);
                if (in_folder.empty()) {
                    done = false;
                    emit(false, no_saves_line(operand, json, io.words));
                }
                for (ListedSave& save : in_folder) {
                    // A file in a folder that is no save is listed, and is no failure; one
                    // that may be a save but gives no facts is.
                    if (save.error || (!save.gone && !save.facts.found() &&
                                       std::string(facts_gap_outcome(save.facts)) == "no_facts"))
                        done = false;
                    saves.push_back(std::move(save));
                }
                continue;
            }
        } catch (const IoError& error) {
            done = false;
            ListedSave unreadable;
            unreadable.path = operand;
            unreadable.error = error;
            saves.push_back(std::move(unreadable));
            continue;
        }
        ListedSave save = list_save(operand);
        if (!has_facts(save) && !save.gone) done = false;
        saves.push_back(std::move(save));
    }

    // The characters first, then the files without facts and the saves that are gone.
    for (const std::vector<std::size_t>& group : group_by_character(saves))
        for (std::size_t i : group)
            emit(true, json ? json_line(saves[i]) : text_line(saves[i], io.words));
    for (const ListedSave& save : saves)
        if (!has_facts(save) && !save.gone)
            emit(false, json ? json_line(save) : text_line(save, io.words));
    for (const ListedSave& save : saves)
        if (save.gone) emit(true, json ? json_line(save) : text_line(save, io.words));
    return done ? kExitDone : kExitNotDone;
}

int folders_command(bool json, CliIo& io) {
    const std::optional<FolderSearch> search = found_folders(io);
    if (!search) return kExitNotDone;
    for (const FoundFolder& folder : search->folders) {
        std::size_t count = 0;
        std::set<std::string> characters;
        try {
            for (const std::string& path : saves_in_folder(folder.path)) {
                ListedSave save;
                save.path = path;
                read_listed(save);
                if (!has_facts(save)) continue;
                ++count;
                characters.insert(save.facts.player_name);
            }
        } catch (const IoError&) {
            // Read a moment ago; gone since: counted as it stands.
        }
        if (json) {
            JsonObject line;
            line.path("folder", folder.path)
                .integer("saves", static_cast<std::int64_t>(count))
                .integer("characters", static_cast<std::int64_t>(characters.size()))
                .string_or_null("stands_for", folder.stands_for.empty()
                                                  ? std::nullopt
                                                  : std::optional<std::string>(folder.stands_for));
            io.out << line.text() << '\n';
        } else {
            io.out << printable(folder.path) << ": "
                   << saves_count_text(count, characters.size(), io.words);
            if (!folder.stands_for.empty())
                io.out << "; " << stands_for_text(folder.stands_for, io.words);
            io.out << '\n';
        }
    }
    io.out.flush();
    return kExitDone;
}

}  // namespace duduziv::cli
