// The window's fixed words for what the load and the save report (UTF-8): the texts of the
// three windows, which the command line's JSON gives as its message too.
#pragma once

#include "savefile/refusal.h"

namespace duduziv::texts {

inline constexpr const char* kNotSaveGame = "Файл не является сохранной игрой!";
inline constexpr const char* kNotSaveGameCaption = "Внимание";
inline constexpr const char* kNameNotFound = "Имя не обанружено! Возможно, файл поврежден!";
inline constexpr const char* kNameNotFoundCaption = "Предупреждение";

inline constexpr const char* kSaveChanges = "Сохранить изменения";
inline constexpr const char* kChangesSaved = "Сохранить изменения (уже сохранено)";

inline constexpr const char* kSaveQuestion = "Сохранить новое имя в этом же файле?";
inline constexpr const char* kSaveQuestionCaption = "Запись нового имени";

// Why a save refuses to write.
inline constexpr const char* kRefusalCaption = "Внимание";
inline constexpr const char* kNotLoadedFromThisFile =
    "Имя не загружено из этого файла! Выберите файл заново.";
inline constexpr const char* kNoSecondCopy = "Вторая копия имени не обнаружена! Запись невозможна.";
inline constexpr const char* kOverlapsTags =
    "Имя перекрывает служебные метки файла! Запись невозможна.";
inline constexpr const char* kNotUnique =
    "Имя не уникально: его коды найдены внутри других данных (см. правило 9). Запись невозможна.";
inline constexpr const char* kNameMakesTag =
    "Новое имя образует метку SCRD перед полем имени! Запись невозможна.";
inline constexpr const char* kChangedSinceLoad =
    "Файл изменился после загрузки! Загрузите его заново.";
// When the file's records chain, the save writes in the header's name field and in the
// player's own record; these say why it cannot.
inline constexpr const char* kNameFieldElsewhere =
    "Имя найдено не в поле имени заголовка файла! Запись невозможна.";
inline constexpr const char* kPlayerRecordOtherName =
    "Запись персонажа игрока хранит другое имя! Запись невозможна.";
inline constexpr const char* kBusy =
    "Этот файл сейчас записывает другая копия программы! Попробуйте ещё раз позже.";
inline constexpr const char* kRewriteNotChecked =
    "Новый файл не прошёл проверку после записи! Исходный файл не изменён.";

// The message box's text for a refusal; null for the kinds that only a grow meets, which
// the window never makes (the command line says those in its own words).
const char* refusal_message(RefusalKind kind);

}  // namespace duduziv::texts
