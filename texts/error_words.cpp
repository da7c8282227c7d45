// The meanings of the I/O error codes, for people.
#include "texts/error_words.h"

#include <cerrno>
#include <cstring>

namespace duduziv::texts {

namespace {

// What the code means and what to do; the system's own number refines a few. A raw number
// of the system (one the file routines have no code for) is only that number.
std::string meaning(int code, [[maybe_unused]] int system_code, bool raw, const Words& words) {
    switch (raw ? 0 : code) {
        case kFileNotFound:
            return words.tr("the file is not there; check the path and try again");
        case kPathNotFound:
            return words.tr(
                "the path is not valid, or a folder on it is not there; check the path");
        case kTooManyOpenFiles:
            return words.tr("too many files are open; close some programs and try again");
        case kAccessDenied:
#if !defined(_WIN32)
            if (system_code == EROFS)
                return words.tr(
                    "the file system is read-only; copy the save to a writable folder and try "
                    "again");
#endif
            return words.tr(
                "access denied: the file or its folder is read-only, or belongs to another "
                "user; make it writable and try again");
        case kSharingViolation:
            return words.tr(
                "another program holds the file (the game, perhaps); close it and try again");
        case kNotSupported:
            return words.tr("the file system cannot do this here");
        case kFileExists:
            return words.tr("a file of that name stands in the way; move it and try again");
        case kShortRead:
            return words.tr(
                "the file ends before the data it must hold; it is cut short or damaged");
        case kShortWrite:
        case kDiskFull:
            return words.tr("the disk is full; make room and try again");
        case kFileNotAssigned:
        case kFileNotOpen:
            return words.tr("the file was not open, a fault of the program; run the command again");
        case kNegativeSeek:
            return words.tr(
                "a place before the start of the file was asked for; the file is damaged");
        case kFileTooLarge:
            return words.tr("the file is too large (2 GiB or more) to be a saved game");
        default:
            break;
    }
#if !defined(_WIN32)
    // A number of the system that has no code of ours: the system's own words for it, which
    // are English without an installed locale; in Russian the number says it.
    if (system_code != 0 && words.language() == Language::English) {
        std::string text = std::strerror(system_code);
        if (!text.empty() && text[0] >= 'A' && text[0] <= 'Z') text[0] = char(text[0] - 'A' + 'a');
        return text;
    }
#endif
    return words.tr("an error of the system");
}

}  // namespace

std::string io_error_sentence(const IoError& error, const Words& words) {
    // No call failed: the program refused what is no file, and its code would tell of rights.
    if (error.not_regular_file())
        return words.tr(
            "not a regular file (a folder, a pipe or a device), so no saved game is read from it "
            "or written to it: name a save's own file");
    const bool raw = error.what() != io_error_message(error.code());
    const std::string what = meaning(error.code(), error.system_code(), raw, words);
    if (error.system_code() != 0 && error.system_code() != error.code())
        return fill(words.tr("I/O error {code}, system code {system}: {meaning}"),
                    {{"code", error.code()}, {"system", error.system_code()}, {"meaning", what}});
    return fill(words.tr("I/O error {code}: {meaning}"),
                {{"code", error.code()}, {"meaning", what}});
}

}  // namespace duduziv::texts
