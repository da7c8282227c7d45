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
// The room for a line's text: the list's width less its frame, its text's margin and a
// scroll bar.
constexpr int kTextWidth = kWidth - 16 - 2 - 4 - 17;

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

// The line's pieces that each fit `width` in the font, broken after a space; a word too wide
// by itself stands alone, and is cut where it is drawn.
std::vector<std::string> broken(const std::string& line, const TFont& font, int width) {
    std::vector<std::string> rows;
    std::string row;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t space = line.find(' ', at);
        const std::size_t end = space == std::string::npos ? line.size() : space + 1;
        const std::string word = line.substr(at, end - at);
        std::string longer = row + word;
        // A space at the end takes no room where the row breaks.
        const std::string measured = longer.substr(0, longer.find_last_not_of(' ') + 1);
        if (!row.empty() && Application.backend().measure_text(font, measured).width > width) {
            rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
            row = word;
        } else {
            row = std::move(longer);
        }
        at = end;
    }
    rows.push_back(row);
    return rows;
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
        for (std::string& row :
             broken(text.substr(at, end - at), List_Lines.Font.get(), kTextWidth))
            lines_.push_back(std::move(row));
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
    box.Button_Yes.SetBounds(kWidth - 8 - kButtonWidth - 8 - kButtonWidth, top, kButtonWidth,
                             kButtonHeight);
    box.Button_No.SetBounds(kWidth - 8 - kButtonWidth, top, kButtonWidth, kButtonHeight);
    return show_modally(box, [](TSavesQuestionForm& form) { return form.Yes; });
}

void show_saves_summary(const std::string& caption, const std::string& text,
                        const std::string& details) {
    if (details.empty()) {
        TSavesSummaryForm& box = Application.CreateForm<TSavesSummaryForm>();
        box.Caption = caption;
        const int top = box.SetText(text);
        box.Button_Close.SetBounds(kWidth - 8 - kButtonWidth, top, kButtonWidth, kButtonHeight);
        show_modally(box, [](TSavesSummaryForm&) { return 0; });
        return;
    }
    TSavesDetailedSummaryForm& box = Application.CreateForm<TSavesDetailedSummaryForm>();
    box.Caption = caption;
    box.Details = details;
    const int top = box.SetText(text);
    box.Button_Details.SetBounds(kWidth - 8 - kButtonWidth - 8 - kButtonWidth, top, kButtonWidth,
                                 kButtonHeight);
    box.Button_Close.SetBounds(kWidth - 8 - kButtonWidth, top, kButtonWidth, kButtonHeight);
    show_modally(box, [](TSavesDetailedSummaryForm&) { return 0; });
}

}  // namespace duduziv
