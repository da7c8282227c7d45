// The question and the summary of the saves window: their layout and their answers.
#include "forms/saves_message.h"

#include <algorithm>

#include "forms/layout.h"
#include "forms/scope_exit.h"
#include "toolkit/application.h"
#include "toolkit/text_wrap.h"

namespace duduziv {

namespace {

// The box is as wide as its widest line, from the least width up to the most, and as high
// as its lines, up to what the screen's work area holds; longer, the lines scroll.
constexpr int kLeastWidth = 520, kMostWidth = 640;
constexpr int kLineHeight = 16;
constexpr int kButtonWidth = 88, kButtonHeight = 25;
// The list's frame and its rows' margin: the text starts three pixels in and ends before the
// frame's last pixel.
constexpr int kListMargins = 8 + 8, kTextMargins = 3 + 2;
// Above and below the list, the buttons' row and the margins round them.
constexpr int kAroundLines = 8 + 2 + 12 + kButtonHeight + 8;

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
    ClientWidth = kLeastWidth;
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
    // A reader names the text by the window's caption; no tip shows it.
    List_Lines.Hint = Caption;
    const TSize room = Application.backend().largest_client(*this);
    int widest = 0;
    for (std::size_t at = 0; at <= text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        widest = std::max(widest, line_reach(*this, List_Lines.Font, text.substr(at, end - at)));
        at = end + 1;
    }
    const int most_width = std::min(kMostWidth, room.width);
    ClientWidth = std::clamp(widest + kTextMargins + kListMargins,
                             std::min(kLeastWidth, most_width), most_width);
    const int text_width = ClientWidth - kListMargins - kTextMargins;
    const int most_rows = std::max(1, (room.height - kAroundLines) / kLineHeight);
    lines_ = wrap_text(text, text_width, *this, List_Lines.Font);
    // Too many for the screen: the scroll bar takes its room from the lines.
    if (int(lines_.size()) > most_rows)
        lines_ = wrap_text(text, text_width - kScrollBarWidth, *this, List_Lines.Font);
    const int rows = std::clamp(int(lines_.size()), 1, most_rows);
    List_Lines.SetBounds(8, 8, ClientWidth - kListMargins, rows * kLineHeight + 2);
    List_Lines.SetRowCount(int(lines_.size()));
    const int buttons = 8 + rows * kLineHeight + 2 + 12;
    ClientHeight = buttons + kButtonHeight + 8;
    return buttons;
}

TSavesQuestionForm::TSavesQuestionForm() : TSavesTextForm("SavesQuestionForm") {
    Button_Yes.SetCaption("Да");
    Button_No.SetCaption("Нет");
    for (TBitBtn* button : {&Button_Yes, &Button_No}) button->Font = text_font();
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
    for (TBitBtn* button : {&Button_Retry, &Button_Anyway, &Button_Cancel})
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

TSavesSummaryForm::TSavesSummaryForm(std::string name) : TSavesTextForm(std::move(name)) {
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

TSavesDetailedSummaryForm::TSavesDetailedSummaryForm()
    : TSavesSummaryForm("SavesDetailedSummaryForm") {
    Button_Details.SetCaption("Подробнее…");
    Button_Details.Font = text_font();
    Button_Details.TabOrder = 1;
    List_Lines.TabOrder = 2;
    Button_Details.OnClick = [this] { Button_DetailsClick(); };
}

void TSavesDetailedSummaryForm::Button_DetailsClick() {
    show_saves_summary("Подробности", Details);
}

bool ask_saves_question(const std::string& caption, const std::string& text) {
    TSavesQuestionForm& box = Application.CreateForm<TSavesQuestionForm>();
    box.Caption = caption;
    const int top = box.SetText(text);
    const int width = box.ClientWidth;
    box.Button_Yes.SetBounds(width - 8 - kButtonWidth - 8 - kButtonWidth, top, kButtonWidth,
                             kButtonHeight);
    box.Button_No.SetBounds(width - 8 - kButtonWidth, top, kButtonWidth, kButtonHeight);
    return show_modally(box, [](TSavesQuestionForm& form) { return form.Yes; });
}

TSavesGameForm::Answer ask_game_running(const std::string& caption, const std::string& text,
                                        const std::string& anyway) {
    TSavesGameForm& box = Application.CreateForm<TSavesGameForm>();
    box.Caption = caption;
    box.Button_Anyway.SetCaption(anyway);
    const int top = box.SetText(text);
    constexpr int kAnywayWidth = 176;
    const int cancel = box.ClientWidth - 8 - kButtonWidth, anyway_left = cancel - 8 - kAnywayWidth;
    box.Button_Retry.SetBounds(anyway_left - 8 - kButtonWidth, top, kButtonWidth, kButtonHeight);
    box.Button_Anyway.SetBounds(anyway_left, top, kAnywayWidth, kButtonHeight);
    box.Button_Cancel.SetBounds(cancel, top, kButtonWidth, kButtonHeight);
    return show_modally(box, [](TSavesGameForm& form) { return form.Chosen; });
}

void show_saves_summary(const std::string& caption, const std::string& text,
                        const std::string& details) {
    if (details.empty()) {
        TSavesSummaryForm& box = Application.CreateForm<TSavesSummaryForm>();
        box.Caption = caption;
        const int top = box.SetText(text);
        box.Button_Close.SetBounds(box.ClientWidth - 8 - kButtonWidth, top, kButtonWidth,
                                   kButtonHeight);
        show_modally(box, [](TSavesSummaryForm&) { return 0; });
        return;
    }
    TSavesDetailedSummaryForm& box = Application.CreateForm<TSavesDetailedSummaryForm>();
    box.Caption = caption;
    box.Details = details;
    const int top = box.SetText(text);
    box.Button_Details.SetBounds(box.ClientWidth - 8 - kButtonWidth - 8 - kButtonWidth, top,
                                 kButtonWidth, kButtonHeight);
    box.Button_Close.SetBounds(box.ClientWidth - 8 - kButtonWidth, top, kButtonWidth,
                               kButtonHeight);
    show_modally(box, [](TSavesDetailedSummaryForm&) { return 0; });
}

}  // namespace duduziv
