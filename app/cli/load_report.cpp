// Naming the outcome of a load and catching its I/O errors.
#include "app/cli/load_report.h"

#include "forms/texts.h"
#include "runtime/io_error.h"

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

LoadReport load_save(const std::string& path, RenamingState& state) {
    LoadReport report;
    try {
        LoadResult result = Locate_Name(path, state);
        report.found = result.outcome == LoadOutcome::Name_Found;
        report.outcome = outcome_name(result.outcome);
        // The window's box for the outcome, as the window shows it.
        if (result.outcome == LoadOutcome::Not_Save_Game) report.message = texts::kNotSaveGame;
        if (result.outcome == LoadOutcome::Name_Not_Found) report.message = texts::kNameNotFound;
    } catch (const IoError& error) {
        report = io_error_report(error);
    }
    return report;
}

LoadReport io_error_report(const IoError& error) {
    LoadReport report;
    report.outcome = "io_error";
    report.message = error.display_text();
    report.code = error.code();
    report.system_code = error.system_code();
    return report;
}

std::string why_not(const LoadReport& report) {
    if (!report.message) return "no such file";
    if (report.code)
        return *report.message + " (" + error_codes(*report.code, report.system_code) + ")";
    return *report.message;
}

std::string error_codes(int code, int system_code) {
    std::string text = "I/O error code " + std::to_string(code);
    if (system_code != 0) text += ", system code " + std::to_string(system_code);
    return text;
}

std::string stored_name(const RenamingState& state) {
    return std::string(state.Old_Name.view().substr(0, state.Name_Length));
}

}  // namespace duduziv::cli
