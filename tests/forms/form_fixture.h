// The main window on the scripted backend, worked as a user works it: choose a file, type a
// new name, save.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "forms/main.h"
#include "forms/query.h"
#include "support/save_builder.h"
#include "support/temp_dir.h"
#include "toolkit/headless/headless_backend.h"

namespace duduziv::test {

// The title that the scripted program's path gives, and the error box it captions.
inline constexpr const char* kTitle = "Duduziv";

struct Labels {
    std::string file, name, save;
    bool operator==(const Labels&) const = default;
};
void PrintTo(const Labels& labels, std::ostream* out);

inline const Labels kStartLabels{"(файл не выбран)", "(имени нет)", "Сохранить изменения"};

class MainWindowTest : public ::testing::Test {
  public:
    // Leaves junk in the renaming state, as if from before, then starts the program; the
    // main window's first activation must clear it.
    void SetUp() override;
    void TearDown() override;

    // Runs the choose-file button; nothing chosen means Cancel.
    void choose(std::optional<std::string> path);
    // Writes a fixture save into the test's folder and chooses it.
    std::string load(const SaveLayout& layout, const std::string& file = "save.ess");
    // Runs the new-name button with `drive` working the dialog while it is shown.
    void open_dialog(const std::function<void(TQueryForm&)>& drive);
    // The dialog: type `text` (nothing: leave the starting text) and click "Готово".
    void enter(std::optional<std::string> text);
    void cancel_dialog();
    // Runs the save button; the question is answered `answer`.
    void save(int answer = IDYES);

    Labels labels() const;
    std::string new_name() const { return Renaming.New_Name.str(); }

    HeadlessBackend backend;
    TMainForm* main = nullptr;
    TempDir dir;
    int answer_ = IDYES;
};

}  // namespace duduziv::test

namespace duduziv {
// Found beside the type, for the comparisons of the boxes shown.
bool operator==(const MessageBoxCall& a, const MessageBoxCall& b);
void PrintTo(const MessageBoxCall& call, std::ostream* out);
}  // namespace duduziv
