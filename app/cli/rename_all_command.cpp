// The rename-all command: load every save in the folders, list those of the character by
// folder, ask once, rename each, one line per file and a summary, then the saves that may have
// been missed; a signal stops it between files, and it ends by the signal once the summary is
// told.
#include "app/cli/rename_all_command.h"

#include <optional>
#include <vector>

#include "actions/folder_saves.h"
#include "actions/rename_batch.h"
#include "app/cli/game_stop.h"
#include "app/cli/json.h"
#include "app/cli/list_command.h"
#include "app/cli/load_report.h"
#include "app/cli/printable.h"
#include "app/cli/progress.h"
#include "app/cli/rename_command.h"
#include "app/cli/rename_file.h"
#include "app/cli/terminal_question.h"
#include "runtime/file_system.h"
#include "runtime/held_signals.h"
#include "runtime/io_error.h"
#include "texts/error_words.h"

namespace duduziv::cli {

namespace {

// What the load of a file passed over said, as the command line reports a load.
LoadReport load_of(const BatchFile& file, const texts::Words& words) {
    if (file.changed_while_read) return changed_while_read_report(words);
    if (file.load_error) return io_error_report(*file.load_error, words);
    LoadReport report = load_report(*file.load, words);
    tell_other_game(report, file.other_game, words);
    return report;
}

// The report of a file passed over: not the character's, or no name to be had from it.
RenameReport passed_over(const BatchFile& file, const texts::Words& words) {
    if (file.load != LoadOutcome::Name_Found || file.changed_while_read) {
        RenameReport report = load_failure(file.path, load_of(file, words));
        const bool unreadable = file.kind == BatchKind::Unreadable;
        report.line = texts::fill(
            unreadable ? words.tr("could not be read: {why}") : words.tr("skipped: {why}"),
            {{"why", report.line}});
        report.line_is_error = unreadable;
        return report;
    }
    RenameReport report;
    report.file = file.path;
    report.outcome = "other_name";
    const std::string name = quoted_name(file.stored_name);
    // The JSON's message is English, as every JSON member is.
    report.message = "the stored name is " + name;
    report.line = texts::fill(words.tr("skipped: the stored name is {name}"), {{"name", name}});
    note_disagreeing_places(report, file.stored_name, file.record_name, words);
    return report;
}

void print_line(const RenameAllRequest& request, const RenameReport& report, Progress& progress,
                CliIo& io) {
    progress.clear();
    print_report(report, request.json, text_report_with_file(report), io);
}

// Where a signal stopped the batch: the files it did not read, when it stopped the loads.
struct BatchStop {
    bool stopped = false;
    std::size_t not_read = 0;
};

// The matches that still hold the old name: not renamed, or not reached.
std::vector<std::string> still_old(const RenameBatch& batch) {
    std::vector<std::string> paths;
    for (const BatchFile& file : batch.files())
        if (file.kind == BatchKind::Match && !(file.save && file.save->saved()))
            paths.push_back(file.path);
    return paths;
}

// "in 3 folders", for more than one folder.
std::string in_folders(std::size_t folders, const texts::Words& words) {
    return texts::fill(words.trn("in {count} folder", "in {count} folders", folders),
                       {{"count", folders}});
}

// `match_folders`: how many folders hold the character's saves.
std::string summary_text(const SaveSet& set, std::size_t match_folders, const std::string& old_name,
                         const std::string& new_name, const BatchTally& tally,
                         std::size_t other_game, const BatchStop& stop, const texts::Words& words) {
    using texts::fill;
    const std::size_t folders = set.folders().size();
    std::string text;
    if (tally.matched == 0) {
        text = folders == 1 ? fill(words.tr("no save of {old} in {folder}"),
                                   {{"old", quoted_name(old_name)},
                                    {"folder", printable(set.folders().front().path)}})
                            : fill(words.tr("no save of {old} {in_folders}"),
                                   {{"old", quoted_name(old_name)},
                                    {"in_folders", in_folders(folders, words)}});
        if (!tally.other_case.empty()) {
            std::string names;
            for (const auto& [name, count] : tally.other_case) {
                if (!names.empty()) names += ", ";
                names += fill(words.trn("{count} save of {name}", "{count} saves of {name}", count),
                              {{"count", count}, {"name", quoted_name(name)}});
            }
            text += "; ";
            text += fill(words.tr("{names}: names are matched exactly"), {{"names", names}});
        }
    } else {
        text =
            fill(words.trn("renamed {saved} of {matched} save of {old} to {new}",
                           "renamed {saved} of {matched} saves of {old} to {new}", tally.matched),
                 {{"saved", tally.saved},
                  {"matched", tally.matched},
                  {"old", quoted_name(old_name)},
                  {"new", quoted_name(new_name)}});
        if (match_folders > 1) {
            text += ' ';
            text += in_folders(match_folders, words);
        }
        if (tally.saved < tally.matched) {
            text += ' ';
            text += fill(words.tr("({count} not saved)"), {{"count", tally.matched - tally.saved}});
        }
    }
    // Appended piece by piece: GCC 12 takes "; " + a temporary for an overlapping copy.
    text += "; ";
    text +=
        fill(words.trn("{count} other file skipped", "{count} other files skipped", tally.other),
             {{"count", tally.other}});
    if (other_game > 0) {
        text += ' ';
        text += fill(words.trn("({count} save of another game)", "({count} saves of another game)",
                               other_game),
                     {{"count", other_game}});
    }
    if (stop.stopped) {
        text += "; ";
        text += stop.not_read == 0
                    ? words.tr("stopped by a signal")
                    : fill(words.trn("stopped by a signal before {count} file was read",
                                     "stopped by a signal before {count} files were read",
                                     stop.not_read),
                           {{"count", stop.not_read}});
    }
    return text;
}

// The summary line, or its JSON object (whose summary is English, as all of the JSON).
void print_summary(const RenameAllRequest& request, const SaveSet& set, std::size_t match_folders,
                   const RenameBatch& batch, std::size_t other_game, const BatchStop& stop,
                   CliIo& io) {
    const BatchTally& tally = batch.tally();
    const std::string old_name = batch.old_name(), new_name = batch.new_name();
    if (request.json) {
        JsonObject line;
        line.string("summary",
                    summary_text(set, match_folders, old_name, new_name, tally, other_game, stop,
                                 texts::Words(texts::Language::English)))
            .integer("matched", static_cast<std::int64_t>(tally.matched))
            .integer("saved", static_cast<std::int64_t>(tally.saved))
            .integer("not_saved", static_cast<std::int64_t>(tally.matched - tally.saved))
            .integer("skipped", static_cast<std::int64_t>(tally.other + tally.unreadable.size()))
            .integer("unreadable", static_cast<std::int64_t>(tally.unreadable.size()))
            .integer("other_game", static_cast<std::int64_t>(other_game))
            .paths("not_renamed", still_old(batch))
            .boolean("stopped", stop.stopped)
            .integer("not_read", static_cast<std::int64_t>(stop.not_read));
        io.out << line.text() << '\n';
    } else {
        io.out << summary_text(set, match_folders, old_name, new_name, tally, other_game, stop,
                               io.words)
               << '\n';
    }
    io.out.flush();
}

// After the summary, on standard error: the saves that may hold the character still.
void print_missed(const RenameBatch& batch, CliIo& io) {
    const BatchTally& tally = batch.tally();
    const std::vector<std::string> not_renamed = still_old(batch);
    const auto list = [&io](const std::string& heading, const std::vector<std::string>& paths) {
        if (paths.empty()) return;
        io.err << heading << ":\n";
        for (const std::string& path : paths) io.err << "  " << printable(path) << '\n';
    };
    const texts::Words& words = io.words;
    const std::string old = quoted_name(batch.old_name());
    list(texts::fill(words.trn("{count} save could not be read (any of them may be a save of "
                               "{old})",
                               "{count} saves could not be read (any of them may be a save of "
                               "{old})",
                               tally.unreadable.size()),
                     {{"count", tally.unreadable.size()}, {"old", old}}),
         tally.unreadable);
    list(texts::fill(words.trn("{count} save of {old} was not renamed",
                               "{count} saves of {old} were not renamed", not_renamed.size()),
                     {{"count", not_renamed.size()}, {"old", old}}),
         not_renamed);
    io.err.flush();
}

// A match as the listing names it, and beside a save under Program Files the copy that the
// game reads and writes in its place.
std::string listed_match(const SaveSet& set, const std::string& path, const texts::Words& words) {
    const SetSave* save = set.find(path);
    if (!save || save->game_uses.empty()) return printable(path);
    return texts::fill(words.tr("{file} (the game reads and writes {copy} in its place)"),
                       {{"file", printable(path)}, {"copy", printable(save->game_uses)}});
}

// Lists the matches on standard error (by folder, with each folder's count, when there are
// several) and asks once whether to rename them all. While the question waits for its answer,
// a signal ends the program at once, as at any prompt: the catch is let go meanwhile.
bool confirmed(const RenameAllRequest& request, const SaveSet& set,
               const std::vector<std::string>& matches, const std::string& old_name,
               const std::string& new_name, std::optional<CaughtSignals>& caught, CliIo& io) {
    const texts::Words& words = io.words;
    const auto counts = set.counts(matches);
    if (counts.size() <= 1) {
        const std::size_t folder = counts.empty() ? 0 : counts.front().first;
        io.err << texts::fill(words.trn("{count} save of {old} in {folder}:",
                                        "{count} saves of {old} in {folder}:", matches.size()),
                              {{"count", matches.size()},
                               {"old", quoted_name(old_name)},
                               {"folder", printable(set.folders()[folder].path)}})
               << '\n';
        for (const std::string& path : matches)
            io.err << "  " << listed_match(set, path, words) << '\n';
    } else {
        io.err << texts::fill(words.trn("{count} save of {old} {in_folders}:",
                                        "{count} saves of {old} {in_folders}:", matches.size()),
                              {{"count", matches.size()},
                               {"old", quoted_name(old_name)},
                               {"in_folders", in_folders(counts.size(), words)}})
               << '\n';
        for (const auto& [folder, count] : counts) {
            io.err << texts::fill(
                          words.trn("{folder}: {count} save", "{folder}: {count} saves", count),
                          {{"folder", printable(set.folders()[folder].path)}, {"count", count}})
                   << '\n';
            for (const std::string& path : matches)
                if (set.find(path)->folder == folder)
                    io.err << "  " << listed_match(set, path, words) << '\n';
        }
    }
    io.err.flush();
    return ask_on_terminal(
        io, request.yes,
        words.tr("not saved: standard input is no terminal, so the question cannot be "
                 "asked; pass --yes to rename without asking"),
        texts::fill(
            words.trn("Rename it to {new}? [y/N] ", "Rename them to {new}? [y/N] ", matches.size()),
            {{"new", quoted_name(new_name)}}),
        [&caught](bool waiting) { waiting ? caught.reset() : (void)caught.emplace(); });
}

}  // namespace

int rename_all_command(const RenameAllRequest& request, CliIo& io) {
    const texts::Words& words = io.words;
    std::optional<std::string> old_name = name_operand(request.old_name, NameRole::Old, io);
    if (!old_name) return kExitUsage;
    std::optional<std::string> new_name = new_name_operand(request.new_name, io);
    if (!new_name) return kExitUsage;
    if (*new_name == *old_name)
        return usage_error(io, texts::fill(words.tr("the new name is the old one, {old}: nothing "
                                                    "to rename"),
                                           {{"old", quoted_name(*old_name)}}));
    // Every save renamed holds the old name, so its length decides for all of them.
    if (new_name->size() > old_name->size() && !request.grow)
        return usage_error(io, too_long(*new_name, *old_name, NameRole::Old, words));

    std::vector<SavesFolder> folders;
    if (request.everywhere) {
        const std::optional<FolderSearch> search = found_folders(io);
        if (!search) return kExitNotDone;
        for (const FoundFolder& found : search->folders)
            folders.push_back({found.path, found.stands_for});
    } else {
        for (const std::string& folder : request.folders) folders.push_back({folder, {}});
    }
    // Every folder is looked at before any file is read: a wrong one ends the command at once.
    SaveSet set;
    for (SavesFolder& folder : folders) {
        const std::string path = folder.path;
        try {
            const PathKind kind = probe_path(path);
            if (kind == PathKind::Regular)
                return usage_error(io, texts::fill(words.tr("{file} is a file, not a folder: to "
                                                            "rename one save, use rename"),
                                                   {{"file", printable(path)}}));
            if (kind != PathKind::Folder) {
                io.err << "duduziv-cli: "
                       << texts::fill(words.tr("{folder}: no such folder"),
                                      {{"folder", printable(path)}});
                // Of several operands, a name with spaces not quoted is the likely cause.
                if (folders.size() > 1)
                    io.err << "; "
                           << words.tr(
                                  "a name with spaces goes in quotes, as \"Kendo "
                                  "the Bold\"");
                io.err << '\n';
                return kExitNotDone;
            }
            set.add_folder(std::move(folder));
        } catch (const IoError& error) {
            io.err << "duduziv-cli: " << printable(path) << ": "
                   << texts::io_error_sentence(error, words) << "\n";
            return kExitNotDone;
        }
    }
    std::vector<std::string> paths = set.paths();

    // Every file is loaded first; the lines come out in the folder's order as each is done.
    RenameBatch batch(std::move(paths), *old_name, *new_name,
                      write_options(request.grow, request.new_time));
    // From the first load to the last line a signal (Ctrl-C, a kill, a closed terminal) stops
    // the batch before its next file; the program ends by it once the summary is told, when
    // this goes.
    std::optional<CaughtSignals> caught(std::in_place);
    BatchStop stop;
    {
        Progress progress(io.err, io.err_is_tty, batch.size());
        while (batch.loading()) {
            if (caught->came()) {
                batch.stop();
                stop = {true, batch.size() - batch.loaded_count()};
                break;
            }
            progress.show(batch.loaded_count() + 1, printable(batch.next_to_load()));
            batch.load_next();
        }
    }
    const BatchTally& tally = batch.tally();
    // Stopped before the question while the game of a folder of the character runs.
    if (!stop.stopped) {
        for (const auto& [folder, count] : set.counts(batch.matches())) {
            const std::string& path = set.folders()[folder].path;
            if (const auto game = game_stop(path, request.even_if_running)) {
                print_game_stop(path, *game, request.json, io);
                return kExitNotDone;
            }
        }
    }
    const bool yes = !stop.stopped && tally.matched > 0 &&
                     confirmed(request, set, batch.matches(), *old_name, *new_name, caught, io);

    {
        Progress progress(io.err, io.err_is_tty, tally.matched);
        const AskSave answer = [yes](const SaveQuestion&) { return yes; };
        while (batch.renaming()) {
            if (caught->came()) {
                batch.stop();
                stop.stopped = true;
                break;
            }
            if (batch.next_to_rename().kind == BatchKind::Match)
                progress.show(batch.renamed_count() + 1, printable(batch.next_to_rename().path));
            std::optional<HeldSignals> held;
            const BatchFile& file = batch.rename_next(answer, &held);
            if (file.kind != BatchKind::Match) {
                // Files of other names and no saves are one count in the summary, unless asked.
                if (request.json || request.verbose || file.kind == BatchKind::Unreadable)
                    print_line(request, passed_over(file, words), progress, io);
                continue;
            }
            RenameReport report = saved_report(file.path, *old_name, *new_name, *file.save, words);
            note_disagreeing_places(report, file.stored_name, file.record_name, words);
            print_line(request, report, progress, io);
            // This file's outcome told, a signal that came meanwhile stops the batch.
            held.reset();
        }
    }
    // Of the files skipped, the saves of another game are told apart in the summary.
    std::size_t other_game = 0;
    for (const BatchFile& file : batch.files())
        if (file.load == LoadOutcome::Not_Save_Game && !file.changed_while_read &&
            !file.other_game.empty())
            ++other_game;
    print_summary(request, set, set.counts(batch.matches()).size(), batch, other_game, stop, io);
    print_missed(batch, io);
    return tally.matched > 0 && tally.saved == tally.matched && tally.unreadable.empty()
               ? kExitDone
               : kExitNotDone;
}

}  // namespace duduziv::cli
