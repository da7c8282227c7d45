// The restore command: pick the backup, name both files and their characters, ask, restore.
#include "app/cli/restore_command.h"
#include "app/cli/terminal_question.h"

#include "actions/restore_save.h"
#include "actions/save_list.h"
#include "app/cli/game_stop.h"
#include "app/cli/json.h"
#include "app/cli/list_words.h"
#include "app/cli/printable.h"
#include "app/cli/rename_command.h"
#include "runtime/cp1251.h"
#include "runtime/file_system.h"
#include "texts/error_words.h"
#include "texts/refusal_words.h"
#include "texts/restore_words.h"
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
        failed(game_stop_outcome(check), printable(file) + ": " + game_stop_sentence(check, words),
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
    return ask_on_terminal(
        io, request.yes,
        io.words.tr("not restored: standard input is no terminal, so the question "
                    "cannot be asked; pass --yes to restore without asking"),
        io.words.tr(
            "Put the backup in the save's place, the save kept as a backup in turn? [y/N] "));
}

RestoreReport restore(const RestoreRequest& request, CliIo& io) {
    const texts::Words& words = io.words;
    const texts::Words english(texts::Language::English);
    // Before the question: a restore while the game of the save's folder runs stops there.
    std::optional<GameCheck> stop;
    const RestoreResult result = restore_save(
        request.file, request.backup,
        [&](const ListedSave& save, const ListedSave& backup) {
            stop = game_stop_for_file(request.file, request.even_if_running);
            return !stop && confirmed(request, save, backup, io);
        },
        request.new_time ? SaveTime::Now : SaveTime::Keep_Order);
    if (stop) return game_stopped(request.file, *stop, words);
    const std::string& backup = result.backup.path;
    RestoreReport report;
    switch (result.end) {
        case RestoreEnd::Save_Unreadable:
            return io_failure(request.file, *result.error, words);
        case RestoreEnd::Backup_Unreadable:
            return io_failure(backup, *result.error, words);
        case RestoreEnd::No_Backup: {
            const char* pattern = texts::kNoBackup;
            const std::initializer_list<texts::Field> fields = {
                {"file", printable(request.file)},
                {"name", printable(name_in_folder(request.file))}};
            return failed("no_backup", fill(words.tr(pattern), fields), fill(pattern, fields));
        }
        case RestoreEnd::Backup_No_Save: {
            const char* pattern = texts::kBackupNoSave;
            report = failed(
                facts_gap_outcome(result.backup.facts),
                fill(words.tr(pattern), {{"file", printable(backup)},
                                         {"why", facts_gap_sentence(result.backup.facts, words)}}),
                fill(pattern, {{"file", printable(backup)},
                               {"why", facts_gap_sentence(result.backup.facts, english)}}));
            report.backup = backup;
            return report;
        }
        case RestoreEnd::Backup_Is_Save: {
            const std::initializer_list<texts::Field> fields = {{"backup", printable(backup)},
                                                                {"file", printable(request.file)}};
            return failed("unchanged", fill(words.tr(texts::kBackupIsSave), fields),
                          fill(texts::kBackupIsSave, fields));
        }
        case RestoreEnd::Declined:
            report.outcome = "declined";
            report.line = words.tr("declined: nothing restored");
            report.line_is_error = false;
            break;
        case RestoreEnd::Refused:
            report.outcome = "refused";
            report.refusal = texts::refusal_token(result.refusal->kind);
            report.message = texts::refusal_message(*result.refusal);
            report.line =
                fill(words.tr("refused: {why}"),
                     {{"why", printable(texts::refusal_sentence(*result.refusal, words))}});
            break;
        case RestoreEnd::Failed:
            report = io_failure(request.file, *result.error, words);
            break;
        case RestoreEnd::Restored:
            report.outcome = "restored";
            report.line_is_error = false;
            if (result.kept.empty()) {
                report.line =
                    fill(words.tr("restored: {file} from {backup} (the save was gone)"),
                         {{"file", printable(request.file)}, {"backup", printable(backup)}});
            } else {
                report.kept = result.kept;
                report.line = fill(
                    words.tr(
                        "restored: {file} from {backup} (the file it replaced kept as {kept})"),
                    {{"file", printable(request.file)},
                     {"backup", printable(backup)},
                     {"kept", printable(result.kept)}});
            }
            break;
    }
    report.backup = backup;
    if (result.end != RestoreEnd::Failed) report.player_name = result.backup.facts.player_name;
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
