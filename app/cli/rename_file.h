// One saved game renamed, as `rename` and `rename-all` both do it: save, then report.
#pragma once

#include <optional>
#include <string>

#include "actions/rename_loaded_save.h"
#include "app/cli/cli_io.h"
#include "app/cli/load_report.h"
#include "savefile/write_new_name.h"

namespace duduziv::cli {

// A stored name holds at most this many bytes, and so does a new one.
inline constexpr std::size_t kLongestName = kNameBytesRead;

// Why a save whose stored name is empty takes no new name without --grow (show tells it, and
// rename refuses the call).
std::string empty_stored_name(const texts::Words& words);

struct RenameOptions {
    bool grow = false;      // a new name longer than the stored one rewrites the file
    bool new_time = false;  // the file's time becomes the time of the writing
};

// The write's options for a save renamed from the command line.
inline WriteOptions write_options(bool grow, bool new_time) {
    return WriteOptions{.grow = grow, .time = new_time ? SaveTime::Now : SaveTime::Keep_Order};
}

// What became of one file, for the report.
struct RenameReport {
    std::string file;  // UTF-8 path
    std::string outcome;
    bool saved = false;  // the save holds the new name now (written, or held already)
    std::optional<std::string> name_bytes;  // the name written or to be written (Windows-1251)
    std::optional<std::string> message;     // the window's text
    std::optional<std::string> refusal;     // refused: the refusal's token
    std::optional<int> code;                // io_error only
    int system_code = 0;                    // io_error only: the system's own number, 0 for none
    bool rewritten = false;                 // the file was rewritten to grow the name
    std::optional<std::string> backup;
    std::vector<std::string> leftovers;  // an earlier run's new files beside the save
    std::uint32_t other_names = 0;       // rewritten: the save's other names keep the old save
    std::optional<JsonObject> disagreeing_places;  // the two places' names, where they differed
    std::string line;                              // the text report, without the file's name
    bool line_is_error = false;                    // it goes to standard error
    bool names_file = false;  // `rename` puts the file's name in front (the load's failures)
};

// The report of a load that found no name.
RenameReport load_failure(const std::string& file, const LoadReport& load);

// A change of name for people: "Kendo" -> "Dain", each name quoted (Windows-1251 in).
std::string change(const std::string& old_name, const std::string& new_name);

// The report of a save that holds the new name already: nothing is written.
RenameReport unchanged(const std::string& file, const RenamingState& state,
                       const texts::Words& words);

// Saves `new_name` (Windows-1251, 1 to 31 bytes; longer than the stored name only with
// `grow`) into the loaded `state` after `ask`. I/O errors become the outcome io_error. Once
// the user has said yes, a Ctrl-C, kill or hang-up is held in `held` until the caller has
// printed the report and lets it go: the program then ends, its outcome told. The text line
// is in the language of `words`.
RenameReport save_loaded(const std::string& file, RenamingState& state, const std::string& new_name,
                         const RenameOptions& options, const AskSave& ask,
                         std::optional<HeldSignals>& held, const texts::Words& words);

// The report of a save of `new_name` over `old_name` (both Windows-1251) that came to `attempt`.
RenameReport saved_report(const std::string& file, const std::string& old_name,
                          const std::string& new_name, const SaveAttempt& attempt,
                          const texts::Words& words);

// Where the save's two places held different names when it was loaded (`record` is the
// player's record's): the report's text line says so, and its JSON gives both.
void note_disagreeing_places(RenameReport& report, const std::string& stored,
                             const std::optional<std::string>& record, const texts::Words& words);

// The report as one JSON object: file, outcome, name, name_bytes, message, rewritten,
// backup (and backup_bytes where it is not UTF-8), other_names, leftovers,
// disagreeing_places, and code with system_code for an I/O error.
std::string json_report(const RenameReport& report);

// The report's text line as `rename` prints it, and with the file's name always in front
// ("FILE: saved: A -> B") as `rename-all` prints it; control bytes escaped.
std::string text_report(const RenameReport& report);
std::string text_report_with_file(const RenameReport& report);

// Prints the report: as JSON on standard output, or as the text line `text` on standard
// output, or on standard error when the line tells an error; then flushes both.
void print_report(const RenameReport& report, bool json, const std::string& text, CliIo& io);

}  // namespace duduziv::cli
