// The show command: a fresh load of each file, reported as text or JSON.
#include "app/cli/show_command.h"

#include <cstdio>

#include "actions/folder_saves.h"
#include "actions/load_one_save.h"
#include "app/cli/json.h"
#include "app/cli/list_command.h"
#include "app/cli/list_words.h"
#include "app/cli/load_report.h"
#include "app/cli/printable.h"
#include "app/cli/rename_file.h"
#include "runtime/cp1251.h"
#include "runtime/file_system.h"
#include "runtime/io_error.h"
#include "savefile/record_chain.h"
#include "texts/chain_words.h"
#include "texts/error_words.h"
#include "texts/refusal_words.h"

namespace duduziv::cli {

namespace {

using texts::fill;

std::string hex(std::int64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<long long>(value));
    return text;
}

// What show tells of a found name beyond the load: whether the save may write and where the
// file's records stand. Read from the file; an I/O error there becomes the file's outcome.
// A save that may write the name but that this user may not open to write (read-only, another
// user's, held by another program) is not writable either: the error of that open says why,
// found without opening the file to write.
struct SaveView {
    std::optional<std::string> refusal;  // the window's text, or ours where it has none
    std::string refusal_kind;            // its token
    std::string sentence;                // its sentence for the text line
    RecordChain chain;
};

SaveView view_of(const RenamingState& state, const texts::Words& words) {
    LoadedLook look = look_at_loaded(state);
    SaveView view;
    view.chain = std::move(look.chain);
    // The save itself would write nothing into an empty name; rename refuses it as this.
    if (look.empty_name) {
        view.refusal = empty_stored_name(texts::Words(texts::Language::English));
        view.sentence = empty_stored_name(words);
        view.refusal_kind = "empty_stored_name";
    } else if (look.refusal) {
        view.refusal = texts::refusal_message(*look.refusal);
        view.refusal_kind = texts::refusal_token(look.refusal->kind);
        view.sentence = texts::refusal_sentence(*look.refusal, words);
    } else if (look.not_writable) {
        const IoError error(look.not_writable);
        view.refusal = error.display_text();
        view.refusal_kind = "io_error";
        view.sentence = texts::io_error_sentence(error, words);
    }
    return view;
}

std::string json_line(const std::string& file, const LoadReport& report, const RenamingState& state,
                      const SaveView& view) {
    JsonObject line;
    line.file(file).string("outcome", report.outcome);
    line.string_or_null("message", report.message);
    add_error_codes(line, report.code, report.system_code);
    if (!report.found) return line.text();

    const std::string name = stored_name(state);
    const std::optional<std::string> record = record_name(state);
    line.string("name", cp1251_to_utf8(name))
        .string("name_bytes", hex_bytes(name))
        .integer("name_length", state.Name_Length)
        .integer("name_offset", state.Name_Offset)
        .integer_or_null("copy_offset", state.Record.Copy_Found
                                            ? std::optional<std::int64_t>(state.Copy_Offset)
                                            : std::nullopt)
        .boolean("writable", !view.refusal)
        .string_or_null("refusal", view.refusal)
        .string_or_null("refusal_kind",
                        view.refusal ? std::optional<std::string>(view.refusal_kind) : std::nullopt)
        .string_or_null("record_name",
                        record ? std::optional<std::string>(cp1251_to_utf8(*record)) : std::nullopt)
        .string_or_null("record_name_bytes",
                        record ? std::optional<std::string>(hex_bytes(*record)) : std::nullopt)
        .object_or_null("disagreeing_places", disagreeing_places(stored_name(state), record))
        .string("records", texts::describe_chain(view.chain))
        .integer_or_null(
            "record_copy_offset",
            view.chain.chains ? std::optional<std::int64_t>(view.chain.copy_offset) : std::nullopt);
    return line.text();
}

std::string text_line(const std::string& file, const LoadReport& report, const RenamingState& state,
                      const SaveView& view, const texts::Words& words) {
    if (!report.found) return printable(file) + ": " + printable(why_not(report));
    const char* pattern =
        state.Record.Copy_Found
            ? words.trn("{name}, {length} byte, name at {offset}, copy at {copy}",
                        "{name}, {length} bytes, name at {offset}, copy at {copy}",
                        state.Name_Length)
            : words.trn("{name}, {length} byte, name at {offset}, copy at none",
                        "{name}, {length} bytes, name at {offset}, copy at none",
                        state.Name_Length);
    std::string line = printable(file) + ": " +
                       fill(pattern, {{"name", quoted_name(stored_name(state))},
                                      {"length", state.Name_Length},
                                      {"offset", hex(state.Name_Offset)},
                                      {"copy", hex(state.Copy_Offset)}});
    // A save whose two places disagree (a write cut off between them, or another tool).
    const std::optional<std::string> record = record_name(state);
    if (record && *record != stored_name(state))
        line +=
            fill(words.tr("; the player's record holds {name}"), {{"name", quoted_name(*record)}});
    if (view.refusal)
        line += fill(words.tr("; not writable: {why}"), {{"why", printable(view.sentence)}});
    return line;
}

}  // namespace

int show_command(const std::vector<std::string>& named, bool json, CliIo& io) {
    const std::optional<std::vector<std::string>> operands = named_or_found(named, io);
    if (!operands) return kExitNotDone;
    bool all_found = true;
    // A file without a name to show is an error: its text line goes to standard error, while
    // every JSON object stays on standard output.
    const auto emit = [&](bool found, const std::string& line) {
        print_line(io, found || json, line);
    };
    const auto show_file = [&](const std::string& file) {
        RenamingState state;
        LoadReport report = load_save(file, state, io.words, Access::Read_Only);
        SaveView view;
        if (report.found) {
            try {
                view = view_of(state, io.words);
            } catch (const IoError& error) {
                report = io_error_report(error, io.words);
            }
        }
        all_found = all_found && report.found;
        emit(report.found, json ? json_line(file, report, state, view)
                                : text_line(file, report, state, view, io.words));
    };
    for (const std::string& operand : *operands) {
        std::optional<std::vector<std::string>> saves;
        std::optional<LoadReport> unreadable;  // a folder that could not be listed
        try {
            if (probe_path(operand) == PathKind::Folder) saves = saves_in_folder(operand);
        } catch (const IoError& error) {
            unreadable = io_error_report(error, io.words);
        }
        if (unreadable) {
            all_found = false;
            const RenamingState none;
            emit(false, json ? json_line(operand, *unreadable, none, {})
                             : text_line(operand, *unreadable, none, {}, io.words));
        } else if (!saves) {
            show_file(operand);
        } else if (saves->empty()) {
            all_found = false;
            emit(false, no_saves_line(operand, json, io.words));
        } else {
            for (const std::string& file : *saves) show_file(file);
        }
    }
    return all_found ? kExitDone : kExitNotDone;
}

}  // namespace duduziv::cli
