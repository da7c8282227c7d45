// The rename command: convert and cut the new name, load, ask, save, report.
#include "app/cli/rename_command.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "app/cli/json.h"
#include "app/cli/load_report.h"
#include "runtime/cp1251.h"
#include "runtime/io_error.h"
#include "savefile/write_new_name.h"

namespace duduziv::cli {

namespace {

// What became of one rename, for the report.
struct RenameReport {
    std::string outcome;
    bool saved = false;
    std::optional<std::string> name_bytes;  // the cut name (Windows-1251), once it is known
    std::optional<std::string> message;
    std::optional<int> code;
    std::string line;  // the text report
    bool line_is_error = false;
};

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

std::string trimmed(std::string_view text) {
    const std::string_view blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

// Puts the save's question to the terminal, or says why it cannot be put.
AskSave make_ask(const RenameRequest& request, CliIo& io) {
    return [&request, &io](const SaveQuestion& question) {
        if (request.yes) return true;
        if (!io.is_tty) {
            io.err << "duduziv-cli: not saved: standard input is no terminal, so the question \""
                   << question.text << "\" cannot be asked; pass --yes to save without asking\n";
            io.err.flush();
            return false;
        }
        io.err << question.text << " [y/N] ";
        io.err.flush();
        std::string answer;
        if (!std::getline(io.in, answer)) return false;
        return is_yes_answer(answer);
    };
}

RenameReport save(const RenameRequest& request, RenamingState& state, const std::string& cut,
                  CliIo& io) {
    RenameReport report;
    report.name_bytes = cut;
    state.New_Name.assign(cut);
    try {
        WriteResult result = Write_New_Name(state, make_ask(request, io));
        report.outcome = write_outcome_name(result.outcome);
        report.saved = result.outcome == WriteOutcome::Saved;
        switch (result.outcome) {
            case WriteOutcome::Saved:
                report.line =
                    "saved: " + cp1251_to_utf8(stored_name(state)) + " -> " + cp1251_to_utf8(cut);
                break;
            case WriteOutcome::Declined:
                report.line = "declined: nothing written";
                break;
            case WriteOutcome::Nothing_Pending:
                report.line = "nothing written: the new name is empty once cut to " +
                              std::to_string(state.Name_Length) + " bytes";
                break;
            case WriteOutcome::Refused:
                report.message = result.message;
                report.line = "refused: " + result.message;
                report.line_is_error = true;
                break;
        }
    } catch (const IoError& error) {
        report.outcome = "io_error";
        report.message = error.display_text();
        report.code = error.code();
        report.line = request.file + ": " + error.display_text() + " (I/O error code " +
                      std::to_string(error.code()) + ")";
        report.line_is_error = true;
    }
    return report;
}

void print(const RenameRequest& request, const RenameReport& report, CliIo& io) {
    if (request.json) {
        JsonObject line;
        line.string("file", request.file).string("outcome", report.outcome);
        line.string_or_null("name", report.name_bytes ? std::optional<std::string>(
                                                            cp1251_to_utf8(*report.name_bytes))
                                                      : std::nullopt);
        line.string_or_null("name_bytes", report.name_bytes ? std::optional<std::string>(
                                                                  hex_bytes(*report.name_bytes))
                                                            : std::nullopt);
        line.string_or_null("message", report.message);
        if (report.code) line.integer("code", *report.code);
        io.out << line.text() << '\n';
    } else {
        (report.line_is_error ? io.err : io.out) << report.line << '\n';
    }
    io.out.flush();
    io.err.flush();
}

}  // namespace

bool is_yes_answer(std::string answer) {
    answer = trimmed(answer);
    std::transform(answer.begin(), answer.end(), answer.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    // "д" and "да" in upper, lower and mixed case, as UTF-8.
    static const char* const kYes[] = {"y", "yes", "д", "Д", "да", "Да", "дА", "ДА"};
    return std::find(std::begin(kYes), std::end(kYes), answer) != std::end(kYes);
}

int rename_command(const RenameRequest& request, CliIo& io) {
    std::optional<std::string> bytes = utf8_to_cp1251(request.new_name);
    if (!bytes) {
        io.err << "duduziv-cli: the new name \"" << request.new_name
               << "\" holds a character that Windows-1251 cannot write; nothing written\n";
        return kExitUsage;
    }

    RenamingState state;
    LoadReport load = load_save(request.file, state);
    if (!load.found) {
        RenameReport report;
        report.outcome = load.outcome;
        report.message = load.message;
        report.code = load.code;
        report.line = request.file + ": " + why_not(load);
        report.line_is_error = true;
        print(request, report, io);
        return kExitNotDone;
    }

    const std::string cut = bytes->substr(0, state.Name_Length);
    if (cut.size() < bytes->size())
        io.err << "duduziv-cli: note: the new name is cut to " << int(state.Name_Length)
               << " bytes, the stored name's length: \"" << cp1251_to_utf8(cut) << "\"\n";

    RenameReport report = save(request, state, cut, io);
    print(request, report, io);
    return report.saved ? kExitDone : kExitNotDone;
}

}  // namespace duduziv::cli
