// The backups dialog's sentences, in the saves window's Russian words.
#include "forms/saves_backups_words.h"

#include "forms/saves_model.h"
#include "forms/saves_words.h"
#include "runtime/cp1251.h"
#include "texts/error_words.h"
#include "texts/words.h"

namespace duduziv {

namespace {

std::string in_quotes(const std::string& utf8) {
    std::string text = "«";
    text += utf8;
    text += "»";
    return text;
}

// What the backup holds, as a save's row would say it: its character, or why it has none.
std::string holds(const ListedBackup& backup) {
    if (!backup.error && backup.facts.found()) return cp1251_to_utf8(backup.facts.player_name);
    ListedSave as_save;
    as_save.path = backup.path;
    as_save.facts = backup.facts;
    as_save.error = backup.error;
    return not_listed_reason(as_save);
}

// Why no trash took the file, in a player's words.
std::string why_left(const IoError& error) {
    if (error.code() == kNotSupported)
        return "корзина не приняла её: корзины нет или её папку не удалось создать; копия не "
               "удалена";
    return player_reason(error);
}

}  // namespace

std::string byte_count(std::int64_t bytes) {
    const std::string digits = std::to_string(bytes < 0 ? 0 : bytes);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ' ';
        text += digits[i];
    }
    constexpr std::array<const char*, 3> forms{"байт", "байта", "байт"};
    return text + " " + forms[texts::russian_plural_form(std::uint64_t(bytes < 0 ? 0 : bytes))];
}

std::array<std::string, 3> backup_lines(const ListedBackup& backup) {
    std::string facts;
    if (!backup.error && backup.facts.found())
        facts = "дней в игре: " + std::to_string(static_cast<long long>(backup.facts.days_passed)) +
                " · ";
    facts += local_date_time(backup.modified_ns) + " · " + byte_count(backup.size);
    return {holds(backup), facts, file_name_of(backup.path)};
}

std::string trash_question(const SaveBackups& chosen) {
    const std::size_t count = chosen.backups.size();
    std::string text = "Переместить в корзину ";
    text += count == 1 ? std::string("копию") : russian_count(count, {"копию", "копии", "копий"});
    text += " сохранения ";
    text += in_quotes(file_name_of(chosen.save));
    text += "?";
    // Built piece by piece: GCC 12 warns of an overlap, wrongly, in a chain of + on literals.
    for (const ListedBackup& backup : chosen.backups) {
        const std::array<std::string, 3> lines = backup_lines(backup);
        text += "\n";
        text += in_quotes(lines[2]);
        text += ": ";
        text += lines[0];
        text += ", ";
        text += lines[1];
    }
    text += "\nФайлы не удаляются: из корзины их можно вернуть на место.";
    return text;
}

std::string trash_summary(const TrashResult& result) {
    const std::string save = in_quotes(file_name_of(result.chosen.save));
    switch (result.end) {
        case TrashEnd::Declined:
            return {};
        case TrashEnd::No_Backups:
            return "У сохранения " + save + " больше нет копий: ничего не перемещено.";
        case TrashEnd::Not_A_Backup:
            return in_quotes(file_name_of(result.not_backup)) + " больше не копия сохранения " +
                   save + ": ничего не перемещено.";
        case TrashEnd::Trashed:
            break;
    }
    std::string text = "Перемещено в корзину копий: " + std::to_string(result.trashed.size()) +
                       " из " + std::to_string(result.chosen.backups.size()) + ".";
    for (const auto& [path, error] : result.left) {
        text += "\n";
        text += in_quotes(file_name_of(path));
        text += " осталась на месте: ";
        text += why_left(error);
        text += ".";
    }
    return text;
}

std::string trash_details(const TrashResult& result) {
    std::string text;
    for (const auto& [path, error] : result.left) {
        if (!text.empty()) text += '\n';
        text += file_name_of(path) + ": " + texts::io_error_sentence(error, russian_words());
    }
    return text;
}

}  // namespace duduziv
