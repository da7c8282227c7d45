// Saving a new name into one loaded saved game and reporting what became of it.
#include "app/cli/rename_file.h"

#include "app/cli/error_words.h"
#include "app/cli/json.h"
#include "app/cli/printable.h"
#include "app/cli/refusal_words.h"
#include "runtime/cp1251.h"
#include "runtime/io_error.h"

namespace duduziv::cli {

namespace {

const char* write_outcome_name(WriteOutcome outcome) {
    switch (outcome) {
        case WriteOutcome::Saved:
            return "saved";
        case WriteOutcome::Declined:
            return "declined";
        case WriteOutcome::Nothing_Pending:
            return "nothing_pending";
        case WriteOutcome::Refused:
            return "refused";
    }
    return "declined";
}

// What the report adds about the save's other names and an earlier run's leftovers.
std::string aside(const RenameReport& report) {
    std::string text;
    if (report.other_names > 0)
        text += "; the save's " +
                (report.other_names == 1
                     ? std::string("other name (a hard link) keeps")
                     : std::to_string(report.other_names) + " other names (hard links) keep") +
                " the old save";
    for (const std::string& leftover : report.leftovers)
        text += "; a new file left by an earlier run that was ended stands beside it: " +
                printable(leftover) + " (look at it, then remove it)";
    return text;
}

}  // namespace

std::string change(const std::string& old_name, const std::string& new_name) {
    return quoted_name(old_name) + " -> " + quoted_name(new_name);
}

RenameReport load_failure(const std::string& file, const LoadReport& load) {
    RenameReport report;
    report.file = file;
    report.outcome = load.outcome;
    report.message = load.message;
    report.code = load.code;
    report.system_code = load.system_code;
    report.line = printable(why_not(load));
    report.line_is_error = true;
    report.names_file = true;
    return report;
}

RenameReport unchanged(const std::string& file, const RenamingState& state) {
    RenameReport report;
    report.file = file;
    report.outcome = "unchanged";
    report.saved = true;
    report.name_bytes = stored_name(state);
    report.line = "unchanged: the save holds " + quoted_name(*report.name_bytes) +
                  " already; nothing written";
    return report;
}

RenameReport save_loaded(const std::string& file, RenamingState& state, const std::string& new_name,
                         const RenameOptions& options, const AskSave& ask,
                         std::optional<HeldSignals>& held) {
    const std::string old_name = stored_name(state);
    return saved_report(file, old_name, new_name,
                        save_new_name(state, new_name, WriteOptions{options.grow}, ask, &held));
}

RenameReport saved_report(const std::string& file, const std::string& old_name,
                          const std::string& new_name, const SaveAttempt& attempt) {
    RenameReport report;
    report.file = file;
    report.name_bytes = new_name;
    if (attempt.error) {
        const IoError& error = *attempt.error;
        report.outcome = "io_error";
        report.message = error.display_text();
        report.code = error.code();
        report.system_code = error.system_code();
        report.line = io_error_sentence(error);
        report.line_is_error = true;
        report.names_file = true;
        return report;
    }
    const WriteResult& result = *attempt.result;
    report.outcome = write_outcome_name(result.outcome);
    report.saved = result.outcome == WriteOutcome::Saved;
    report.rewritten = result.rewritten;
    if (!result.backup.empty()) report.backup = result.backup;
    report.leftovers = result.leftovers;
    report.other_names = result.other_names;
    switch (result.outcome) {
        case WriteOutcome::Saved:
            report.line = "saved: " + change(old_name, new_name);
            if (result.rewritten)
                report.line += " (the file rewritten; the original kept as " +
                               (report.backup ? printable(*report.backup) : "nothing") + ")";
            break;
        case WriteOutcome::Declined:
            report.line = "declined: nothing written";
            break;
        case WriteOutcome::Nothing_Pending:
            report.line = "nothing written: the new name is empty";
            break;
        case WriteOutcome::Refused:
            report.message = refusal_message(*result.refusal);
            report.refusal = refusal_token(result.refusal->kind);
            report.line = "refused: " + printable(refusal_sentence(*result.refusal));
            report.line_is_error = true;
            break;
    }
    report.line += aside(report);
    return report;
}

std::string json_report(const RenameReport& report) {
    JsonObject line;
    line.file(report.file).string("outcome", report.outcome);
    if (report.name_bytes) {
        line.string("name", cp1251_to_utf8(*report.name_bytes))
            .string("name_bytes", hex_bytes(*report.name_bytes));
    } else {
        line.null("name").null("name_bytes");
    }
    line.string_or_null("message", report.message).string_or_null("refusal", report.refusal);
    add_error_codes(line, report.code, report.system_code);
    line.boolean("rewritten", report.rewritten).path_or_null("backup", report.backup);
    line.integer("other_names", report.other_names).paths("leftovers", report.leftovers);
    return line.text();
}

std::string text_report(const RenameReport& report) {
    return report.names_file ? text_report_with_file(report) : report.line;
}

std::string text_report_with_file(const RenameReport& report) {
    return printable(report.file) + ": " + report.line;
}

void print_report(const RenameReport& report, bool json, const std::string& text, CliIo& io) {
    if (json) {
        io.out << json_report(report) << '\n';
    } else {
        (report.line_is_error ? io.err : io.out) << text << '\n';
    }
    io.out.flush();
    io.err.flush();
}

}  // namespace duduziv::cli
