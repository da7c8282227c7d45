// The program's messages in the user's language: English as written in the code, or the
// translation that the catalog compiled into the program holds for it.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "texts/language.h"

namespace duduziv::texts {

// Messages are written in the code in English, each one whole sentence (a pattern with named
// fields such as {name}), marked by tr() or trn() so that scripts/update-po.sh finds them.
class Words {
  public:
    explicit Words(Language language) : language_(language) {}

    Language language() const { return language_; }

    // The message `english` in this language; `english` itself in English, or where the
    // catalog has no translation.
    const char* tr(const char* english) const;

    // The form of a message for `count` things: in English `one` for 1 and `many` otherwise,
    // in Russian one of its three forms (1 сохранение, 3 сохранения, 25 сохранений).
    const char* trn(const char* one, const char* many, std::uint64_t count) const;

  private:
    Language language_;
};

// Marks a message that is looked up later (with Words::tr), where it is written down.
constexpr const char* to_translate(const char* english) {
    return english;
}

// One named field of a pattern and the text it stands for.
struct Field {
    std::string_view key;
    std::string value;

    Field(std::string_view key, std::string value) : key(key), value(std::move(value)) {}
    Field(std::string_view key, const char* value) : key(key), value(value) {}
    template <std::integral Number>
    Field(std::string_view key, Number number) : key(key), value(std::to_string(number)) {}
};

// `pattern` with each {key} of `fields` replaced by its value; braces around any other word
// stay as they are.
std::string fill(std::string_view pattern, std::initializer_list<Field> fields);

// Which of Russian's three plural forms a count takes: 0 for 1, 21, 101; 1 for 2 to 4, 22 to
// 24; 2 for 0, 5 to 20, 25 to 30, 111.
std::size_t russian_plural_form(std::uint64_t count);

}  // namespace duduziv::texts
