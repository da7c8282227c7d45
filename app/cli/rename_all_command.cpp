// The rename-all command: load every save in the folder, list those of the character, ask
// once, rename each, one line per file and a summary.
#include "app/cli/rename_all_command.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/cli/folder_saves.h"
#include "app/cli/json.h"
#include "app/cli/load_report.h"
#include "app/cli/printable.h"
#include "app/cli/progress.h"
#include "app/cli/rename_command.h"
#include "app/cli/rename_file.h"
#include "runtime/cp1251.h"
#include "runtime/file_system.h"
#include "runtime/io_error.h"

namespace duduziv::cli {

namespace {

// One *.ess file of the folder: a save of the character, loaded and waiting for its
// rename, or a file passed over with the report of why.
struct Entry {
    std::string path;
    std::unique_ptr<RenamingState> state;  // a match
    std::optional<RenameReport> skipped;   // not a match
};

// What the run came to, for the summary.
struct Tally {
    std::size_t matched = 0;
    std::size_t saved = 0;
    std::size_t skipped = 0;  // files of other names, not saves, or unreadable
};

// A name in double quotes; a quote or a backslash inside it is escaped, so that the name
// ends where the closing quote stands.
std::string quoted(const std::string& cp1251) {
    std::string escaped;
    for (char c : cp1251_to_utf8(cp1251)) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return '"' + printable(escaped) + '"';
}

void print_line(const RenameAllRequest& request, const RenameReport& report, Progress& progress,
                CliIo& io) {
    progress.clear();
    io.out << (request.json ? json_report(report) : text_report_with_file(report)) << '\n';
    io.out.flush();
}

// The report of a file passed over: not the character's, or no name to be had from it.
RenameReport skipped(const std::string& path, const LoadReport& load, RenamingState& state) {
    if (!load.found) {
        RenameReport report = load_failure(path, load);
        report.line = "skipped: " + report.line;
        return report;
    }
    RenameReport report;
    report.file = path;
    report.outcome = "other_name";
    report.message = "the stored name is " + quoted(stored_name(state));
    report.line = "skipped: " + *report.message;
    return report;
}

std::string summary_text(const RenameAllRequest& request, const std::string& old_name,
                         const std::string& new_name, const Tally& tally) {
    std::string text;
    if (tally.matched == 0) {
        text = "no save of " + quoted(old_name) + " in " + printable(request.folder);
    } else {
        text = "renamed " + std::to_string(tally.saved) + " of " + std::to_string(tally.matched) +
               (tally.matched == 1 ? " save of " : " saves of ") + quoted(old_name) + " to " +
               quoted(new_name);
        if (tally.saved < tally.matched)
            text += " (" + std::to_string(tally.matched - tally.saved) + " not saved)";
    }
    text += "; " + std::to_string(tally.skipped) +
            (tally.skipped == 1 ? " other file skipped" : " other files skipped");
    return text;
}

void print_summary(const RenameAllRequest& request, const std::string& text, const Tally& tally,
                   CliIo& io) {
    if (request.json) {
        JsonObject line;
        line.string("summary", text)
            .integer("matched", static_cast<std::int64_t>(tally.matched))
            .integer("saved", static_cast<std::int64_t>(tally.saved))
            .integer("not_saved", static_cast<std::int64_t>(tally.matched - tally.saved))
            .integer("skipped", static_cast<std::int64_t>(tally.skipped));
        io.out << line.text() << '\n';
    } else {
        io.out << text << '\n';
    }
    io.out.flush();
}

// Lists the matches on standard error and asks once whether to rename them all.
bool confirmed(const RenameAllRequest& request, const std::vector<std::string>& matches,
               const std::string& old_name, const std::string& new_name, CliIo& io) {
    io.err << matches.size() << (matches.size() == 1 ? " save of " : " saves of ")
           << quoted(old_name) << " in " << printable(request.folder) << ":\n";
    for (const std::string& path : matches) io.err << "  " << printable(path) << '\n';
    io.err.flush();
    if (request.yes) return true;
    if (!io.is_tty) {
        io.err << "duduziv-cli: not saved: standard input is no terminal, so the question "
                  "cannot be asked; pass --yes to rename without asking\n";
        io.err.flush();
        return false;
    }
    io.err << "Rename " << (matches.size() == 1 ? "it" : "them") << " to " << quoted(new_name)
           << "? [y/N] ";
    io.err.flush();
    std::string answer;
    return std::getline(io.in, answer) && is_yes_answer(answer);
}

}  // namespace

int rename_all_command(const RenameAllRequest& request, CliIo& io) {
    std::optional<std::string> old_name = name_operand(request.old_name, "the old name", io);
    if (!old_name) return kExitUsage;
    std::optional<std::string> new_name = name_operand(request.new_name, "the new name", io);
    if (!new_name) return kExitUsage;
    if (new_name->empty()) {
        io.err << "duduziv-cli: the new name is empty; nothing written\n";
        return kExitUsage;
    }

    std::vector<std::string> paths;
    try {
        if (probe_path(request.folder) != PathKind::Folder) {
            io.err << "duduziv-cli: " << printable(request.folder) << ": no such folder\n";
            return kExitNotDone;
        }
        paths = saves_in_folder(request.folder);
    } catch (const IoError& error) {
        io.err << "duduziv-cli: " << printable(request.folder) << ": " << error.display_text()
               << " (" << error_codes(error.code(), error.system_code()) << ")\n";
        return kExitNotDone;
    }

    // Every file is loaded first; the lines come out in the folder's order as each is done.
    const RenameOptions options{request.grow};
    Tally tally;
    std::vector<Entry> entries;
    std::vector<std::string> matched_paths;
    {
        Progress progress(io.err, io.err_is_tty, paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            progress.show(i + 1, printable(paths[i]));
            Entry entry{paths[i], std::make_unique<RenamingState>(), std::nullopt};
            LoadReport load = load_save(paths[i], *entry.state);
            if (load.found && stored_name(*entry.state) == *old_name) {
                matched_paths.push_back(paths[i]);
            } else {
                entry.skipped = skipped(paths[i], load, *entry.state);
                entry.state.reset();
                ++tally.skipped;
            }
            entries.push_back(std::move(entry));
        }
    }
    tally.matched = matched_paths.size();
    std::string written = *new_name;
    if (tally.matched > 0) {
        const auto first = std::find_if(entries.begin(), entries.end(),
                                        [](const Entry& e) { return e.state != nullptr; });
        written = name_to_write(*first->state, *new_name, options);
        if (written.size() < new_name->size() && !old_name->empty())
            io.err << "duduziv-cli: note: the new name is cut to " << old_name->size()
                   << (written.size() == 1 ? " byte" : " bytes")
                   << ", the stored name's length: " << quoted(written)
                   << "; pass --grow to keep it whole\n";
    }
    const bool yes = tally.matched > 0 && confirmed(request, matched_paths, *old_name, written, io);

    {
        Progress progress(io.err, io.err_is_tty, tally.matched);
        const AskSave answer = [yes](const SaveQuestion&) { return yes; };
        std::size_t done = 0;
        for (Entry& entry : entries) {
            if (entry.skipped) {
                print_line(request, *entry.skipped, progress, io);
                continue;
            }
            progress.show(++done, printable(entry.path));
            RenameReport report = save_loaded(entry.path, *entry.state, *new_name, options, answer);
            if (report.saved) ++tally.saved;
            entry.state.reset();  // done with: nothing of it is needed any more
            print_line(request, report, progress, io);
        }
    }
    print_summary(request, summary_text(request, *old_name, written, tally), tally, io);
    return tally.matched > 0 && tally.saved == tally.matched ? kExitDone : kExitNotDone;
}

}  // namespace duduziv::cli
