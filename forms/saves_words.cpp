// The saves window's sentences, built on the command line's Russian ones.
#include "forms/saves_words.h"

#include "runtime/cp1251.h"
#include "texts/error_words.h"
#include "texts/load_words.h"
#include "texts/refusal_words.h"

namespace duduziv {

namespace {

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
    if (!model.Unreadable().empty())
        line = "Не удалось прочитать: " +
               russian_count(model.Unreadable().size(), {"файл", "файла", "файлов"});
    if (!model.OtherGame().empty()) {
        line += line.empty() ? "Сохранений другой игры: " : "; сохранений другой игры: ";
        line += std::to_string(model.OtherGame().size());
    }
    return line;
}

std::string problems_text(const SavesModel& model) {
    std::string text;
    for (const auto* list : {&model.Unreadable(), &model.OtherGame()}) {
        for (std::size_t index : *list) {
            const ListedSave& save = model.Save(index);
            if (!text.empty()) text += '\n';
            text += file_name_of(save.path);
            text += ": ";
            text += not_listed_reason(save);
        }
    }
    return text;
}

std::string game_running_text(const GameCheck& check, const std::string& anyway) {
    if (check.state == GameState::Running) {
        std::string text = "Игра запущена: " + check.program + " (процесс " +
                           std::to_string(check.pid) + ").";
        text += "\nЗапущенная игра хранит старое имя и запишет его в следующее сохранение.";
        text += "\nЗакройте игру и нажмите «Повторить».";
        return text;
    }
    std::string text = "Не удалось узнать, запущена ли игра: список процессов системы не читается.";
    text += "\nЗакройте игру, если она запущена, и нажмите «" + anyway + "».";
    return text;
}

std::string rename_question(const std::string& old_name, const std::string& new_name,
                            std::size_t saves) {
    std::string text = "Переименовать персонажа " + quoted(old_name) + " в " + quoted(new_name) +
                       "?\nБудет изменено сохранений: " + std::to_string(saves) + ".";
    if (new_name.size() > old_name.size())
        text +=
            "\nИмя длиннее прежнего: файлы будут записаны заново, прежние останутся рядом "
            "с окончанием .bak.";
    text += "\nИгра не должна быть запущена: закройте её, прежде чем ответить «Да».";
    return text;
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

std::string restore_summary(const std::string& save, const std::string& backup,
                            const RestoreOutcome& outcome) {
    std::string text = file_name_of(save);
    text += ": ";
    if (outcome.refusal) {
        text += texts::refusal_sentence(*outcome.refusal, russian_words());
        return text;
    }
    text += "возвращено из копии «";
    text += file_name_of(backup);
    text += "»";
    if (!outcome.kept.empty()) {
        text += "; прежний файл сохранён как «";
        text += file_name_of(outcome.kept);
        text += "»";
    }
    text += ".";
    return text;
}

std::string not_renamed_reason(const BatchFile& file, const std::string& old_name) {
    const texts::Words& words = russian_words();
    if (file.save) {
        if (file.save->error) return texts::io_error_sentence(*file.save->error, words);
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
    if (file.load_error) return texts::io_error_sentence(*file.load_error, words);
    if (file.load == LoadOutcome::Name_Found)
        return "в файле теперь другое имя, " + quoted(file.stored_name) + ", а не " +
               quoted(old_name) + "; он не изменён";
    if (file.load) return texts::load_sentence(*file.load, words);
    return "не прочитан: остановлено до этого файла";
}

std::string rename_summary(const RenameBatch& batch) {
    const BatchTally& tally = batch.Tally();
    std::string text = "Переименовано сохранений: " + std::to_string(tally.saved) + " из " +
                       std::to_string(batch.Size()) + ", " + quoted(batch.OldName()) + " → " +
                       quoted(batch.NewName()) + ".";
    if (batch.Stopped()) text += "\nРабота остановлена.";
    for (const BatchFile& file : batch.Files()) {
        const std::string reason = not_renamed_reason(file, batch.OldName());
        if (reason.empty()) continue;
        text += '\n';
        text += file_name_of(file.path);
        text += ": ";
        text += reason;
    }
    return text;
}

}  // namespace duduziv
