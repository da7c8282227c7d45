// The terminal's question: put, answered, and read as yes or no.
#include "app/cli/terminal_question.h"

#include <algorithm>
#include <iterator>

namespace duduziv::cli {

namespace {

std::string trimmed(std::string_view text) {
    const std::string_view blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    std::size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

bool ask_on_terminal(CliIo& io, bool yes, std::string_view no_terminal, std::string_view question,
                     const std::function<void(bool waiting)>& waiting) {
    if (yes) return true;
    if (!io.is_tty) {
        io.err << "duduziv-cli: " << no_terminal << '\n';
        io.err.flush();
        return false;
    }
    io.err << question;
    io.err.flush();
    if (waiting) waiting(true);
    std::string answer;
    const bool answered = static_cast<bool>(std::getline(io.in, answer));
    if (waiting) waiting(false);
    return answered && is_yes_answer(answer);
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

}  // namespace duduziv::cli
