// The backups command: the backups listed, or moved into the trash, as text or JSON.
#include "app/cli/backups_command.h"
#include "app/cli/terminal_question.h"

#include "actions/backups.h"
#include "app/cli/json.h"
#include "app/cli/list_command.h"
#include "app/cli/list_words.h"
#include "app/cli/printable.h"
#include "app/cli/rename_command.h"
#include "runtime/cp1251.h"
#include "runtime/file_system.h"
#include "texts/error_words.h"

namespace duduziv::cli {

namespace {

using texts::fill;

constexpr const char* kNoBackupsInFolder =
    texts::to_translate("no backups of saves in this folder");
constexpr const char* kNoBackupsOfSave = texts::to_translate("no backups beside this save");

// What a backup holds, in one line: its character, save name and days, or why it has none.
std::string facts_text(const ListedBackup& backup, const texts::Words& words) {
    if (backup.error) return texts::io_error_sentence(*backup.error, words);
    if (!backup.facts.found()) return facts_gap_sentence(backup.facts, words);
    return quoted_name(backup.facts.player_name) + ", " + quoted_name(backup.facts.save_name) +
           ", " + days_passed_text(backup.facts.days_passed, words);
}

std::string backup_line(const ListedBackup& backup, const texts::Words& words) {
    return "  " + printable(backup.path) + ": " + facts_text(backup, words) + "; " +
           fill(words.trn("{size} byte", "{size} bytes", std::uint64_t(backup.size)),
                {{"size", backup.size}}) +
           ", " + local_time_text(backup.modified_ns);
}

std::string save_heading(const SaveBackups& save, const texts::Words& words) {
    std::string line = printable(save.save);
    if (save.gone) line += " (" + std::string(words.tr(kSaveGone)) + ")";
    return line + ": " +
           fill(words.trn("{count} backup", "{count} backups", save.backups.size()),
                {{"count", save.backups.size()}});
}

JsonObject backup_json(const ListedBackup& backup) {
    const texts::Words english(texts::Language::English);
    JsonObject object;
    object.file(backup.path)
        .integer("size", backup.size)
        .string("saved_at", iso_time(backup.modified_ns));
    if (backup.error) {
        object.string("outcome", "io_error").string("message", backup.error->display_text());
        add_error_codes(object, backup.error->code(), backup.error->system_code());
    } else if (!backup.facts.found()) {
        object.string("outcome", facts_gap_outcome(backup.facts))
            .string("message", facts_gap_sentence(backup.facts, english));
    } else {
        object.string("outcome", "save")
            .string("player_name", cp1251_to_utf8(backup.facts.player_name))
            .string("player_name_bytes", hex_bytes(backup.facts.player_name))
            .string("save_name", cp1251_to_utf8(backup.facts.save_name))
            .number("days_passed", json_number(backup.facts.days_passed));
    }
    return object;
}

std::string save_json(const SaveBackups& save) {
    std::vector<JsonObject> backups;
    for (const ListedBackup& backup : save.backups) backups.push_back(backup_json(backup));
    JsonObject line;
    line.file(save.save).string("outcome", "backups").boolean("gone", save.gone);
    line.array("backups", backups);
    return line.text();
}

void print_save(const SaveBackups& save, bool json, CliIo& io) {
    if (json) return print_line(io, true, save_json(save));
    print_line(io, true, save_heading(save, io.words));
    for (const ListedBackup& backup : save.backups)
        print_line(io, true, backup_line(backup, io.words));
}

// An operand that gives nothing to list: its line, as text or JSON, on standard error.
void print_nothing(const std::string& path, const std::string& outcome, const std::string& message,
                   const std::string& sentence, bool json, CliIo& io) {
    if (!json) return print_line(io, false, printable(path) + ": " + sentence);
    print_line(
        io, true,
        JsonObject().file(path).string("outcome", outcome).string("message", message).text());
}

// The question on the terminal, unless --yes; false when it cannot be put or is declined.
bool confirmed(const TrashRequest& request, const SaveBackups& chosen, CliIo& io) {
    io.err << save_heading(chosen, io.words) << '\n';
    for (const ListedBackup& backup : chosen.backups)
        io.err << backup_line(backup, io.words) << '\n';
    io.err.flush();
    return ask_on_terminal(
        io, request.yes,
        io.words.tr("not moved: standard input is no terminal, so the question cannot "
                    "be asked; pass --yes to move them without asking"),
        fill(io.words.trn("Move this backup into the trash? [y/N] ",
                          "Move these {count} backups into the trash? [y/N] ",
                          chosen.backups.size()),
             {{"count", chosen.backups.size()}}));
}

}  // namespace

int backups_command(const std::vector<std::string>& named, bool json, CliIo& io) {
    const std::optional<std::vector<std::string>> operands = named_or_found(named, io);
    if (!operands) return kExitNotDone;
    const texts::Words english(texts::Language::English);
    bool done = true;
    for (const std::string& operand : *operands) {
        try {
            if (probe_path(operand) == PathKind::Folder) {
                const std::vector<SaveBackups> saves = backups_in_folder(operand);
                if (saves.empty())
                    print_nothing(operand, "no_backups", kNoBackupsInFolder,
                                  io.words.tr(kNoBackupsInFolder), json, io);
                for (const SaveBackups& save : saves) print_save(save, json, io);
                continue;
            }
            const SaveBackups save = backups_of_save(operand);
            if (!save.backups.empty()) {
                print_save(save, json, io);
            } else if (probe_path(operand) == PathKind::Missing) {
                done = false;
                print_nothing(operand, "no_file", kNoSuchFile, io.words.tr(kNoSuchFile), json, io);
            } else {
                print_nothing(operand, "no_backups", kNoBackupsOfSave,
                              io.words.tr(kNoBackupsOfSave), json, io);
            }
        } catch (const IoError& error) {
            done = false;
            print_nothing(operand, "io_error", error.display_text(),
                          texts::io_error_sentence(error, io.words), json, io);
        }
    }
    return done ? kExitDone : kExitNotDone;
}

int trash_command(const TrashRequest& request, CliIo& io) {
    const texts::Words& words = io.words;
    TrashResult result;
    try {
        if (probe_path(request.file) == PathKind::Folder)
            return usage_error(io, fill(words.tr("{file} is a folder: --trash takes a save and, "
                                                 "if you like, some of its backups"),
                                        {{"file", printable(request.file)}}));
        result = trash_backups(request.file, request.backups, [&](const SaveBackups& chosen) {
            return confirmed(request, chosen, io);
        });
    } catch (const IoError& error) {
        print_nothing(request.file, "io_error", error.display_text(),
                      texts::io_error_sentence(error, words), request.json, io);
        return kExitNotDone;
    }
    switch (result.end) {
        case TrashEnd::No_Backups: {
            const bool missing = probe_path(request.file) == PathKind::Missing;
            print_nothing(request.file, missing ? "no_file" : "no_backups",
                          missing ? kNoSuchFile : kNoBackupsOfSave,
                          words.tr(missing ? kNoSuchFile : kNoBackupsOfSave), request.json, io);
            return kExitNotDone;
        }
        case TrashEnd::Not_A_Backup: {
            const char* pattern =
                texts::to_translate("{backup} is not a backup of {file}: nothing moved");
            const std::initializer_list<texts::Field> fields = {
                {"backup", printable(result.not_backup)}, {"file", printable(request.file)}};
            if (request.json)
                print_line(io, true,
                           JsonObject()
                               .file(request.file)
                               .string("outcome", "not_a_backup")
                               .string("message", fill(pattern, fields))
                               .text());
            else
                print_line(io, false, "duduziv-cli: " + fill(words.tr(pattern), fields));
            return kExitNotDone;
        }
        case TrashEnd::Declined:
            if (request.json)
                print_line(io, true,
                           JsonObject().file(request.file).string("outcome", "declined").text());
            else
                print_line(io, true, words.tr("declined: nothing moved"));
            return kExitNotDone;
        case TrashEnd::Trashed:
            break;
    }
    if (request.json) {
        std::vector<JsonObject> trashed, left;
        for (const std::string& path : result.trashed) trashed.push_back(JsonObject().file(path));
        for (const auto& [path, error] : result.left) {
            JsonObject object;
            object.file(path).string("message", error.display_text());
            add_error_codes(object, error.code(), error.system_code());
            left.push_back(std::move(object));
        }
        JsonObject line;
        line.file(request.file)
            .string("outcome", result.left.empty() ? "trashed" : "partly_trashed");
        line.array("trashed", trashed).array("left", left);
        print_line(io, true, line.text());
    } else {
        for (const std::string& path : result.trashed)
            print_line(io, true,
                       fill(words.tr("moved into the trash: {file}"), {{"file", printable(path)}}));
        for (const auto& [path, error] : result.left)
            print_line(
                io, false,
                fill(words.tr("left where it is: {file}: no trash took it: {why}"),
                     {{"file", printable(path)}, {"why", texts::io_error_sentence(error, words)}}));
    }
    return result.left.empty() ? kExitDone : kExitNotDone;
}

}  // namespace duduziv::cli
