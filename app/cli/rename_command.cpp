// The rename command: check the new name, load, show the change, ask, save, report.
#include "app/cli/rename_command.h"
#include "app/cli/terminal_question.h"

#include <algorithm>
#include <string_view>

#include "app/cli/game_stop.h"
#include "app/cli/load_report.h"
#include "app/cli/printable.h"
#include "app/cli/rename_file.h"
#include "runtime/cp1251.h"
#include "runtime/file_system.h"
#include "runtime/io_error.h"

namespace duduziv::cli {

namespace {

void print(const RenameRequest& request, const RenameReport& report, CliIo& io) {
    print_report(report, request.json, text_report(report), io);
}

// Whether a name (Windows-1251) holds nothing but spaces, tabs, line ends and no-break spaces.
bool is_blank(std::string_view cp1251) {
    return cp1251.find_first_not_of(" \t\r\n\xA0") == std::string_view::npos;
}

}  // namespace

std::optional<std::string> name_operand(const std::string& utf8, NameRole role, CliIo& io) {
    const texts::Words& words = io.words;
    std::optional<std::string> bytes = utf8_to_cp1251(utf8);
    if (!bytes) {
        usage_error(io, texts::fill(role == NameRole::New
                                        ? words.tr("the new name {name} holds a character that "
                                                   "Windows-1251 cannot write; nothing written")
                                        : words.tr("the old name {name} holds a character that "
                                                   "Windows-1251 cannot write; nothing written"),
                                    {{"name", quoted(utf8)}}));
    } else if (bytes->size() > kLongestName) {
        usage_error(
            io,
            texts::fill(
                role == NameRole::New ? words.trn("the new name {name} is {bytes} byte long in "
                                                  "Windows-1251; a name holds at most {most}; "
                                                  "nothing written",
                                                  "the new name {name} is {bytes} bytes long in "
                                                  "Windows-1251; a name holds at most {most}; "
                                                  "nothing written",
                                                  bytes->size())
                                      : words.trn("the old name {name} is {bytes} byte long in "
                                                  "Windows-1251; a name holds at most {most}; "
                                                  "nothing written",
                                                  "the old name {name} is {bytes} bytes long in "
                                                  "Windows-1251; a name holds at most {most}; "
                                                  "nothing written",
                                                  bytes->size()),
                {{"name", quoted(utf8)}, {"bytes", bytes->size()}, {"most", kLongestName}}));
        bytes.reset();
    }
    return bytes;
}

std::optional<std::string> new_name_operand(const std::string& utf8, CliIo& io) {
    std::optional<std::string> bytes = name_operand(utf8, NameRole::New, io);
    if (bytes && is_blank(*bytes)) {
        usage_error(io, bytes->empty()
                            ? std::string(io.words.tr("the new name is empty; nothing written"))
                            : texts::fill(io.words.tr("the new name {name} holds only spaces; "
                                                      "nothing written"),
                                          {{"name", quoted(utf8)}}));
        bytes.reset();
    }
    return bytes;
}

std::string too_long(const std::string& new_name, const std::string& stored, NameRole role,
                     const texts::Words& words) {
    if (stored.empty()) return empty_stored_name(words);
    const char* pattern =
        role == NameRole::Old
            ? words.trn(
                  "the new name {name} is {bytes} bytes long, longer than the old name "
                  "{stored} ({length} byte); --grow keeps it whole, rewriting the file; "
                  "nothing written",
                  "the new name {name} is {bytes} bytes long, longer than the old name "
                  "{stored} ({length} bytes); --grow keeps it whole, rewriting the file; "
                  "nothing written",
                  stored.size())
            : words.trn(
                  "the new name {name} is {bytes} bytes long, longer than the stored name "
                  "{stored} ({length} byte); --grow keeps it whole, rewriting the file; "
                  "nothing written",
                  "the new name {name} is {bytes} bytes long, longer than the stored name "
                  "{stored} ({length} bytes); --grow keeps it whole, rewriting the file; "
                  "nothing written",
                  stored.size());
    return texts::fill(pattern, {{"name", quoted_name(new_name)},
                                 {"bytes", new_name.size()},
                                 {"stored", quoted_name(stored)},
                                 {"length", stored.size()}});
}

AskSave terminal_question(bool yes, CliIo& io, const std::string& change_line) {
    return [yes, &io, change_line](const SaveQuestion&) {
        return ask_on_terminal(
            io, yes,
            io.words.tr("not saved: standard input is no terminal, so the question "
                        "cannot be asked; pass --yes to save without asking"),
            change_line + "\n" + io.words.tr("Save the new name in this same file? [y/N] "));
    };
}

int rename_command(const RenameRequest& request, CliIo& io) {
    std::optional<std::string> bytes = new_name_operand(request.new_name, io);
    if (!bytes) return kExitUsage;
    if (is_folder(request.file))
        return usage_error(io, texts::fill(io.words.tr("{folder} is a folder: to rename every "
                                                       "save in it, use rename-all"),
                                           {{"folder", printable(request.file)}}));

    RenamingState state;
    // Read only: a call that is refused (a name too long, say) never opens the file to write;
    // the save opens it again to write.
    LoadReport load = load_save(request.file, state, io.words, Access::Read_Only);
    if (!load.found) {
        print(request, load_failure(request.file, load), io);
        return kExitNotDone;
    }

    const std::string stored = stored_name(state);
    const std::optional<std::string> record = record_name(state);
    // Unchanged only where both places hold the new name: a save whose second write was cut
    // off holds it in the header alone, and is finished here.
    if (*bytes == stored && (!record || *record == stored)) {
        print(request, unchanged(request.file, state, io.words), io);
        return kExitDone;
    }
    if (bytes->size() > stored.size() && !request.grow)
        return usage_error(io, too_long(*bytes, stored, NameRole::Stored, io.words));

    // A game that runs would write the old name into its next save: stopped before the
    // question, so that nothing is asked that cannot be done.
    if (const auto stop = game_stop_for_file(request.file, request.even_if_running)) {
        print_game_stop(request.file, *stop, request.json, io);
        return kExitNotDone;
    }
    const std::string change_line = printable(request.file) + ": " + change(stored, *bytes);
    std::optional<HeldSignals> held;
    RenameReport report =
        save_loaded(request.file, state, *bytes, RenameOptions{request.grow, request.new_time},
                    terminal_question(request.yes, io, change_line), held, io.words);
    note_disagreeing_places(report, stored, record, io.words);
    print(request, report, io);
    // A signal that came meanwhile ends the program now, its outcome told.
    held.reset();
    return report.saved ? kExitDone : kExitNotDone;
}

}  // namespace duduziv::cli
