// The rename-all command: load every save in the folder, list those of the character, ask
// once, rename each, one line per file and a summary, then the saves that may have been missed.
#include "app/cli/rename_all_command.h"

#include <optional>
#include <vector>

#include "app/cli/error_words.h"
#include "app/cli/json.h"
#include "app/cli/load_report.h"
#include "app/cli/printable.h"
#include "app/cli/progress.h"
#include "app/cli/rename_command.h"
#include "app/cli/rename_file.h"
#include "collection/folder_saves.h"
#include "collection/rename_batch.h"
#include "runtime/file_system.h"
#include "runtime/io_error.h"
#include "savefile/other_game.h"

namespace duduziv::cli {

namespace {

// What the load of a file passed over said, as the command line reports a load.
LoadReport load_of(const BatchFile& file) {
    if (file.load_error) return io_error_report(*file.load_error);
    LoadReport report = load_report(*file.load);
    tell_other_game(report, file.path);
    return report;
}

// The report of a file passed over: not the character's, or no name to be had from it.
RenameReport passed_over(const BatchFile& file) {
    if (file.load != LoadOutcome::Name_Found) {
        RenameReport report = load_failure(file.path, load_of(file));
        const bool unreadable = file.kind == BatchKind::Unreadable;
        report.line = (unreadable ? "could not be read: " : "skipped: ") + report.line;
        report.line_is_error = unreadable;
        return report;
    }
    RenameReport report;
    report.file = file.path;
    report.outcome = "other_name";
    report.message = "the stored name is " + quoted_name(file.stored_name);
    report.line = "skipped: " + *report.message;
    return report;
}

void print_line(const RenameAllRequest& request, const RenameReport& report, Progress& progress,
                CliIo& io) {
    progress.clear();
    print_report(report, request.json, text_report_with_file(report), io);
}

std::string count_of(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string summary_text(const RenameAllRequest& request, const std::string& old_name,
                         const std::string& new_name, const BatchTally& tally,
                         std::size_t other_game) {
    std::string text;
    if (tally.matched == 0) {
        text = "no save of " + quoted_name(old_name) + " in " + printable(request.folder);
        if (!tally.other_case.empty()) {
            std::string names;
            for (const auto& [name, count] : tally.other_case) {
                if (!names.empty()) names += ", ";
                names += count_of(count, "save of ", "saves of ") + quoted_name(name);
            }
            text += "; " + names + ": names are matched exactly";
        }
    } else {
        text = "renamed " + std::to_string(tally.saved) + " of " +
               count_of(tally.matched, "save of ", "saves of ") + quoted_name(old_name) + " to " +
               quoted_name(new_name);
        if (tally.saved < tally.matched)
            text += " (" + std::to_string(tally.matched - tally.saved) + " not saved)";
    }
    text += "; " + count_of(tally.other, "other file skipped", "other files skipped");
    if (other_game > 0) text += " (" + count_of(other_game, "save", "saves") + " of another game)";
    return text;
}

void print_summary(const RenameAllRequest& request, const std::string& text,
                   const BatchTally& tally, std::size_t other_game, CliIo& io) {
    if (request.json) {
        JsonObject line;
        line.string("summary", text)
            .integer("matched", static_cast<std::int64_t>(tally.matched))
            .integer("saved", static_cast<std::int64_t>(tally.saved))
            .integer("not_saved", static_cast<std::int64_t>(tally.matched - tally.saved))
            .integer("skipped", static_cast<std::int64_t>(tally.other + tally.unreadable.size()))
            .integer("unreadable", static_cast<std::int64_t>(tally.unreadable.size()))
            .integer("other_game", static_cast<std::int64_t>(other_game));
        io.out << line.text() << '\n';
    } else {
        io.out << text << '\n';
    }
    io.out.flush();
}

// After the summary, on standard error: the saves that may hold the character still.
void print_missed(const std::string& old_name, const BatchTally& tally, CliIo& io) {
    const auto list = [&io](const std::string& heading, const std::vector<std::string>& paths) {
        if (paths.empty()) return;
        io.err << heading << ":\n";
        for (const std::string& path : paths) io.err << "  " << printable(path) << '\n';
    };
    list(count_of(tally.unreadable.size(), "save could not be read", "saves could not be read") +
             " (any of them may be a save of " + quoted_name(old_name) + ")",
         tally.unreadable);
    list(count_of(tally.not_renamed.size(), "save of ", "saves of ") + quoted_name(old_name) +
             (tally.not_renamed.size() == 1 ? " was" : " were") + " not renamed",
         tally.not_renamed);
    io.err.flush();
}

// Lists the matches on standard error and asks once whether to rename them all.
bool confirmed(const RenameAllRequest& request, const std::vector<std::string>& matches,
               const std::string& old_name, const std::string& new_name, CliIo& io) {
    io.err << count_of(matches.size(), "save of ", "saves of ") << quoted_name(old_name) << " in "
           << printable(request.folder) << ":\n";
    for (const std::string& path : matches) io.err << "  " << printable(path) << '\n';
    io.err.flush();
    if (request.yes) return true;
    if (!io.is_tty) {
        io.err << "duduziv-cli: not saved: standard input is no terminal, so the question "
                  "cannot be asked; pass --yes to rename without asking\n";
        io.err.flush();
        return false;
    }
    io.err << "Rename " << (matches.size() == 1 ? "it" : "them") << " to " << quoted_name(new_name)
           << "? [y/N] ";
    io.err.flush();
    std::string answer;
    return std::getline(io.in, answer) && is_yes_answer(answer);
}

}  // namespace

int rename_all_command(const RenameAllRequest& request, CliIo& io) {
    std::optional<std::string> old_name = name_operand(request.old_name, "the old name", io);
    if (!old_name) return kExitUsage;
    std::optional<std::string> new_name = new_name_operand(request.new_name, io);
    if (!new_name) return kExitUsage;
    if (*new_name == *old_name)
        return usage_error(
            io, "the new name is the old one, " + quoted_name(*old_name) + ": nothing to rename");
    // Every save renamed holds the old name, so its length decides for all of them.
    if (new_name->size() > old_name->size() && !request.grow)
        return usage_error(io, too_long(*new_name, *old_name, "the old name"));

    std::vector<std::string> paths;
    try {
        const PathKind kind = probe_path(request.folder);
        if (kind == PathKind::Regular)
            return usage_error(io, printable(request.folder) +
                                       " is a file, not a folder: to rename one save, use rename");
        if (kind != PathKind::Folder) {
            io.err << "duduziv-cli: " << printable(request.folder) << ": no such folder\n";
            return kExitNotDone;
        }
        paths = saves_in_folder(request.folder);
    } catch (const IoError& error) {
        io.err << "duduziv-cli: " << printable(request.folder) << ": " << io_error_sentence(error)
               << "\n";
        return kExitNotDone;
    }

    // Every file is loaded first; the lines come out in the folder's order as each is done.
    RenameBatch batch(std::move(paths), *old_name, *new_name, WriteOptions{request.grow});
    {
        Progress progress(io.err, io.err_is_tty, batch.Size());
        while (batch.Loading()) {
            progress.show(batch.LoadedCount() + 1, printable(batch.NextToLoad()));
            batch.LoadNext();
        }
    }
    const BatchTally& tally = batch.Tally();
    const bool yes =
        tally.matched > 0 && confirmed(request, batch.Matches(), *old_name, *new_name, io);

    {
        Progress progress(io.err, io.err_is_tty, tally.matched);
        const AskSave answer = [yes](const SaveQuestion&) { return yes; };
        while (batch.Renaming()) {
            if (batch.NextToRename().kind == BatchKind::Match)
                progress.show(batch.RenamedCount() + 1, printable(batch.NextToRename().path));
            std::optional<HeldSignals> held;
            const BatchFile& file = batch.RenameNext(answer, &held);
            if (file.kind != BatchKind::Match) {
                // Files of other names and no saves are one count in the summary, unless asked.
                if (request.json || request.verbose || file.kind == BatchKind::Unreadable)
                    print_line(request, passed_over(file), progress, io);
                continue;
            }
            print_line(request, saved_report(file.path, *old_name, *new_name, *file.save), progress,
                       io);
            // A signal that came meanwhile ends the program now, this file's outcome told.
            held.reset();
        }
    }
    // Of the files skipped, the saves of another game are told apart in the summary.
    std::size_t other_game = 0;
    for (const BatchFile& file : batch.Files())
        if (file.load == LoadOutcome::Not_Save_Game && !other_game_tag_of_file(file.path).empty())
            ++other_game;
    print_summary(request, summary_text(request, *old_name, *new_name, tally, other_game), tally,
                  other_game, io);
    print_missed(*old_name, tally, io);
    return tally.matched > 0 && tally.saved == tally.matched && tally.unreadable.empty()
               ? kExitDone
               : kExitNotDone;
}

}  // namespace duduziv::cli
