// The saves window's sentences, built on the command line's Russian ones.
#include "forms/saves_words.h"

#include <cerrno>

#include "runtime/cp1251.h"
#include "texts/error_words.h"
#include "texts/load_words.h"
#include "texts/refusal_words.h"
#include "texts/restore_words.h"

namespace duduziv {

namespace {

using texts::fill;

// Built piece by piece: GCC 12 warns of an overlap, wrongly, in a chain of + on literals.
std::string quoted(const std::string& cp1251) {
    std::string text = "«";
    text += cp1251_to_utf8(cp1251);
    text += "»";
    return text;
}

}  // namespace

const texts::Words& russian_words() {
    static const texts::Words words(texts::Language::Russian);
    return words;
}

std::string file_name_of(const std::string& path) {
    return name_in_folder(path);
}

std::string problems_line(const SavesModel& model) {
    std::string line;
    if (!model.FolderErrors().empty()) {
        line = "Не удалось прочитать папок: ";
        line += std::to_string(model.FolderErrors().size());
        line += "; ";
    }
    if (!model.Unreadable().empty()) {
        line += line.empty() ? "Не удалось прочитать: " : "не удалось прочитать: ";
        line += russian_count(model.Unreadable().size(), {"файл", "файла", "файлов"});
    }
    if (!model.OtherGame().empty()) {
        line += line.empty() ? "Сохранений другой игры: " : "; сохранений другой игры: ";
        line += std::to_string(model.OtherGame().size());
    }
    if (line.ends_with("; ")) line.resize(line.size() - 2);
    return line;
}

std::string problems_text(const SavesModel& model) {
    std::string text;
    for (const auto& [folder, error] : model.FolderErrors()) {
        if (!text.empty()) text += '\n';
        text += model.Folders()[folder].path;
        text += ": папку не удалось прочитать: ";
        text += player_reason(error);
    }
    for (const auto* list : {&model.Unreadable(), &model.OtherGame()}) {
        for (std::size_t index : *list) {
            const ListedSave& save = model.Save(index);
            if (!text.empty()) text += '\n';
            // Of every folder at once, a name alone may stand in several.
            text += model.All() ? save.path : file_name_of(save.path);
            text += ": ";
            text += not_listed_reason(save);
        }
    }
    return text;
}

std::string game_running_text(const GameCheck& check, const std::string& anyway) {
    if (check.state == GameState::Running) {
        std::string text =
            "Игра запущена: " + check.program + " (процесс " + std::to_string(check.pid) + ").";
        text += "\nЗапущенная игра хранит старое имя и запишет его в следующее сохранение.";
        text += "\nЗакройте игру и нажмите «Повторить».";
        return text;
    }
    std::string text = "Не удалось узнать, запущена ли игра: список процессов системы не читается.";
    text += "\nЗакройте игру, если она запущена, и нажмите «" + anyway + "».";
    return text;
}

namespace {

// "в 3 папках"
std::string in_folders(std::size_t folders) {
    std::string text = "в ";
    text += russian_count(folders, {"папке", "папках", "папках"});
    return text;
}

std::string question_text(const std::string& old_name, const std::string& new_name,
                          const std::string& saves_line) {
    std::string text = "Переименовать персонажа " + quoted(old_name) + " в " + quoted(new_name) +
                       "?\n" + saves_line;
    if (new_name.size() > old_name.size())
        text +=
            "\nИмя длиннее прежнего: файлы будут записаны заново, прежние останутся рядом "
            "с окончанием .bak.";
    text += "\nИгра не должна быть запущена: закройте её, прежде чем ответить «Да».";
    return text;
}

}  // namespace

std::string rename_question(const std::string& old_name, const std::string& new_name,
                            std::size_t saves) {
    std::string line = "Будет изменено сохранений: ";
    line += std::to_string(saves);
    line += ".";
    return question_text(old_name, new_name, line);
}

std::string rename_question(const std::string& old_name, const std::string& new_name,
                            const SavesModel& model, const std::vector<std::size_t>& saves) {
    const auto counts = folder_counts(model, saves);
    std::string line = "Будет изменено сохранений: ";
    line += std::to_string(saves.size());
    if (counts.size() > 1) {
        line += ' ';
        line += in_folders(counts.size());
        line += ':';
        for (const auto& [folder, count] : counts) {
            line += '\n';
            line += model.Folders()[folder].path;
            line += ": ";
            line += std::to_string(count);
        }
    } else {
        line += ".";
    }
    std::string damaged;
    for (std::size_t index : saves) {
        const ListedSave& save = model.Save(index);
        if (!save.damaged_name) continue;
        damaged += "\n";
        damaged += counts.size() > 1 ? save.path : file_name_of(save.path);
        damaged += ": ";
        damaged += save.error ? player_reason(*save.error) : not_listed_reason(save);
    }
    if (!damaged.empty())
        line += "\nНе читаются целиком, и переименовать их может не получиться:" + damaged;
    return question_text(old_name, new_name, line);
}

std::string restore_question(const std::string& save, const std::string& save_name,
                             const std::string& backup, const std::string& backup_name) {
    std::string text = "Вернуть сохранение «";
    text += file_name_of(save);
    text += "» из копии «";
    text += file_name_of(backup);
    text += "»?\nСейчас в сохранении персонаж ";
    text += quoted(save_name);
    text += ", в копии — ";
    text += quoted(backup_name);
    text += ".\nТекущий файл останется рядом как копия: возврат можно отменить тем же путём.";
    text += "\nИгра не должна быть запущена: закройте её, прежде чем ответить «Да».";
    return text;
}

std::string restore_summary(const RestoreResult& result) {
    const texts::Words& words = russian_words();
    const std::string& save = result.save.path;
    const std::string& backup = result.backup.path;
    switch (result.end) {
        case RestoreEnd::Declined:
            return {};
        case RestoreEnd::No_Backup:
            return fill(words.tr(texts::kNoBackup),
                        {{"file", file_name_of(save)}, {"name", file_name_of(save)}});
        case RestoreEnd::Backup_Unreadable:
            return file_name_of(backup) + ": " + player_reason(*result.error);
        case RestoreEnd::Save_Unreadable:
        case RestoreEnd::Failed:
            return file_name_of(save) + ": " + player_reason(*result.error);
        case RestoreEnd::Backup_No_Save:
            return fill(words.tr(texts::kBackupNoSave),
                        {{"file", "«" + file_name_of(backup) + "»"},
                         {"why", not_listed_reason(result.backup)}});
        case RestoreEnd::Backup_Is_Save:
            return fill(words.tr(texts::kBackupIsSave),
                        {{"backup", "«" + file_name_of(backup) + "»"},
                         {"file", "«" + file_name_of(save) + "»"}});
        case RestoreEnd::Refused:
            return file_name_of(save) + ": " + texts::refusal_sentence(*result.refusal, words);
        case RestoreEnd::Restored:
            break;
    }
    std::string text = file_name_of(save);
    text += ": возвращено из копии «";
    text += file_name_of(backup);
    text += "»";
    if (!result.kept.empty()) {
        text += "; прежний файл сохранён как «";
        text += file_name_of(result.kept);
        text += "»";
    }
    text += ".";
    return text;
}

std::string player_reason(const IoError& error) {
    if (error.not_regular_file())
        return "это не файл сохранения, а папка, канал или устройство; он не изменён";
    switch (error.code()) {
        case kFileNotFound:
        case kPathNotFound:
            return "нет на месте: его переместили или удалили; обновите список (F5)";
        case kAccessDenied:
#if !defined(_WIN32)
            if (error.system_code() == EROFS)
                return "диск только для чтения; скопируйте сохранения туда, где их можно менять";
#endif
            return "нет доступа к файлу: он защищён от записи или принадлежит другому "
                   "пользователю; снимите защиту и повторите";
        case kSharingViolation:
        case kLockViolation:
            return "файл занят другой программой, может быть, игрой; закройте её и повторите";
        case kDiskFull:
        case kShortWrite:
            return "на диске не хватило места; освободите место и повторите";
        case kShortRead:
            return "файл обрезан или повреждён";
        case kFileTooLarge:
            return "файл слишком велик для сохранения игры";
        case kTooManyOpenFiles:
            return "открыто слишком много файлов; закройте лишние программы и повторите";
        default:
            return "система не дала прочитать или записать файл; повторите позже";
    }
}

namespace {

// The I/O error that stopped the file, if one did.
const IoError* error_of(const BatchFile& file) {
    if (file.save) return file.save->error ? &*file.save->error : nullptr;
    if (file.kind == BatchKind::Match || file.changed_while_read) return nullptr;
    return file.load_error ? &*file.load_error : nullptr;
}

}  // namespace

std::string restore_details(const RestoreResult& result) {
    if (!result.error) return {};
    const std::string& file =
        result.end == RestoreEnd::Backup_Unreadable ? result.backup.path : result.save.path;
    return file_name_of(file) + ": " + texts::io_error_sentence(*result.error, russian_words());
}

std::string not_renamed_reason(const BatchFile& file, const std::string& old_name) {
    const texts::Words& words = russian_words();
    if (file.save) {
        if (file.save->error) return player_reason(*file.save->error);
        const WriteResult& result = *file.save->result;
        switch (result.outcome) {
            case WriteOutcome::Saved:
                return {};
            case WriteOutcome::Refused:
                return texts::refusal_sentence(*result.refusal, words);
            case WriteOutcome::Declined:
            case WriteOutcome::Nothing_Pending:
                return "ничего не записано";
        }
        return {};
    }
    if (file.kind == BatchKind::Match) return "остановлено до этого файла; он не изменён";
    if (file.changed_while_read) return texts::changed_while_read_sentence(words);
    if (file.load_error) return player_reason(*file.load_error);
    if (file.load == LoadOutcome::Name_Found)
        return "в файле теперь другое имя, " + quoted(file.stored_name) + ", а не " +
               quoted(old_name) + "; он не изменён";
    if (file.load) return texts::load_sentence(*file.load, words);
    return "не прочитан: остановлено до этого файла";
}

std::string rename_details(const RenameBatch& batch) {
    std::string text;
    for (const BatchFile& file : batch.files()) {
        const IoError* error = error_of(file);
        if (!error) continue;
        if (!text.empty()) text += '\n';
        text += file_name_of(file.path);
        text += ": ";
        text += texts::io_error_sentence(*error, russian_words());
    }
    return text;
}

std::string rename_summary(const RenameBatch& batch) {
    const BatchTally& tally = batch.tally();
    const std::vector<FolderTally> folders = tally_by_folder(batch);
    // Appended piece by piece: GCC 12 takes a literal + a temporary for an overlapping copy.
    std::string text = "Переименовано сохранений: ";
    text += std::to_string(tally.saved);
    text += " из ";
    text += std::to_string(batch.size());
    if (folders.size() > 1) {
        text += ' ';
        text += in_folders(folders.size());
    }
    text += ", ";
    text += quoted(batch.old_name());
    text += " на ";
    text += quoted(batch.new_name());
    if (tally.saved < batch.size()) {
        text += "; не переименовано: ";
        text += std::to_string(batch.size() - tally.saved);
    }
    text += ".";
    if (folders.size() > 1)
        for (const FolderTally& folder : folders) {
            text += '\n';
            text += folder.folder;
            text += ": ";
            text += std::to_string(folder.saved);
            text += " из ";
            text += std::to_string(folder.files);
        }
    if (batch.stopped()) text += "\nРабота остановлена.";
    for (const BatchFile& file : batch.files()) {
        const std::string reason = not_renamed_reason(file, batch.old_name());
        if (reason.empty()) continue;
        text += '\n';
        text += folders.size() > 1 ? file.path : file_name_of(file.path);
        text += ": ";
        text += reason;
    }
    return text;
}

}  // namespace duduziv
