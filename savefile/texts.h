// The texts that the load and the save give to the window (UTF-8).
#pragma once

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
// A longer name needs the file rewritten, which only a file whose records chain allows; only
// the command line grows a name, so this one is in its language: the place where the chain
// breaks follows kBrokenChain ("breaks at offset N: why"), then kBrokenChainEnd.
inline constexpr const char* kBrokenChain = "the file's records do not chain (the chain ";
inline constexpr const char* kBrokenChainEnd = "), so it cannot be rewritten for a longer name";
inline constexpr const char* kRewriteNotChecked =
    "Новый файл не прошёл проверку после записи! Исходный файл не изменён.";

}  // namespace duduziv::texts
