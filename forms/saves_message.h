// The saves window's question and summary, drawn by the toolkit, so that their buttons read
// Да and Нет (or Закрыть) on every system: lines of text, and the buttons under them.
#pragma once

#include <string>
#include <vector>

#include "toolkit/bit_button.h"
#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/list_box.h"

namespace duduziv {

// Lines of text in a list as high as they are (up to what the screen holds, then scrolled),
// broken to fit the form's width, which grows with them up to a most; the buttons' row under
// it; the form as high as both.
class TSavesTextForm : public TForm {
  public:
    explicit TSavesTextForm(std::string name);

    TListBox List_Lines{*this, "List_Lines"};

    // Sets the lines (a text's lines, split at its line ends and wrapped) and the form's size;
    // returns where the buttons' row stands.
    int SetText(const std::string& text);

  private:
    std::vector<std::string> lines_;
};

// A question: Да, the default, and Нет, which Escape, the close box and a box shut by the
// system give.
class TSavesQuestionForm : public TSavesTextForm {
  public:
    TSavesQuestionForm();
    TBitBtn Button_Yes{*this, "Button_Yes"};
    TBitBtn Button_No{*this, "Button_No"};
    bool Yes = false;  // after the showing: Да was chosen
    void Button_YesClick();
    void Button_NoClick();
};

// While the game runs: Повторить, the default, looks again; the next button goes on anyway;
// Отмена, which Escape, the close box and a box shut by the system give, gives up.
class TSavesGameForm : public TSavesTextForm {
  public:
    TSavesGameForm();
    TBitBtn Button_Retry{*this, "Button_Retry"};
    TBitBtn Button_Anyway{*this, "Button_Anyway"};
    TBitBtn Button_Cancel{*this, "Button_Cancel"};
    enum class Answer { Retry, Anyway, Cancel };
    Answer Chosen = Answer::Cancel;  // after the showing
    void Button_RetryClick();
    void Button_AnywayClick();
    void Button_CancelClick();
};

// What came of it: one button, Закрыть, for Enter and Escape alike.
class TSavesSummaryForm : public TSavesTextForm {
  public:
    TSavesSummaryForm() : TSavesSummaryForm("SavesSummaryForm") {}
    TBitBtn Button_Close{*this, "Button_Close"};
    void Button_CloseClick();

  protected:
    explicit TSavesSummaryForm(std::string name);
};

// A summary with details behind it (the system's codes for what failed): Подробнее… shows
// them in a summary of their own.
class TSavesDetailedSummaryForm : public TSavesSummaryForm {
  public:
    TSavesDetailedSummaryForm();
    TBitBtn Button_Details{*this, "Button_Details"};
    std::string Details;
    void Button_DetailsClick();
};

// Shows the question modally: whether Да was chosen.
bool ask_saves_question(const std::string& caption, const std::string& text);
// Shows the game's warning modally, its going-on button captioned `anyway`: what was chosen.
TSavesGameForm::Answer ask_game_running(const std::string& caption, const std::string& text,
                                        const std::string& anyway);
// Shows the summary modally, until it is closed; with `details`, Подробнее… beside Закрыть
// shows them.
void show_saves_summary(const std::string& caption, const std::string& text,
                        const std::string& details = {});

}  // namespace duduziv
