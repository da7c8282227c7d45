// The rename-all command: load every save in the folder, list those of the character, ask
// once, rename each, one line per file and a summary, then the saves that may have been missed.
#include "app/cli/rename_all_command.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/cli/error_words.h"
#include "app/cli/folder_saves.h"
#include "app/cli/json.h"
#include "app/cli/load_report.h"
#include "app/cli/printable.h"
#include "app/cli/progress.h"
#include "app/cli/rename_command.h"
#include "app/cli/rename_file.h"
#include "runtime/file_system.h"
#include "runtime/io_error.h"

namespace duduziv::cli {

namespace {

// What a *.ess file of the folder is to the run.
enum class Kind {
    Match,       // a save of the character, loaded and waiting for its rename
    Other,       // a save of another name, or no save at all
    Unreadable,  // a save (or what may be one) whose name could not be read
};

struct Entry {
    std::string path;
    Kind kind = Kind::Other;
    std::unique_ptr<RenamingState> state;  // a match
    std::optional<RenameReport> passed;    // not a match: why
};

// What the run came to, for the summary.
struct Tally {
    std::size_t matched = 0;
    std::size_t saved = 0;
    std::size_t other = 0;  // files of other names, and files that are no saves
    std::vector<std::string> unreadable;
    std::vector<std::string> not_renamed;
    std::map<std::string, std::size_t>
        other_case;  // stored names equal to the old one but for case
};

// A Windows-1251 letter in lower case: Latin, Cyrillic and Ё.
char folded(char c) {
    const auto b = static_cast<unsigned char>(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDF)) return static_cast<char>(b + 0x20);
    if (b == 0xA8) return static_cast<char>(0xB8);
    return c;
}

bool equal_but_for_case(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return folded(x) == folded(y);
           });
}

// Whether the file is too short to begin with the tag of a save: a read that ran past its end
// there says nothing of whether it is a save. Unknown (it cannot be opened) counts as no.
bool shorter_than_tag(const std::string& path) {
    try {
        ByteFile file;
        file.bind(path);
        OpenedFile opened(file);
        const bool short_file = opened->size() < 4;
        opened->close();
        return short_file;
    } catch (const IoError&) {
        return false;
    }
}

// What a load that found no name makes of the file: a save that could not be read (a tag of
// a save, a file that vanished or one that could not be read at all, any of which may have
// been the character's), or no save.
Kind kind_of_failure(const std::string& path, const LoadReport& load) {
    if (load.outcome == "not_save_game") return Kind::Other;
    if (load.outcome == "io_error" && shorter_than_tag(path)) return Kind::Other;
    return Kind::Unreadable;
}

// The report of a file passed over: not the character's, or no name to be had from it.
RenameReport passed_over(const std::string& path, const LoadReport& load, Kind kind,
                         const RenamingState& state) {
    if (!load.found) {
        RenameReport report = load_failure(path, load);
        report.line =
            (kind == Kind::Unreadable ? "could not be read: " : "skipped: ") + report.line;
        report.line_is_error = kind == Kind::Unreadable;
        return report;
    }
    RenameReport report;
    report.file = path;
    report.outcome = "other_name";
    report.message = "the stored name is " + quoted_name(stored_name(state));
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
                         const std::string& new_name, const Tally& tally) {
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
            .integer("skipped", static_cast<std::int64_t>(tally.other + tally.unreadable.size()))
            .integer("unreadable", static_cast<std::int64_t>(tally.unreadable.size()));
        io.out << line.text() << '\n';
    } else {
        io.out << text << '\n';
    }
    io.out.flush();
}

// After the summary, on standard error: the saves that may hold the character still.
void print_missed(const std::string& old_name, const Tally& tally, CliIo& io) {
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
    const RenameOptions options{request.grow};
    Tally tally;
    std::vector<Entry> entries;
    std::vector<std::string> matched_paths;
    {
        Progress progress(io.err, io.err_is_tty, paths.size());
        for (std::size_t i = 0; i < paths.size(); ++i) {
            progress.show(i + 1, printable(paths[i]));
            Entry entry{paths[i], Kind::Match, std::make_unique<RenamingState>(), std::nullopt};
            LoadReport load = load_save(paths[i], *entry.state, Access::Read_Only);
            const std::string stored = load.found ? stored_name(*entry.state) : std::string();
            if (load.found && stored == *old_name) {
                matched_paths.push_back(paths[i]);
            } else {
                entry.kind = load.found ? Kind::Other : kind_of_failure(paths[i], load);
                entry.passed = passed_over(paths[i], load, entry.kind, *entry.state);
                entry.state.reset();
                if (entry.kind == Kind::Unreadable) {
                    tally.unreadable.push_back(paths[i]);
                } else {
                    ++tally.other;
                    if (load.found && equal_but_for_case(stored, *old_name))
                        ++tally.other_case[stored];
                }
            }
            entries.push_back(std::move(entry));
        }
    }
    tally.matched = matched_paths.size();
    const bool yes =
        tally.matched > 0 && confirmed(request, matched_paths, *old_name, *new_name, io);

    {
        Progress progress(io.err, io.err_is_tty, tally.matched);
        const AskSave answer = [yes](const SaveQuestion&) { return yes; };
        std::size_t done = 0;
        for (Entry& entry : entries) {
            if (entry.kind != Kind::Match) {
                // Files of other names and no saves are one count in the summary, unless asked.
                if (request.json || request.verbose || entry.kind == Kind::Unreadable)
                    print_line(request, *entry.passed, progress, io);
                continue;
            }
            progress.show(++done, printable(entry.path));
            RenameReport report = save_loaded(entry.path, *entry.state, *new_name, options, answer);
            if (report.saved) {
                ++tally.saved;
            } else {
                tally.not_renamed.push_back(entry.path);
            }
            entry.state.reset();  // done with: nothing of it is needed any more
            print_line(request, report, progress, io);
        }
    }
    print_summary(request, summary_text(request, *old_name, *new_name, tally), tally, io);
    print_missed(*old_name, tally, io);
    return tally.matched > 0 && tally.saved == tally.matched && tally.unreadable.empty()
               ? kExitDone
               : kExitNotDone;
}

}  // namespace duduziv::cli
