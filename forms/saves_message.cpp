// The question and the summary of the saves window: their layout and their answers.
#include "forms/saves_message.h"

#include <algorithm>

#include "forms/layout.h"
#include "forms/scope_exit.h"
#include "toolkit/application.h"

namespace duduziv {

namespace {

constexpr int kWidth = 520;
constexpr int kLineHeight = 16;
constexpr int kMostLinesInView = 16;
constexpr int kButtonWidth = 88, kButtonHeight = 25;

TFont text_font() {
    return layout::tahoma(11, clWindowText);
}

// Shows the form modally and destroys it afterwards, whatever happens meanwhile.
template <typename Form, typename Read>
auto show_modally(Form& form, Read read) {
    ScopeExit destroy([&form] { Application.DestroyForm(form); });
    form.ShowModal();
    return read(form);
}

}  // namespace

TSavesTextForm::TSavesTextForm(std::string name) : TForm(std::move(name)) {
    ClientWidth = kWidth;
    BorderStyle = TBorderStyle::bsSingle;
    BorderIcons = TBorderIcons{.biSystemMenu = true};
    Position = TPosition::poMainFormCenter;
    Color = clBtnFace;
    Font = text_font();
    List_Lines.Font = text_font();
    List_Lines.RowHeight = kLineHeight;
    List_Lines.OnGetRow = [this](int index, TListRow& row) {
        row.Lines[0] = lines_[std::size_t(index)];
    };
}

int TSavesTextForm::SetText(const std::string& text) {
    lines_.clear();
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines_.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    const int rows = std::clamp(int(lines_.size()), 1, kMostLinesInView);
    List_Lines.SetBounds(8, 8, kWidth - 16, rows * kLineHeight + 2);
    List_Lines.SetRowCount(int(lines_.size()));
    const int buttons = 8 + rows * kLineHeight + 2 + 12;
    ClientHeight = buttons + kButtonHeight + 8;
    return buttons;
}

TSavesQuestionForm::TSavesQuestionForm() : TSavesTextForm("SavesQuestionForm") {
    Button_Yes.SetCaption("Да");
    Button_No.SetCaption("Нет");
    for (TButton* button : {&Button_Yes, &Button_No}) button->Font = text_font();
    Button_Yes.TabOrder = 0;
    Button_No.TabOrder = 1;
    List_Lines.TabOrder = 2;
    Button_Yes.Default = true;
    Button_No.Cancel = true;
    Button_Yes.OnClick = [this] { Button_YesClick(); };
    Button_No.OnClick = [this] { Button_NoClick(); };
}

void TSavesQuestionForm::Button_YesClick() {
    Yes = true;
    Close();
}

void TSavesQuestionForm::Button_NoClick() {
    Yes = false;
    Close();
}

TSavesGameForm::TSavesGameForm() : TSavesTextForm("SavesGameForm") {
    Button_Retry.SetCaption("Повторить");
    Button_Cancel.SetCaption("Отмена");
    for (TButton* button : {&Button_Retry, &Button_Anyway, &Button_Cancel})
        button->Font = text_font();
    Button_Retry.TabOrder = 0;
    Button_Anyway.TabOrder = 1;
    Button_Cancel.TabOrder = 2;
    List_Lines.TabOrder = 3;
    Button_Retry.Default = true;
    Button_Cancel.Cancel = true;
    Button_Retry.OnClick = [this] { Button_RetryClick(); };
    Button_Anyway.OnClick = [this] { Button_AnywayClick(); };
    Button_Cancel.OnClick = [this] { Button_CancelClick(); };
}

void TSavesGameForm::Button_RetryClick() {
    Chosen = Answer::Retry;
    Close();
}

void TSavesGameForm::Button_AnywayClick() {
    Chosen = Answer::Anyway;
    Close();
}

void TSavesGameForm::Button_CancelClick() {
    Chosen = Answer::Cancel;
    Close();
}

TSavesSummaryForm::TSavesSummaryForm() : TSavesTextForm("SavesSummaryForm") {
    Button_Close.SetCaption("Закрыть");
    Button_Close.Font = text_font();
    Button_Close.TabOrder = 0;
    List_Lines.TabOrder = 1;
    Button_Close.Default = true;
    Button_Close.Cancel = true;
    Button_Close.OnClick = [this] { Button_CloseClick(); };
}

void TSavesSummaryForm::Button_CloseClick() {
    Close();
}

bool ask_saves_question(const std::string& caption, const std::string& text) {
    TSavesQuestionForm& box = Application.CreateForm<TSavesQuestionForm>();
    box.Caption = caption;
    const int top = box.SetText(text);
    box.Button_Yes.SetBounds(kWidth - 8 - kButtonWidth - 8 - kButtonWidth, top, kButtonWidth,
                             kButtonHeight);
    box.Button_No.SetBounds(kWidth - 8 - kButtonWidth, top, kButtonWidth, kButtonHeight);
    return show_modally(box, [](TSavesQuestionForm& form) { return form.Yes; });
}

TSavesGameForm::Answer ask_game_running(const std::string& caption, const std::string& text,
                                        const std::string& anyway) {
    TSavesGameForm& box = Application.CreateForm<TSavesGameForm>();
    box.Caption = caption;
    box.Button_Anyway.SetCaption(anyway);
    const int top = box.SetText(text);
    constexpr int kAnywayWidth = 176;
    const int cancel = kWidth - 8 - kButtonWidth, anyway_left = cancel - 8 - kAnywayWidth;
    box.Button_Retry.SetBounds(anyway_left - 8 - kButtonWidth, top, kButtonWidth, kButtonHeight);
    box.Button_Anyway.SetBounds(anyway_left, top, kAnywayWidth, kButtonHeight);
    box.Button_Cancel.SetBounds(cancel, top, kButtonWidth, kButtonHeight);
    return show_modally(box, [](TSavesGameForm& form) { return form.Chosen; });
}

void show_saves_summary(const std::string& caption, const std::string& text) {
    TSavesSummaryForm& box = Application.CreateForm<TSavesSummaryForm>();
    box.Caption = caption;
    const int top = box.SetText(text);
    box.Button_Close.SetBounds(kWidth - 8 - kButtonWidth, top, kButtonWidth, kButtonHeight);
    show_modally(box, [](TSavesSummaryForm&) { return 0; });
}

}  // namespace duduziv
