// Naming the outcome of a load and catching its I/O errors.
#include "app/cli/load_report.h"

#include "actions/load_one_save.h"
#include "app/cli/list_words.h"
#include "app/cli/printable.h"
#include "runtime/cp1251.h"
#include "runtime/io_error.h"
#include "texts/error_words.h"
#include "texts/load_words.h"
#include "texts/window_texts.h"

namespace duduziv::cli {

namespace {

const char* outcome_name(LoadOutcome outcome) {
    switch (outcome) {
        case LoadOutcome::Name_Found:
            return "name_found";
        case LoadOutcome::Not_Save_Game:
            return "not_save_game";
        case LoadOutcome::Name_Not_Found:
            return "name_not_found";
        case LoadOutcome::No_File:
            return "no_file";
    }
    return "no_file";
}

}  // namespace

LoadReport load_save(const std::string& path, RenamingState& state, const texts::Words& words,
                     Access access) {
    const LoadAttempt attempt = load_one_save(path, state, access);
    if (attempt.changed_while_read) return changed_while_read_report(words);
    if (attempt.error) return io_error_report(*attempt.error, words);
    LoadReport report = load_report(*attempt.outcome, words);
    tell_other_game(report, attempt.other_game, words);
    return report;
}

LoadReport load_report(LoadOutcome outcome, const texts::Words& words) {
    LoadReport report;
    report.found = outcome == LoadOutcome::Name_Found;
    report.outcome = outcome_name(outcome);
    // The window's box for the outcome, as the window shows it.
    if (outcome == LoadOutcome::Not_Save_Game) report.message = texts::kNotSaveGame;
    if (outcome == LoadOutcome::Name_Not_Found) report.message = texts::kNameNotFound;
    report.sentence = texts::load_sentence(outcome, words);
    return report;
}

void tell_other_game(LoadReport& report, const std::string& tag, const texts::Words& words) {
    if (report.outcome != "not_save_game" || tag.empty()) return;
    report.outcome = "other_game";
    report.message = kOtherGame;
    report.sentence = other_game_sentence(tag, words);
}

LoadReport io_error_report(const IoError& error, const texts::Words& words) {
    LoadReport report;
    report.outcome = "io_error";
    report.message = error.display_text();
    report.code = error.code();
    report.system_code = error.system_code();
    report.sentence = texts::io_error_sentence(error, words);
    return report;
}

LoadReport changed_while_read_report(const texts::Words& words) {
    LoadReport report;
    report.outcome = "changed_while_read";
    // The window has no box for it: the JSON's message is the sentence, in English.
    report.message = texts::changed_while_read_sentence(texts::Words(texts::Language::English));
    report.sentence = texts::changed_while_read_sentence(words);
    return report;
}

std::string why_not(const LoadReport& report) {
    return report.sentence;
}

std::string stored_name(const RenamingState& state) {
    return std::string(state.Old_Name.view().substr(0, state.Name_Length));
}

std::optional<std::string> record_name(const RenamingState& state) {
    const std::optional<NameString>& fnam = state.Record.Fnam_Name;
    return fnam ? std::optional<std::string>(fnam->up_to_zero()) : std::nullopt;
}

std::string places_disagree(const std::string& stored, const std::optional<std::string>& record,
                            const texts::Words& words) {
    if (!record || *record == stored) return {};
    return texts::fill(
        words.tr("; its two places disagreed: the header held {header}, the player's record "
                 "{record}"),
        {{"header", quoted_name(stored)}, {"record", quoted_name(*record)}});
}

std::optional<JsonObject> disagreeing_places(const std::string& stored,
                                             const std::optional<std::string>& record) {
    if (!record || *record == stored) return std::nullopt;
    JsonObject places;
    places.string("header", cp1251_to_utf8(stored))
        .string("header_bytes", hex_bytes(stored))
        .string("player_record", cp1251_to_utf8(*record))
        .string("player_record_bytes", hex_bytes(*record));
    return places;
}

}  // namespace duduziv::cli
