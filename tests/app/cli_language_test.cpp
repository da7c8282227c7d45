// The built duduziv-cli in the user's language: Russian where the locale (on Windows the
// interface language, which Wine takes from the locale) is Russian, English where it is C; the
// JSON alike in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <set>

#include "app/cli_program.h"
#include "runtime/utf8.h"
#include "support/save_builder.h"

namespace duduziv::test {
namespace {

// The locale's variables for each language. Under Wine the Russian locale must exist for the
// system's setlocale, which Wine's choice of the interface language goes through: the test's
// own, made by localedef (LOCPATH). The Linux program reads the variables themselves.
const Environment kRussian = {"LANG=ru_RU.UTF-8", "LC_ALL", "LC_MESSAGES", "LANGUAGE",
                              "LOCPATH=" DUDUZIV_LOCALE_DIR};
const Environment kEnglish = {"LANG=C", "LC_ALL", "LC_MESSAGES", "LANGUAGE",
                              "LOCPATH=" DUDUZIV_LOCALE_DIR};

// The languages this run of the test checks. A Wine process takes its interface language from
// its own Unix locale, which the processes it starts keep, whatever their environment: so
// under Wine ctest runs the test once per language, told which by DUDUZIV_TEST_LANGUAGE.
std::vector<const Environment*> languages() {
#if defined(_WIN32)
    const char* language = std::getenv("DUDUZIV_TEST_LANGUAGE");
    if (language && std::string(language) == "ru") return {&kRussian};
    return {&kEnglish};
#else
    return {&kRussian, &kEnglish};
#endif
}

ProgramRun cli(const TempDir& dir, const std::vector<std::string>& args, const Environment& env,
               const std::string& input = "") {
    return run_program(cli_path(), args, input, dir, env);
}

// The test's folder as the program is given paths in it (UTF-8).
std::string folder_of(const TempDir& dir) {
    const std::string file = dir.file("x");
    return file.substr(0, file.size() - 2);
}

std::size_t columns(const std::string& line) {
    std::size_t count = 0;
    char32_t c = 0;
    for (std::size_t at = 0; at < line.size(); ++count)
        at += std::max<std::size_t>(utf8_sequence(line, at, c), 1);
    return count;
}

// The English words that a Russian text must not hold outside the names and paths it quotes
// and the commands, options and tags it names.
const std::set<std::string> kEnglishWords = {
    "the",     "of",     "to",       "is",      "and",     "not",   "no",     "file",   "files",
    "save",    "saves",  "saved",    "name",    "names",   "new",   "old",    "stored", "written",
    "nothing", "could",  "read",     "skipped", "refused", "error", "folder", "bytes",  "byte",
    "offset",  "copy",   "at",       "renamed", "other",   "Usage", "Try",    "this",   "with",
    "only",    "needs",  "takes",    "given",   "Rename",  "Save",  "same",   "in",     "a",
    "shows",   "prints", "Examples", "Exit",    "status",  "done",  "Press",  "close",  "window"};

// The English words of a line, its quoted names, hex numbers, options (--new-time stays
// --new-time in every language) and the paths under `dir` taken out.
std::vector<std::string> english_words(std::string line, const TempDir& dir) {
    const std::string folder = folder_of(dir);
    for (std::size_t at; (at = line.find(folder)) != std::string::npos;)
        line.erase(at, folder.size());
    line = std::regex_replace(line, std::regex(R"("([^"\\]|\\.)*")"), "\"\"");
    line = std::regex_replace(line, std::regex("0x[0-9a-f]+"), "0");
    line = std::regex_replace(line, std::regex("--[a-z][a-z-]*"), "");
    std::vector<std::string> found;
    const std::regex word("[A-Za-z]+");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), word);
         it != std::sregex_iterator(); ++it)
        if (kEnglishWords.count(it->str())) found.push_back(it->str());
    return found;
}

void expect_russian(const ProgramRun& run, const TempDir& dir) {
    for (const std::string& line : lines_of(run.out + run.err)) {
        EXPECT_EQ(english_words(line, dir), std::vector<std::string>()) << line;
    }
}

std::string save_named(const std::string& name) {
    ChainedLayout layout;
    layout.name = name;
    return make_chained_save(layout).bytes;
}

// A folder of `count` saves of Kendo.
std::string folder_of_kendo(const TempDir& dir, const std::string& name, int count) {
    const std::string folder = dir.file(name);
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    for (int i = 0; i < count; ++i)
        write_file(folder + (folder.find('\\') != std::string::npos ? "\\" : "/") + "Kendo" +
                       std::to_string(1000 + i) + ".ess",
                   save_named("Kendo"));
    return folder;
}

TEST(CliLanguageTest, TheHelpInEitherLanguageWithin79Columns) {
    TempDir dir;
    for (const Environment* env : languages()) {
        const bool russian = env == &kRussian;
        SCOPED_TRACE(russian ? "Russian" : "English");
        ProgramRun run = cli(dir, {"--help"}, *env);
        EXPECT_EQ(run.exit_code, 0);
        EXPECT_EQ(run.out.rfind(russian ? "Использование: duduziv-cli show [--json] [ФАЙЛ|ПАПКА...]"
                                        : "Usage: duduziv-cli show [--json] [FILE|FOLDER...]",
                                0),
                  0u)
            << run.out;
        for (const std::string& line : lines_of(run.out)) EXPECT_LE(columns(line), 79u) << line;
            // Paths as the platform's shell takes them.
#if defined(_WIN32)
        EXPECT_NE(run.out.find("duduziv-cli show \"C:\\Games\\Kelvaran\\Saves\"\n"),
                  std::string::npos)
            << run.out;
        EXPECT_EQ(run.out.find("~/"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("/?"), std::string::npos) << run.out;
#else
        EXPECT_NE(run.out.find("duduziv-cli show ~/Kelvaran/Saves\n"), std::string::npos)
            << run.out;
#endif
        if (russian) expect_russian(run, dir);
        EXPECT_EQ(cli(dir, {"--version"}, *env).out, "duduziv-cli " DUDUZIV_VERSION "\n");
    }
}

// Each case runs in both languages on fresh files; the Russian run is checked for English
// words, and both against their own expected lines.
struct LanguageCase {
    const char* label;
    std::vector<std::string> args;  // "{dir}" stands for the test's folder
    int exit_code;
    std::string russian;  // a line the Russian run prints ("{dir}" likewise)
    std::string english;
};

std::vector<LanguageCase> language_cases() {
    return {
        {"too many operands",
         {"rename", "{dir}/Kendo.ess", "Kendo", "the", "Bold"},
         2,
         "duduziv-cli: команда rename принимает только ФАЙЛ и НОВОЕ_ИМЯ, а дано 4 аргумента: имя "
         "с пробелами берётся в кавычки, как \"Kendo the Bold\"",
         "duduziv-cli: rename takes FILE and NEW_NAME only, and 4 operands were given: a name "
         "with spaces goes in quotes, as \"Kendo the Bold\""},
        {"unknown option",
         {"show", "--fast"},
         2,
         "Справка: 'duduziv-cli --help'.",
         "Try 'duduziv-cli --help'."},
        {"show",
         {"show", "{dir}/Kendo.ess"},
         0,
         "{dir}/Kendo.ess: \"Kendo\", 5 байтов, имя по смещению 0x1a8, копия по смещению 0x",
         "{dir}/Kendo.ess: \"Kendo\", 5 bytes, name at 0x1a8, copy at 0x"},
        {"not a save",
         {"show", "{dir}/tes4.ess"},
         1,
         "{dir}/tes4.ess: это не сохранённая игра: файл не начинается с \"TES3\"; выберите "
         "сохранение (.ess) игры Kelvaran",
         "{dir}/tes4.ess: not a saved game: the file does not begin with \"TES3\"; choose a save "
         "(.ess) of Kelvaran"},
        {"rename",
         {"rename", "--yes", "{dir}/Kendo.ess", "Dain"},
         0,
         "сохранено: \"Kendo\" -> \"Dain\"",
         "saved: \"Kendo\" -> \"Dain\""},
        {"rename with the grow",
         {"rename", "--yes", "--grow", "{dir}/Kendo.ess", "Кендо Смелый"},
         0,
         "сохранено: \"Kendo\" -> \"Кендо Смелый\" (файл переписан; исходный сохранён как "
         "{dir}/Kendo.ess.bak)",
         "saved: \"Kendo\" -> \"Кендо Смелый\" (the file rewritten; the original kept as "
         "{dir}/Kendo.ess.bak)"},
        {"a longer name without the grow",
         {"rename", "{dir}/Kendo.ess", "Kendo the Bold"},
         2,
         "duduziv-cli: новое имя \"Kendo the Bold\" (14 Б) длиннее записанного имени \"Kendo\" "
         "(5 Б); --grow сохранит его целиком, переписав файл; ничего не записано",
         "duduziv-cli: the new name \"Kendo the Bold\" is 14 bytes long, longer than the stored "
         "name \"Kendo\" (5 bytes); --grow keeps it whole, rewriting the file; nothing written"},
        {"no terminal to ask on",
         {"rename", "{dir}/Kendo.ess", "Dain"},
         1,
         "duduziv-cli: ничего не сохранено: стандартный ввод — не терминал, и задать вопрос "
         "нельзя; добавьте --yes, чтобы сохранить без вопроса",
         "duduziv-cli: not saved: standard input is no terminal, so the question cannot be "
         "asked; pass --yes to save without asking"},
        {"one save of a character",
         {"rename-all", "--yes", "{dir}/one", "Kendo", "Dain"},
         0,
         "1 сохранение \"Kendo\" в {dir}/one:",
         "1 save of \"Kendo\" in {dir}/one:"},
        {"three saves",
         {"rename-all", "--yes", "{dir}/three", "Kendo", "Dain"},
         0,
         "3 сохранения \"Kendo\" в {dir}/three:",
         "3 saves of \"Kendo\" in {dir}/three:"},
        {"twenty-five saves",
         {"rename-all", "--yes", "{dir}/many", "Kendo", "Dain"},
         0,
         "переименовано 25 из 25 сохранений \"Kendo\" в \"Dain\"; пропущено 0 других файлов",
         "renamed 25 of 25 saves of \"Kendo\" to \"Dain\"; 0 other files skipped"},
        {"no such folder",
         {"rename-all", "{dir}/none", "Kendo", "Dain"},
         1,
         "duduziv-cli: {dir}/none: нет такой папки",
         "duduziv-cli: {dir}/none: no such folder"},
    };
}

std::string with_dir(std::string text, const std::string& dir) {
#if defined(_WIN32)
    std::replace(text.begin(), text.end(), '/', '\\');
#endif
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
    return text;
}

TEST(CliLanguageTest, EveryLineInTheLanguageOfTheLocale) {
    for (const LanguageCase& c : language_cases()) {
        SCOPED_TRACE(c.label);
        for (const Environment* env : languages()) {
            const bool russian = env == &kRussian;
            SCOPED_TRACE(russian ? "Russian" : "English");
            TempDir dir;
            const std::string root = folder_of(dir);
            write_file(dir.file("Kendo.ess"), save_named("Kendo"));
            write_file(dir.file("tes4.ess"), "TES4" + std::string(60, 'x'));
            folder_of_kendo(dir, "one", 1);
            folder_of_kendo(dir, "three", 3);
            folder_of_kendo(dir, "many", 25);
            std::vector<std::string> args;
            for (const std::string& arg : c.args) args.push_back(with_dir(arg, root));
            ProgramRun run = cli(dir, args, *env);
            EXPECT_EQ(run.exit_code, c.exit_code) << run.out << run.err;
            const std::string wanted = with_dir(russian ? c.russian : c.english, root);
            EXPECT_NE((run.out + run.err).find(wanted), std::string::npos)
                << "wanted: " << wanted << "\nout: " << run.out << "\nerr: " << run.err;
            if (russian) expect_russian(run, dir);
        }
    }
}

// The JSON is for scripts: the same tokens and words in every language.
TEST(CliLanguageTest, TheJsonIsTheSameInEveryLanguage) {
    const std::vector<std::vector<std::string>> commands = {
        {"show", "--json", "{dir}/Kendo.ess", "{dir}/tes4.ess", "{dir}/none.ess"},
        {"rename", "--json", "--yes", "{dir}/Kendo.ess", "Dain"},
        {"rename-all", "--json", "--yes", "{dir}/three", "Kendo", "Dain"},
    };
    const std::string english_words[] = {
        "\"outcome\":\"not_save_game\",\"message\":\"Файл не является сохранной игрой!\"",
        "\"outcome\":\"saved\"",
        "\"summary\":\"renamed 3 of 3 saves of \\\"Kendo\\\" to \\\"Dain\\\"; 0 other files "
        "skipped\"",
    };
    for (std::size_t k = 0; k < commands.size(); ++k) {
        SCOPED_TRACE(commands[k].front());
        std::vector<std::string> outputs;
        for (const Environment* env : languages()) {
            TempDir dir;
            const std::string root = folder_of(dir);
            write_file(dir.file("Kendo.ess"), save_named("Kendo"));
            write_file(dir.file("tes4.ess"), "TES4" + std::string(60, 'x'));
            folder_of_kendo(dir, "three", 3);
            std::vector<std::string> args;
            for (const std::string& arg : commands[k]) args.push_back(with_dir(arg, root));
            ProgramRun run = cli(dir, args, *env);
            EXPECT_NE(run.out.find(english_words[k]), std::string::npos) << run.out;
            // The folders differ by name only; what stands in them must not.
            std::string out = run.out;
            for (std::size_t at; (at = out.find(root)) != std::string::npos;)
                out.replace(at, root.size(), "DIR");
            outputs.push_back(out);
        }
        for (const std::string& out : outputs) EXPECT_EQ(out, outputs.front());
    }
}

#if !defined(_WIN32)
// The question and its answers: "д" saves in either language, as "y" does.
TEST(CliLanguageTest, TheQuestionOnTheTerminal) {
    struct Answer {
        const Environment* env;
        const char* typed;
        const char* question;
        bool saved;
    };
    const Answer answers[] = {
        {&kRussian, "д\n", "Сохранить новое имя в этом же файле? [д/Н] ", true},
        {&kRussian, "y\n", "Сохранить новое имя в этом же файле? [д/Н] ", true},
        {&kRussian, "н\n", "Сохранить новое имя в этом же файле? [д/Н] ", false},
        {&kEnglish, "д\n", "Save the new name in this same file? [y/N] ", true},
        {&kEnglish, "n\n", "Save the new name in this same file? [y/N] ", false},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.typed);
        TempDir dir;
        const std::string path = dir.write("Kendo.ess", save_named("Kendo"));
        ProgramRun run =
            run_program_on_terminal(cli_path(), {"rename", path, "Dain"}, a.typed, dir, *a.env);
        EXPECT_NE(run.err.find(a.question), std::string::npos) << run.err;
        EXPECT_EQ(run.exit_code, a.saved ? 0 : 1) << run.out << run.err;
        if (a.env == &kRussian) expect_russian(run, dir);
    }
}

// The variables in the order the system's programs read them.
TEST(CliLanguageTest, TheLocaleVariablesInTheirOrder) {
    struct Order {
        Environment env;
        bool russian;
    };
    const Order orders[] = {
        {{"LC_ALL=C", "LC_MESSAGES=ru_RU.UTF-8", "LANG=ru_RU.UTF-8", "LANGUAGE"}, false},
        {{"LC_ALL", "LC_MESSAGES=ru_RU.UTF-8", "LANG=C", "LANGUAGE"}, true},
        {{"LC_ALL", "LC_MESSAGES", "LANG=ru_UA.UTF-8", "LANGUAGE"}, true},
        {{"LC_ALL", "LC_MESSAGES", "LANG=en_US.UTF-8", "LANGUAGE=ru:en"}, true},
        {{"LC_ALL", "LC_MESSAGES", "LANG=ru_RU.UTF-8", "LANGUAGE=en"}, false},
        {{"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE=ru"}, false},
    };
    for (const Order& o : orders) {
        TempDir dir;
        ProgramRun run = cli(dir, {"rename"}, o.env);
        EXPECT_EQ(run.err.find("Справка:") != std::string::npos, o.russian)
            << testing::PrintToString(o.env) << run.err;
    }
}
#endif

}  // namespace
}  // namespace duduziv::test
