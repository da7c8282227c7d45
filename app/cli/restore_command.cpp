// The restore command: pick the backup, name both files and their characters, ask, restore.
#include "app/cli/restore_command.h"

#include "app/cli/game_stop.h"
#include "app/cli/json.h"
#include "app/cli/list_words.h"
#include "app/cli/printable.h"
#include "app/cli/rename_command.h"
#include "actions/save_list.h"
#include "runtime/cp1251.h"
#include "runtime/file_system.h"
#include "savefile/restore_backup.h"
#include "texts/error_words.h"
#include "texts/refusal_words.h"
namespace duduziv::cli {

namespace {

using texts::fill;

// What became of the restore, for its one line or object.
struct RestoreReport {
    std::string outcome;  // restored, declined, refused, no_backup, io_error, or the backup's
                          // facts outcome (not_save_game, other_game, no_facts)
    std::string line;     // the text line
    bool line_is_error = true;
    std::optional<std::string> backup;       // the backup put back
    std::optional<std::string> kept;         // the file it replaced, kept as this backup
    std::optional<std::string> player_name;  // the backup's character (Windows-1251)
    std::optional<std::string> message;
    std::optional<std::string> refusal;  // its token
    std::optional<IoError> error;
    std::optional<std::string> program;  // game_running: the game's program
};

void print(const RestoreRequest& request, const RestoreReport& report, CliIo& io) {
    if (!request.json) {
        print_line(io, !report.line_is_error, report.line);
        return;
    }
    JsonObject line;
    line.file(request.file).string("outcome", report.outcome);
    line.string_or_null("restored_from", report.backup)
        .string_or_null("player_name", report.player_name ? std::optional<std::string>(
                                                                cp1251_to_utf8(*report.player_name))
                                                          : std::nullopt)
        .string_or_null("backup", report.kept)
        .string_or_null("message", report.message)
        .string_or_null("refusal", report.refusal);
    if (report.program) line.path("program", *report.program);
    if (report.error) add_error_codes(line, report.error->code(), report.error->system_code());
    print_line(io, true, line.text());
}

// A restore not begun: its line in the user's language, its message (the JSON's) in English.
RestoreReport failed(const std::string& outcome, const std::string& line,
                     const std::string& message) {
    RestoreReport report;
    report.outcome = outcome;
    report.line = "duduziv-cli: " + line;
    report.message = message;
    return report;
}

RestoreReport io_failure(const std::string& path, const IoError& error, const texts::Words& words) {
    RestoreReport report =
        failed("io_error", printable(path) + ": " + texts::io_error_sentence(error, words),
               error.display_text());
    report.error = error;
    return report;
}

// A restore stopped while the game runs: the line in the user's language, the message in
// English.
RestoreReport game_stopped(const std::string& file, const GameCheck& check,
                           const texts::Words& words) {
    RestoreReport report =
        failed(game_stop_outcome(check),
               printable(file) + ": " + game_stop_sentence(check, words),
               game_stop_sentence(check, texts::Words(texts::Language::English)));
    if (check.state == GameState::Running) report.program = check.program;
    return report;
}

// One side of the question: the file and its character as its header tells them.
std::string side(const ListedSave& save, const texts::Words& words) {
    if (save.gone)
        return fill(words.tr("{file} (the save is gone)"), {{"file", printable(save.path)}});
    if (save.error || !save.facts.found())
        return fill(words.tr("{file} (no save's facts, saved {time})"),
                    {{"file", printable(save.path)}, {"time", local_time_text(save.modified_ns)}});
    return fill(words.tr("{file} ({name}, {days}, saved {time})"),
                {{"file", printable(save.path)},
                 {"name", quoted_name(save.facts.player_name)},
                 {"days", days_passed_text(save.facts.days_passed, words)},
                 {"time", local_time_text(save.modified_ns)}});
}

// Puts the question on the terminal, unless --yes; false when it cannot be put or is declined.
bool confirmed(const RestoreRequest& request, const ListedSave& save, const ListedSave& backup,
               CliIo& io) {
    io.err << fill(io.words.tr("the save:   {side}"), {{"side", side(save, io.words)}}) << '\n'
           << fill(io.words.tr("the backup: {side}"), {{"side", side(backup, io.words)}}) << '\n';
    io.err.flush();
    if (request.yes) return true;
    if (!io.is_tty) {
        io.err << "duduziv-cli: "
               << io.words.tr(
                      "not restored: standard input is no terminal, so the question "
                      "cannot be asked; pass --yes to restore without asking")
               << '\n';
        io.err.flush();
        return false;
    }
    io.err << io.words.tr(
        "Put the backup in the save's place, the save kept as a backup in turn? [y/N] ");
    io.err.flush();
    std::string answer;
    return std::getline(io.in, answer) && is_yes_answer(answer);
}

RestoreReport restore(const RestoreRequest& request, CliIo& io) {
    const texts::Words& words = io.words;
    const texts::Words english(texts::Language::English);
    ListedSave save = list_save(request.file);
    // A save that is gone may get a backup named for it back.
    if (save.error && save.error->code() == kFileNotFound && request.backup) {
        save.error.reset();
        save.gone = true;
    }
    if (save.error) return io_failure(request.file, *save.error, words);

    ListedSave backup;
    if (request.backup) {
        backup.path = *request.backup;
    } else if (!save.backups.empty()) {
        backup.path = save.backups.front().path;  // the newest
    } else {
        const char* pattern = texts::to_translate(
            "{file}: no backup of it ({name}.bak, .1.bak, ...) to restore beside it");
        const std::initializer_list<texts::Field> fields = {
            {"file", printable(request.file)}, {"name", printable(name_in_folder(request.file))}};
        return failed("no_backup", fill(words.tr(pattern), fields), fill(pattern, fields));
    }
    read_listed(backup);
    if (backup.error) return io_failure(backup.path, *backup.error, words);
    if (!backup.facts.found()) {
        const char* pattern = texts::to_translate("{file}: {why}; nothing restored");
        RestoreReport report =
            failed(facts_gap_outcome(backup.facts),
                   fill(words.tr(pattern), {{"file", printable(backup.path)},
                                            {"why", facts_gap_sentence(backup.facts, words)}}),
                   fill(pattern, {{"file", printable(backup.path)},
                                  {"why", facts_gap_sentence(backup.facts, english)}}));
        report.backup = backup.path;
        return report;
    }

    RestoreSeen seen;
    try {
        seen = look_at(request.file, backup.path);
    } catch (const IoError& error) {
        return io_failure(request.file, error, words);
    }
    if (backup_is_save(seen)) {
        const char* pattern =
            texts::to_translate("{backup} is another name of {file} itself: nothing to restore");
        const std::initializer_list<texts::Field> fields = {{"backup", printable(backup.path)},
                                                            {"file", printable(request.file)}};
        return failed("unchanged", fill(words.tr(pattern), fields), fill(pattern, fields));
    }

    // The hook before the question: a restore while the game of the save's folder runs stops.
    if (const auto stop = game_stop_for_file(request.file, request.even_if_running))
        return game_stopped(request.file, *stop, words);

    RestoreReport report;
    report.backup = backup.path;
    report.player_name = backup.facts.player_name;
    if (!confirmed(request, save, backup, io)) {
        report.outcome = "declined";
        report.line = words.tr("declined: nothing restored");
        report.line_is_error = false;
        return report;
    }
    try {
        const RestoreOutcome outcome = restore_backup(request.file, backup.path, seen);
        if (outcome.refusal) {
            report.outcome = "refused";
            report.refusal = texts::refusal_token(outcome.refusal->kind);
            report.message = texts::refusal_message(*outcome.refusal);
            report.line =
                fill(words.tr("refused: {why}"),
                     {{"why", printable(texts::refusal_sentence(*outcome.refusal, words))}});
            return report;
        }
        report.outcome = "restored";
        report.line_is_error = false;
        if (outcome.kept.empty()) {
            report.line =
                fill(words.tr("restored: {file} from {backup} (the save was gone)"),
                     {{"file", printable(request.file)}, {"backup", printable(backup.path)}});
        } else {
            report.kept = outcome.kept;
            report.line = fill(
                words.tr("restored: {file} from {backup} (the file it replaced kept as {kept})"),
                {{"file", printable(request.file)},
                 {"backup", printable(backup.path)},
                 {"kept", printable(outcome.kept)}});
        }
    } catch (const IoError& error) {
        report = io_failure(request.file, error, words);
        report.backup = backup.path;
    }
    return report;
}

}  // namespace

int restore_command(const RestoreRequest& request, CliIo& io) {
    try {
        if (probe_path(request.file) == PathKind::Folder)
            return usage_error(
                io, fill(io.words.tr("{file} is a folder: restore takes a save and, if you like, "
                                     "one of its backups"),
                         {{"file", printable(request.file)}}));
    } catch (const IoError&) {
        // Reported below, where the save is read.
    }
    const RestoreReport report = restore(request, io);
    print(request, report, io);
    return report.outcome == "restored" ? kExitDone : kExitNotDone;
}

}  // namespace duduziv::cli
