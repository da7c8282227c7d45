// The rename command: convert the new name, load, ask, save, report.
#include "app/cli/rename_command.h"

#include <algorithm>
#include <string_view>

#include "app/cli/load_report.h"
#include "app/cli/printable.h"
#include "app/cli/rename_file.h"
#include "forms/texts.h"
#include "runtime/cp1251.h"

namespace duduziv::cli {

namespace {

std::string trimmed(std::string_view text) {
    const std::string_view blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

void print(const RenameRequest& request, const RenameReport& report, CliIo& io) {
    if (request.json) {
        io.out << json_report(report) << '\n';
    } else {
        (report.line_is_error ? io.err : io.out) << text_report(report) << '\n';
    }
    io.out.flush();
    io.err.flush();
}

}  // namespace

std::optional<std::string> name_operand(const std::string& utf8, const char* what, CliIo& io) {
    std::optional<std::string> bytes = utf8_to_cp1251(utf8);
    if (!bytes) {
        io.err << "duduziv-cli: " << what << " \"" << printable(utf8)
               << "\" holds a character that Windows-1251 cannot write; nothing written\n";
    } else if (bytes->size() > kLongestName) {
        io.err << "duduziv-cli: " << what << " \"" << printable(utf8) << "\" is " << bytes->size()
               << " bytes long in Windows-1251; a name holds at most " << kLongestName
               << "; nothing written\n";
        bytes.reset();
    }
    io.err.flush();
    return bytes;
}

AskSave terminal_question(bool yes, CliIo& io) {
    return [yes, &io](const SaveQuestion&) {
        if (yes) return true;
        if (!io.is_tty) {
            io.err << "duduziv-cli: not saved: standard input is no terminal, so the question \""
                   << texts::kSaveQuestion
                   << "\" cannot be asked; pass --yes to save without asking\n";
            io.err.flush();
            return false;
        }
        io.err << texts::kSaveQuestion << " [y/N] ";
        io.err.flush();
        std::string answer;
        if (!std::getline(io.in, answer)) return false;
        return is_yes_answer(answer);
    };
}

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
    std::optional<std::string> bytes = name_operand(request.new_name, "the new name", io);
    if (!bytes) return kExitUsage;

    RenamingState state;
    LoadReport load = load_save(request.file, state);
    if (!load.found) {
        print(request, load_failure(request.file, load), io);
        return kExitNotDone;
    }

    const RenameOptions options{request.grow};
    const std::string written = name_to_write(state, *bytes, options);
    if (written.size() < bytes->size() && state.Name_Length > 0)
        io.err << "duduziv-cli: note: the new name is cut to " << int(state.Name_Length)
               << (state.Name_Length == 1 ? " byte" : " bytes") << ", the stored name's length: \""
               << printable(cp1251_to_utf8(written)) << "\"; pass --grow to keep it whole\n";

    RenameReport report =
        save_loaded(request.file, state, *bytes, options, terminal_question(request.yes, io));
    print(request, report, io);
    return report.saved ? kExitDone : kExitNotDone;
}

}  // namespace duduziv::cli
