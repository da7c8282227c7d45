// The application object.
#include "toolkit/application.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "toolkit/message_box_rules.h"

namespace duduziv {

TApplication Application;

std::string title_from_program_path(const std::string& path) {
#if defined(_WIN32)
    std::size_t slash = path.find_last_of("\\");
#else
    std::size_t slash = path.find_last_of('/');
#endif
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find('.'));
    for (std::size_t i = 1; i < name.size(); ++i)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    return name;
}

std::string with_closing_stop(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

void TApplication::Initialize(Backend& backend) {
    backend_ = &backend;
    terminated_ = false;
    Title = title_from_program_path(backend.program_path());
}

Backend& TApplication::backend() {
    if (!backend_) throw std::logic_error("the application has no backend");
    return *backend_;
}

void TApplication::adopt(std::unique_ptr<TForm> form) {
    if (!main_form_) main_form_ = form.get();
    forms_.push_back(std::move(form));
}

void TApplication::DestroyForm(TForm& form) {
    if (form.Modal()) throw std::logic_error("the form " + form.Name() + " is shown modally");
    // The window goes before the controls it shows.
    form.ReleaseWindow();
    FormGone(form);
    if (main_form_ == &form) main_form_ = nullptr;
    std::erase_if(forms_, [&](const auto& owned) { return owned.get() == &form; });
}

void TApplication::ShowMainForm() {
    if (main_form_) main_form_->Show();
}

void TApplication::Run() {
    ShowMainForm();
    if (!Terminated()) backend().run();
    Shutdown();
}

void TApplication::Terminate() {
    terminated_ = true;
    if (backend_) backend_->quit();
}

void TApplication::Shutdown() {
    // The windows before the controls they show; later forms first, a dialog before the window
    // it was opened from.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it) (*it)->ReleaseWindow();
    while (!forms_.empty()) forms_.pop_back();
    main_form_ = nullptr;
    focused_ = nullptr;
}

void TApplication::InputTaken() {
    for (const auto& form : forms_) form->NativeInputTaken();
}

int TApplication::ShowMessageBox(const std::string& text, const std::string& caption,
                                 unsigned flags) {
    const int answer = RunSystemModal([&] { return backend().message_box(text, caption, flags); });
    // A box that ended without one of its buttons (the program told to quit while it was up)
    // gives the answer of a box shut unanswered: No to a question.
    const MessageBoxRules rules = message_box_rules(flags);
    const bool offered =
        std::find(rules.buttons.begin(), rules.buttons.end(), answer) != rules.buttons.end();
    return offered ? answer : rules.closed_answer;
}

TForm* TApplication::ModalShowingBegins() {
    returns_to_.push_back(focused_);
    return focused_;
}

void TApplication::ModalShowingEnds(TForm* returns_to) noexcept {
    if (!returns_to_.empty()) returns_to_.pop_back();
    focused_ = returns_to;
}

bool TApplication::ReturningTo(const TForm& form) const {
    return std::find(returns_to_.begin(), returns_to_.end(), &form) != returns_to_.end();
}

bool TApplication::ModalUp() const {
    if (system_modals_ > 0) return true;
    return std::any_of(forms_.begin(), forms_.end(),
                       [](const auto& form) { return form->Modal(); });
}

void TApplication::ShowException(const std::exception& error) {
    MessageBox(with_closing_stop(error.what()), Title, MB_OK | MB_ICONSTOP);
}

namespace {

void to_standard_error(const std::string& title, const char* message) noexcept {
    std::fprintf(stderr, "%s: %s\n", title.empty() ? "duduziv" : title.c_str(), message);
}

}  // namespace

bool TApplication::Guard(const std::function<void()>& call) noexcept {
    std::string message;
    try {
        call();
        return true;
    } catch (const std::exception& error) {
        try {
            message = error.what();
        } catch (...) {
        }
    } catch (...) {
        message = "Unknown error";
    }
    try {
        if (!backend_) throw std::logic_error("no backend");
        ShowException(std::runtime_error(message));
    } catch (...) {
        to_standard_error(Title, message.c_str());
    }
    return false;
}

}  // namespace duduziv
