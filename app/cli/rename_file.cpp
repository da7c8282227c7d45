// Saving a new name into one loaded saved game and reporting what became of it.
#include "app/cli/rename_file.h"

#include "app/cli/json.h"
#include "app/cli/printable.h"
#include "runtime/cp1251.h"
#include "runtime/io_error.h"
#include "texts/error_words.h"
#include "texts/refusal_words.h"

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
std::string aside(const RenameReport& report, const texts::Words& words) {
    std::string text;
    if (report.other_names > 0)
        text += texts::fill(words.trn("; the save's other name (a hard link) keeps the old save",
                                      "; the save's {count} other names (hard links) keep the old "
                                      "save",
                                      report.other_names),
                            {{"count", report.other_names}});
    for (const std::string& leftover : report.leftovers)
        text += texts::fill(words.tr("; a new file left by an earlier run that was ended stands "
                                     "beside it: {file} (look at it, then remove it)"),
                            {{"file", printable(leftover)}});
    return text;
}

}  // namespace

std::string empty_stored_name(const texts::Words& words) {
    return words.tr(
        "the stored name is empty, so no name fits in its place; rename with --grow to rewrite "
        "the file with the new name");
}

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

RenameReport unchanged(const std::string& file, const RenamingState& state,
                       const texts::Words& words) {
    RenameReport report;
    report.file = file;
    report.outcome = "unchanged";
    report.saved = true;
    report.name_bytes = stored_name(state);
    report.line = texts::fill(words.tr("unchanged: the save holds {name} already; nothing written"),
                              {{"name", quoted_name(*report.name_bytes)}});
    return report;
}

RenameReport save_loaded(const std::string& file, RenamingState& state, const std::string& new_name,
                         const RenameOptions& options, const AskSave& ask,
                         std::optional<HeldSignals>& held, const texts::Words& words) {
    const std::string old_name = stored_name(state);
    return saved_report(
        file, old_name, new_name,
        rename_loaded_save(state, new_name, write_options(options.grow, options.new_time), ask,
                           &held),
        words);
}

RenameReport saved_report(const std::string& file, const std::string& old_name,
                          const std::string& new_name, const SaveAttempt& attempt,
                          const texts::Words& words) {
    RenameReport report;
    report.file = file;
    report.name_bytes = new_name;
    if (attempt.error) {
        const IoError& error = *attempt.error;
        report.outcome = "io_error";
        report.message = error.display_text();
        report.code = error.code();
        report.system_code = error.system_code();
        report.line = texts::io_error_sentence(error, words);
        report.line_is_error = true;
        report.names_file = true;
        report.leftovers = error.leftovers();
        report.line += aside(report, words);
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
            report.line = result.rewritten
                              ? texts::fill(words.tr("saved: {change} (the file rewritten; the "
                                                     "original kept as {backup})"),
                                            {{"change", change(old_name, new_name)},
                                             {"backup", report.backup ? printable(*report.backup)
                                                                      : words.tr("nothing")}})
                              : texts::fill(words.tr("saved: {change}"),
                                            {{"change", change(old_name, new_name)}});
            break;
        case WriteOutcome::Declined:
            report.line = words.tr("declined: nothing written");
            break;
        case WriteOutcome::Nothing_Pending:
            report.line = words.tr("nothing written: the new name is empty");
            break;
        case WriteOutcome::Refused:
            report.message = texts::refusal_message(*result.refusal);
            report.refusal = texts::refusal_token(result.refusal->kind);
            report.line =
                texts::fill(words.tr("refused: {why}"),
                            {{"why", printable(texts::refusal_sentence(*result.refusal, words))}});
            report.line_is_error = true;
            break;
    }
    report.line += aside(report, words);
    return report;
}

void note_disagreeing_places(RenameReport& report, const std::string& stored,
                             const std::optional<std::string>& record, const texts::Words& words) {
    report.line += places_disagree(stored, record, words);
    report.disagreeing_places = disagreeing_places(stored, record);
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
    line.object_or_null("disagreeing_places", report.disagreeing_places);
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
