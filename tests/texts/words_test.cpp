// The language of the environment, Russian plurals, the fields of a pattern, and the catalog
// compiled into the program: its plural rule, and each translation's fields.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "texts/catalog.h"
#include "texts/words.h"

namespace duduziv::texts {
namespace {

TEST(LanguageTest, TheVariablesAsGettextReadsThem) {
    struct Case {
        std::map<std::string, std::string> env;
        Language language;
    };
    const Case cases[] = {
        {{}, Language::English},
        {{{"LANG", "ru_RU.UTF-8"}}, Language::Russian},
        {{{"LANG", "ru"}}, Language::Russian},
        {{{"LANG", "ru_UA.KOI8-U"}}, Language::Russian},
        {{{"LANG", "rue_UA"}}, Language::English},  // Rusyn, not Russian
        {{{"LANG", "C"}}, Language::English},
        {{{"LANG", "C.UTF-8"}}, Language::English},
        {{{"LANG", "en_GB.UTF-8"}}, Language::English},
        // LC_ALL before LC_MESSAGES before LANG; an empty one does not count.
        {{{"LC_ALL", "C"}, {"LANG", "ru_RU.UTF-8"}}, Language::English},
        {{{"LC_ALL", ""}, {"LANG", "ru_RU.UTF-8"}}, Language::Russian},
        {{{"LC_MESSAGES", "ru_RU.UTF-8"}, {"LANG", "C"}}, Language::Russian},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, Language::English},
        // LANGUAGE, a list, decides first, unless the locale is C.
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "ru:en"}}, Language::Russian},
        {{{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "en_GB:ru"}}, Language::English},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "de:ru"}}, Language::Russian},
        {{{"LANG", "ru_RU.UTF-8"}, {"LANGUAGE", "de"}}, Language::Russian},
        {{{"LANG", "C"}, {"LANGUAGE", "ru"}}, Language::English},
        {{{"LANGUAGE", "ru"}}, Language::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.env));
        const Language got = language_of_environment([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(got, c.language);
    }
}

TEST(PluralTest, RussiansThreeForms) {
    const std::map<std::uint64_t, std::size_t> forms = {
        {0, 2},  {1, 0},  {2, 1},  {4, 1},   {5, 2},   {11, 2},  {12, 2},  {14, 2},   {20, 2},
        {21, 0}, {22, 1}, {25, 2}, {101, 0}, {111, 2}, {112, 2}, {122, 1}, {1001, 0}, {2000, 2}};
    for (const auto& [count, form] : forms) EXPECT_EQ(russian_plural_form(count), form) << count;

    const Words russian(Language::Russian);
    const auto saves = [&](std::uint64_t n) {
        return fill(russian.trn("{count} save of {name}", "{count} saves of {name}", n),
                    {{"count", n}, {"name", "\"Kendo\""}});
    };
    EXPECT_EQ(saves(1), "1 сохранение \"Kendo\"");
    EXPECT_EQ(saves(3), "3 сохранения \"Kendo\"");
    EXPECT_EQ(saves(25), "25 сохранений \"Kendo\"");
    const Words english(Language::English);
    EXPECT_STREQ(english.trn("{count} save of {name}", "{count} saves of {name}", 1),
                 "{count} save of {name}");
    EXPECT_STREQ(english.trn("{count} save of {name}", "{count} saves of {name}", 0),
                 "{count} saves of {name}");
}

// The plural rule the catalog's header states is the one the program applies.
TEST(CatalogTest, ItsPluralRuleIsTheProgramsOwn) {
    const std::string header(catalog_entries(Language::Russian).at(0).translation);
    ASSERT_EQ(catalog_entries(Language::Russian).at(0).original, "");
    EXPECT_NE(header.find("Plural-Forms: nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && "
                          "n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n"),
              std::string::npos)
        << header;
    for (std::uint64_t n = 0; n < 1000; ++n) {
        const std::size_t rule =
            (n % 10 == 1 && n % 100 != 11                                    ? 0
             : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20) ? 1
                                                                             : 2);
        EXPECT_EQ(russian_plural_form(n), rule) << n;
    }
}

std::set<std::string> fields_of(std::string_view text) {
    std::set<std::string> fields;
    const std::string s(text);
    const std::regex field(R"(\{([a-z_]+)\})");
    for (auto it = std::sregex_iterator(s.begin(), s.end(), field); it != std::sregex_iterator();
         ++it)
        fields.insert((*it)[1].str());
    return fields;
}

// A translation fills in the fields its original has, no others, in every plural form.
TEST(CatalogTest, EachTranslationHasTheFieldsOfItsOriginal) {
    const auto& entries = catalog_entries(Language::Russian);
    ASSERT_GT(entries.size(), 50u);
    for (const CatalogEntry& entry : entries) {
        if (entry.original.empty()) continue;
        SCOPED_TRACE(std::string(entry.original));
        const std::size_t nul = entry.original.find('\0');
        std::set<std::string> wanted = fields_of(entry.original.substr(0, nul));
        std::size_t forms = 1;
        if (nul != std::string_view::npos) {
            const std::set<std::string> plural = fields_of(entry.original.substr(nul + 1));
            wanted.insert(plural.begin(), plural.end());
            forms = 3;
        }
        std::string_view rest = entry.translation;
        std::size_t seen = 0;
        while (true) {
            const std::size_t end = rest.find('\0');
            const std::string_view form = rest.substr(0, end);
            EXPECT_FALSE(form.empty());
            const std::set<std::string> got = fields_of(form);
            for (const std::string& field : got) EXPECT_TRUE(wanted.count(field)) << field;
            // Every field but a count, which a form for one may leave out, is filled in.
            for (const std::string& field : wanted) {
                if (field != "count" || forms == 1) {
                    EXPECT_TRUE(got.count(field)) << field << " in " << form;
                }
            }
            ++seen;
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
        EXPECT_EQ(seen, forms);
    }
}

TEST(CatalogTest, AMessageWithoutTranslationStaysEnglish) {
    const Words russian(Language::Russian);
    EXPECT_STREQ(russian.tr("no such message in the catalog"), "no such message in the catalog");
    EXPECT_STREQ(russian.tr("no command given"), "не задана команда");
    EXPECT_STREQ(Words(Language::English).tr("no command given"), "no command given");
}

TEST(FillTest, FieldsByName) {
    struct Case {
        const char* pattern;
        std::string filled;
    };
    const Case cases[] = {
        {"{a} and {b}", "1 and two"},
        {"{b}{a}{b}", "two1two"},
        {"{unknown} stays", "{unknown} stays"},
        {"an open { alone", "an open { alone"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fill(c.pattern, {{"a", 1}, {"b", "two"}}), c.filled) << c.pattern;
    // A value is put in as it is, braces and all.
    EXPECT_EQ(fill("{a}", {{"a", "{b}"}, {"b", "no"}}), "{b}");
}

}  // namespace
}  // namespace duduziv::texts
