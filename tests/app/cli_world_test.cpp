// duduziv-cli met by the world at its system calls: another program writing the save at a
// chosen moment (a command run by a preloaded library just before one call) and at random
// moments (a second process), a second duduziv-cli, kill -9, file systems without unnamed
// files, exchanges or hard links, a real access control list and extended attributes. The
// counts of the random runs are small here; DUDUZIV_WORLD_RUNS sets them (tests/app/world.sh).
#include <acl/libacl.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "savefile/locate_name.h"
#include "support/save_builder.h"

namespace duduziv::test {
namespace {

using Env = std::map<std::string, std::string>;

int runs(int usual) {
    const char* asked = std::getenv("DUDUZIV_WORLD_RUNS");
    return asked ? std::max(1, std::atoi(asked) * usual / 10) : usual;
}

// The environment that preloads the hook library with `fail` ("call:errno,...") and, before
// the call `before`, the shell command `command`.
Env hooked(const std::string& fail, const std::string& before = "",
           const std::string& command = "") {
    const char* asan = std::getenv("ASAN_OPTIONS");
    Env env{{"LD_PRELOAD", DUDUZIV_HOOK_LIB},
            // A sanitized build's runtime is not the first library once another is preloaded.
            {"ASAN_OPTIONS",
             std::string(asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0"}};
    if (!fail.empty()) env["DUDUZIV_HOOK_FAIL"] = fail;
    if (!before.empty()) env["DUDUZIV_HOOK_BEFORE"] = before;
    if (!command.empty()) env["DUDUZIV_HOOK_COMMAND"] = command;
    return env;
}

// Starts `program` with `args` and `env` added, its output and errors into files in `dir`.
pid_t start(const TempDir& dir, const std::string& program, const std::vector<std::string>& args,
            const Env& env = {}, const std::string& tag = "") {
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    const std::string out = dir.file(".out" + tag), err = dir.file(".err" + tag);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const auto& [key, value] : env) setenv(key.c_str(), value.c_str(), 1);
    const int none = open("/dev/null", O_RDONLY);
    const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (none < 0 || o < 0 || e < 0 || dup2(none, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
        _exit(127);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

struct Ended {
    int status = 0;
    std::string out, err;
    bool exited(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
    bool saved() const { return exited(0) && out.rfind("saved: ", 0) == 0; }
};

Ended wait_for(const TempDir& dir, pid_t pid, const std::string& tag = "") {
    Ended ended;
    while (waitpid(pid, &ended.status, 0) < 0 && errno == EINTR) {
    }
    // (A program killed at once may not have opened them yet.)
    auto read_if_there = [](const std::string& path) {
        return std::filesystem::exists(path) ? read_file(path) : Bytes();
    };
    ended.out = read_if_there(dir.file(".out" + tag));
    ended.err = read_if_there(dir.file(".err" + tag));
    std::filesystem::remove(dir.file(".out" + tag));
    std::filesystem::remove(dir.file(".err" + tag));
    return ended;
}

Ended cli(const TempDir& dir, const std::vector<std::string>& args, const Env& env = {}) {
    return wait_for(dir, start(dir, DUDUZIV_CLI_EXE, args, env));
}

// The folder the saves stand in, apart from the programs' outputs.
std::string saves_folder(const TempDir& dir) {
    const std::string folder = dir.file("saves");
    std::filesystem::create_directories(folder);
    return folder;
}

// `bytes` as the save "a.ess" in the saves folder; its path.
std::string save_in(const TempDir& dir, const Bytes& bytes) {
    const std::string path = saves_folder(dir) + "/a.ess";
    write_file(path, bytes);
    return path;
}

ChainedLayout named(std::string name, std::size_t filler = 0) {
    ChainedLayout layout;
    layout.name = std::move(name);
    if (filler) layout.after_player = record("CELL", Bytes(filler, '\x5A'));
    return layout;
}

ino_t inode_of(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

const std::string kChanged = "refused: the save was changed by another program since it was read";

// Another program puts its save at the path, or writes it into the save, at the last moment
// before the grow's replace or the in-place save's flush, or just as the lock is taken: that
// save stays at the path, and the grow or the rename is refused as changed, never "saved".
// The same character's newer save differs only in bytes away from the places: where the grow
// holds no lease its bytes tell, and where it holds one the game's open of the file tells.
TEST(CliWorldTest, ASaveWrittenAtTheLastMomentStaysAtThePath) {
    enum class Game { Renames_Over, Writes_Into, Writes_Into_Leased };
    struct Case {
        const char* what;
        const char* name;  // grown when longer than "Marina"
        const char* before;
        Game game;
        bool same_character;  // the game's save holds "Marina" too, a day later
    };
    const Case cases[] = {
        {"grow: put at the path before the exchange", "Marina the Bold", "exchange",
         Game::Renames_Over, false},
        {"grow: written into it before the exchange", "Marina the Bold", "exchange",
         Game::Writes_Into, false},
        {"grow: the same character's, written into it before the exchange", "Marina the Bold",
         "exchange", Game::Writes_Into, true},
        {"grow, leased: the same character's, written into it before the exchange",
         "Marina the Bold", "exchange", Game::Writes_Into_Leased, true},
        {"grow: put at the path as the lock is taken", "Marina the Bold", "flock",
         Game::Renames_Over, false},
        {"in place: put at the path before the flush", "Olga", "fdatasync", Game::Renames_Over,
         false},
        {"in place: written into it before the flush", "Olga", "fdatasync", Game::Writes_Into,
         false},
        {"in place: put at the path as the lock is taken", "Olga", "flock", Game::Renames_Over,
         false},
    };
    const Bytes original = make_chained_save({}).bytes;
    ChainedLayout a_day_later;
    a_day_later.days_passed = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes newer =
            make_chained_save(c.same_character ? a_day_later : named("Dagny")).bytes;
        if (c.same_character) {
            ASSERT_EQ(newer.size(), original.size());
        }
        TempDir dir;
        const std::string path = save_in(dir, original);
        const std::string folder = saves_folder(dir);
        const std::string incoming = dir.write("incoming", newer);
        std::string command;
        std::string fail;
        switch (c.game) {
            case Game::Renames_Over:
                command = "mv " + quoted(incoming) + " " + quoted(path);
                break;
            case Game::Writes_Into:
                // (A command that writes into the save would wait for the lease, which its own
                // program holds while it waits for the command: without it the bytes tell.)
                command = "cat " + quoted(incoming) + " > " + quoted(path);
                fail = "lease:13";
                break;
            case Game::Writes_Into_Leased:
                // The game's open waits for the lease to end; the command goes on once the kernel
                // shows the lease breaking, and the game writes its save after the program ends it.
                command = "cat " + quoted(incoming) + " > " + quoted(path) + " & i=$(stat -c %i " +
                          quoted(path) +
                          "); n=0; until grep -q \"BREAKING.*:$i \" /proc/locks || " +
                          "[ $n -ge 1000 ]; do sleep 0.01; n=$((n + 1)); done";
                break;
        }
        const Ended run =
            cli(dir, {"rename", "--yes", "--grow", path, c.name}, hooked(fail, c.before, command));
        EXPECT_TRUE(run.exited(1)) << run.status << run.out << run.err;
        EXPECT_EQ(run.err.rfind(kChanged, 0), 0u) << run.err;
        // The game, its open let go, writes on after the program has ended.
        for (int i = 0; i < 1000 && read_file(path) != newer; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(read_file(path), newer);
        EXPECT_EQ(names_in(std::filesystem::path(folder)), std::vector<std::string>{"a.ess"});
    }
}

// Where the file system makes no unnamed file (vfat, exFAT, FUSE: EOPNOTSUPP, EINVAL) or
// exchanges no two files, the grow falls back to a named new file renamed over the save.
TEST(CliWorldTest, WithoutUnnamedFilesOrExchangesTheGrowFallsBack) {
    const char* plans[] = {"tmpfile:95", "tmpfile:22", "exchange:22", "exchange:95",
                           "tmpfile:95,exchange:22"};
    const Bytes original = make_chained_save({}).bytes;
    const Bytes grown = make_chained_save(named("Marina the Bold")).bytes;
    for (const char* plan : plans) {
        SCOPED_TRACE(plan);
        TempDir dir;
        const std::string path = save_in(dir, original);
        const std::string folder = saves_folder(dir);
        const Ended run =
            cli(dir, {"rename", "--yes", "--grow", path, "Marina the Bold"}, hooked(plan));
        EXPECT_TRUE(run.saved()) << run.status << run.out << run.err;
        EXPECT_EQ(read_file(path), grown);
        EXPECT_EQ(read_file(path + ".bak"), original);
        EXPECT_EQ(names_in(std::filesystem::path(folder)),
                  (std::vector<std::string>{"a.ess", "a.ess.bak"}));
    }
}

// strace run with `args` before duduziv-cli's; false where strace is not installed.
bool strace_cli(const TempDir& dir, const std::vector<std::string>& strace_args,
                const std::vector<std::string>& args, Ended& ended) {
    const std::string strace = DUDUZIV_STRACE;
    if (strace.empty()) return false;
    std::vector<std::string> words = {"-f", "-qq", "-o", "/dev/null"};
    words.insert(words.end(), strace_args.begin(), strace_args.end());
    words.push_back(DUDUZIV_CLI_EXE);
    words.insert(words.end(), args.begin(), args.end());
    const char* asan = std::getenv("ASAN_OPTIONS");
    // The leak checker of a sanitized build cannot run under a tracer.
    ended = wait_for(dir, start(dir, strace, words,
                                {{"ASAN_OPTIONS", std::string(asan ? std::string(asan) + ":" : "") +
                                                      "detect_leaks=0"}}));
    return true;
}

// link() refused with EPERM, as vfat and exFAT refuse it on Linux: the backup is a copy.
TEST(CliWorldTest, ALinkRefusedWithEpermFallsBackToACopiedBackup) {
    TempDir dir;
    const std::string folder = saves_folder(dir);
    const std::string path = folder + "/a.ess";
    const Bytes original = make_chained_save({}).bytes;
    write_file(path, original);
    const ino_t before = inode_of(path);
    Ended run;
    if (!strace_cli(dir, {"-e", "inject=link:error=EPERM"},
                    {"rename", "--yes", "--grow", path, "Marina the Bold"}, run))
        GTEST_SKIP() << "strace is not installed";
    EXPECT_TRUE(run.saved()) << run.status << run.out << run.err;
    EXPECT_EQ(read_file(path + ".bak"), original);
    EXPECT_NE(inode_of(path + ".bak"), before);  // a copy, not the save's second name
    EXPECT_EQ(names_in(std::filesystem::path(folder)),
              (std::vector<std::string>{"a.ess", "a.ess.bak"}));
}

std::string acl_text(const std::string& path) {
    acl_t acl = acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (!acl) return "none";
    char* text = acl_to_any_text(acl, nullptr, ',', TEXT_NUMERIC_IDS);
    std::string result = text ? text : "";
    acl_free(text);
    acl_free(acl);
    return result;
}

std::string xattr_of(const std::string& path, const char* name) {
    char value[64] = {};
    const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? "none" : std::string(value, static_cast<std::size_t>(n));
}

constexpr uid_t kNobody = 65534;

// A save whose ACL lets another user write it, with an extended attribute of its own: the
// grown save keeps both, so that user may still rename it; where the new file could not keep
// them (the file system refuses the attributes), the grow is refused before anything is written.
TEST(CliWorldTest, TheGrowKeepsARealAclAndExtendedAttributes) {
    TempDir dir;
    const std::string folder = saves_folder(dir);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::string path = folder + "/a.ess";
    const Bytes original = make_chained_save({}).bytes;
    write_file(path, original);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    const std::string granted =
        "user::rw-,user:" + std::to_string(kNobody) + ":rw-,group::r--,mask::rw-,other::r--";
    acl_t acl = acl_from_text(granted.c_str());
    ASSERT_NE(acl, nullptr);
    if (acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl) != 0) {
        acl_free(acl);
        GTEST_SKIP() << "this file system keeps no access control lists";
    }
    acl_free(acl);
    if (setxattr(path.c_str(), "user.duduziv", "kept", 4, 0) != 0)
        GTEST_SKIP() << "this file system keeps no extended attributes of users";
    const std::string before = acl_text(path);

    Ended refused;
    if (strace_cli(dir, {"-e", "inject=fsetxattr:error=EOPNOTSUPP"},
                   {"rename", "--yes", "--grow", path, "Marina the Bold"}, refused)) {
        EXPECT_TRUE(refused.exited(1)) << refused.out << refused.err;
        EXPECT_NE(refused.err.find("access control list or extended attributes"), std::string::npos)
            << refused.err;
        EXPECT_EQ(read_file(path), original);
        EXPECT_EQ(names_in(std::filesystem::path(folder)), std::vector<std::string>{"a.ess"});
    }

    const Ended run = cli(dir, {"rename", "--yes", "--grow", path, "Marina the Bold"});
    ASSERT_TRUE(run.saved()) << run.out << run.err;
    EXPECT_EQ(acl_text(path), before);
    EXPECT_EQ(xattr_of(path, "user.duduziv"), "kept");
    if (geteuid() != 0) return;
    // That other user renames it next.
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
        const int none = open("/dev/null", O_RDWR);
        dup2(none, 0), dup2(none, 1), dup2(none, 2);
        execl(DUDUZIV_CLI_EXE, DUDUZIV_CLI_EXE, "rename", "--yes", path.c_str(), "Olga", nullptr);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(read_file(path).find("Olga"), std::string::npos);
}

// A large save, for runs long enough to be met half-way (about 8 MB, a few tens of ms).
Bytes large_save(const std::string& name) {
    return make_chained_save(named(name, 8u << 20)).bytes;
}

// `save` with every `from` in it written over by `to` and zero bytes up to `from`'s length, as a
// rename in place leaves the name field and the player's record.
Bytes renamed_in_place(Bytes save, const std::string& from, const std::string& to) {
    std::string padded = to;
    padded.resize(from.size(), '\0');
    for (std::size_t at = save.find(from); at != Bytes::npos; at = save.find(from, at))
        save.replace(at, from.size(), padded);
    return save;
}

// The time a grow of `bytes` takes here, measured once.
std::chrono::microseconds grow_time(const Bytes& bytes) {
    TempDir dir;
    const std::string path = save_in(dir, bytes);
    const auto begun = std::chrono::steady_clock::now();
    cli(dir, {"rename", "--yes", "--grow", path, "Marina the Unbroken"});
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 begun);
}

// A moment from the start to half as long again as `span`.
std::chrono::microseconds some_moment(std::mt19937& random, std::chrono::microseconds span) {
    return std::chrono::microseconds(
        std::uniform_int_distribution<long>(0, 3 * span.count() / 2)(random));
}

// The sanitizers stretch every moment of the program, the instant of the replace too (its few
// calls that change names one after another), in which a kill leaves a name behind.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kStretched = true;
#else
constexpr bool kStretched = false;
#endif

// Whether the folder of `path` stands as a grow killed in the instant of its replace leaves
// it, when only names change one call after another: the new file named beside the save
// (before the exchange), or the save moved out to that name (after it), the backup maybe made;
// every file whole, the original and the grown save each at one name or more.
bool killed_in_the_replace(const std::string& path, const Bytes& original, const Bytes& grown) {
    const std::vector<std::string> names = names_in(std::filesystem::path(path).parent_path());
    const bool backup = names == std::vector<std::string>{"a.ess", "a.ess.bak", "a.ess.tmp"};
    if (!backup && names != std::vector<std::string>{"a.ess", "a.ess.tmp"}) return false;
    if (backup && read_file(path + ".bak") != original) return false;
    const Bytes at_path = read_file(path), beside = read_file(path + ".tmp");
    return (at_path == original && beside == grown) ||
           (backup && at_path == grown && beside == original);
}

// Kill -9 at any moment of a grow: afterwards the folder holds the save as it was, alone, or
// the grown save and its backup; never a new file or a backup that is still the save, but for
// the instant of the replace (a few calls that change names, one after another), which the
// next run names: a run or two of twenty may meet it (a sanitized program stretches it, and
// there it is only counted).
TEST(CliWorldTest, AGrowKilledAtAnyMomentLeavesNothingBehind) {
    const Bytes original = large_save("Marina");
    const Bytes grown = large_save("Marina the Unbroken");
    const auto span = grow_time(original);
    std::mt19937 random(20261225);
    int kept = 0, done = 0, instant = 0, left = 0;
    const int n = runs(20);
    for (int i = 0; i < n; ++i) {
        TempDir dir;
        const std::string path = save_in(dir, original);
        const std::string folder = saves_folder(dir);
        const pid_t pid =
            start(dir, DUDUZIV_CLI_EXE, {"rename", "--yes", "--grow", path, "Marina the Unbroken"});
        std::this_thread::sleep_for(some_moment(random, span));
        kill(pid, SIGKILL);
        wait_for(dir, pid);
        const std::vector<std::string> names = names_in(std::filesystem::path(folder));
        if (names == std::vector<std::string>{"a.ess"} && read_file(path) == original) {
            ++kept;
        } else if (names == std::vector<std::string>{"a.ess", "a.ess.bak"} &&
                   read_file(path) == grown && read_file(path + ".bak") == original) {
            ++done;
        } else if (killed_in_the_replace(path, original, grown)) {
            ++instant;
        } else {
            ++left;
            if (!kStretched)
                ADD_FAILURE() << "run " << i << " left: " << testing::PrintToString(names);
        }
    }
    if (!kStretched) {
        EXPECT_LE(instant, std::max(2, n / 10))
            << "killed in the replace " << instant << " times: it is no instant";
    }
    std::cout << "killed grows: " << n << ", the save kept " << kept << ", grown " << done
              << ", killed in the instant of the replace " << instant << ", leftovers " << left
              << "\n";
}

// Two duduziv-cli growing the same save at once: no rename is lost. Where one was at work, the
// other is refused (busy, or changed since it read the save), and the save holds the name of
// the one that saved with the original as its backup; where one ended before the other read
// the save, both save, one after the other, each backup the save before it.
TEST(CliWorldTest, TwoGrowsAtOnceLoseNoRename) {
    const Bytes original = large_save("Marina");
    const std::string names[] = {"Marina the First", "Marina the Second"};
    int one = 0, both = 0, none = 0;
    const int n = runs(10);
    for (int i = 0; i < n; ++i) {
        TempDir dir;
        const std::string path = save_in(dir, original);
        const std::string folder = saves_folder(dir);
        const pid_t a =
            start(dir, DUDUZIV_CLI_EXE, {"rename", "--yes", "--grow", path, names[0]}, {}, "a");
        const pid_t b =
            start(dir, DUDUZIV_CLI_EXE, {"rename", "--yes", "--grow", path, names[1]}, {}, "b");
        const Ended ended[] = {wait_for(dir, a, "a"), wait_for(dir, b, "b")};
        SCOPED_TRACE("run " + std::to_string(i) + ": " + ended[0].out + ended[0].err +
                     ended[1].out + ended[1].err);
        if (ended[0].saved() && ended[1].saved()) {
            ++both;
            // The later one renamed the earlier one's save. The second name is the longer: after
            // the first, it grows that save and keeps it as its backup; the first fits in the
            // second's save, which is renamed in place and keeps no backup.
            const Bytes now = read_file(path);
            EXPECT_EQ(read_file(path + ".bak"), original);
            if (now == large_save(names[1])) {
                EXPECT_EQ(read_file(path + ".1.bak"), large_save(names[0]));
            } else {
                EXPECT_EQ(now, renamed_in_place(large_save(names[1]), names[1], names[0]));
                EXPECT_FALSE(std::filesystem::exists(path + ".1.bak"));
            }
            continue;
        }
        if (!ended[0].saved() && !ended[1].saved()) {
            ++none;
            EXPECT_EQ(read_file(path), original);
            continue;
        }
        ++one;
        const int saver = ended[0].saved() ? 0 : 1;
        const Ended& other = ended[1 - saver];
        EXPECT_TRUE(other.err.find("another Duduziv is at work on this file") !=
                        std::string::npos ||
                    other.err.rfind(kChanged, 0) == 0)
            << other.err;
        EXPECT_EQ(read_file(path), large_save(names[saver]));
        EXPECT_EQ(read_file(path + ".bak"), original);
    }
    std::cout << "pairs of grows: " << n << ", one saved " << one << ", both in turn " << both
              << ", neither " << none << "\n";
}

// Whether the process `pid` is still at work: not ended, nor waiting to be reaped.
bool running(pid_t pid) {
    std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat_line;
    if (!std::getline(stat_file, stat_line)) return false;
    // The state follows the name, which is in parentheses and may hold any byte.
    const std::size_t after_name = stat_line.rfind(')');
    return after_name != std::string::npos && after_name + 2 < stat_line.size() &&
           stat_line[after_name + 2] != 'Z';
}

// Whether the process `pid` holds a lock of its own (flock) on the file at `path`.
bool holds_lock(pid_t pid, const std::string& path) {
    struct stat facts {};
    if (stat(path.c_str(), &facts) != 0) return false;
    std::ifstream locks("/proc/locks");
    const std::string owner = " " + std::to_string(pid) + " ";
    const std::string inode = ":" + std::to_string(facts.st_ino) + " ";
    for (std::string line; std::getline(locks, line);)
        if (line.find("FLOCK") != std::string::npos && line.find(owner) != std::string::npos &&
            line.find(inode) != std::string::npos)
            return true;
    return false;
}

// Another program (the game) saving into the same file at a random moment: it opens the file
// by its path, truncates it and writes its save. The moment is counted from when `writer`
// holds its lock on the file, where one is given (it has loaded the save by then: a load
// meeting the game's half-written save is another story), or from the start. Returns its
// process; `snapshot` gets what it found in the file before it wrote.
pid_t start_game(const std::string& path, const Bytes& save, std::chrono::microseconds delay,
                 const std::string& snapshot, pid_t writer = 0) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    // A writer that ends (or is refused) before the game sees its lock lets the game go then.
    while (writer && !holds_lock(writer, path) && running(writer))
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::this_thread::sleep_for(delay);
    const int fd = open(path.c_str(), O_RDWR);
    if (fd < 0) _exit(2);
    Bytes found;
    char buffer[1 << 16];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        found.append(buffer, static_cast<std::size_t>(n));
    const int out = open(snapshot.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || write(out, found.data(), found.size()) != static_cast<ssize_t>(found.size()))
        _exit(3);
    close(out);
    if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0 ||
        write(fd, save.data(), save.size()) != static_cast<ssize_t>(save.size()))
        _exit(4);
    close(fd);
    _exit(0);
}

bool game_ended_well(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Grows met by the game saving at random moments once the grow holds its lock (from then to a
// quarter of a whole grow's time later, the most of them while it copies and replaces): the
// game's save is at the path afterwards every time, and a grow that says saved kept the save it
// read as the backup. Without the lease (DUDUZIV_WORLD_NO_LEASE: refused as to another owner)
// the game may open the save before the replace and write after the last check: then its save
// is in the backup only; that is counted, not failed (so too in a sanitized program, which
// stretches the instant between the exchange and the lease's end).
TEST(CliWorldTest, GrowsOverlappingTheGamesSaveLeaveTheGamesSaveAtThePath) {
    const bool lease = std::getenv("DUDUZIV_WORLD_NO_LEASE") == nullptr;
    const Bytes original = large_save("Marina");
    // The game's newer save has the size of the one read, as the same character's saves often
    // have: its size tells nothing, and a read that meets its truncation finds the size again.
    const Bytes game_save = large_save("Dagnya");
    ASSERT_EQ(game_save.size(), original.size());
    const auto span = grow_time(original);
    std::mt19937 random(1225);
    int saved = 0, refused = 0, window = 0;
    const int n = runs(30);
    for (int i = 0; i < n; ++i) {
        TempDir dir;
        const std::string path = save_in(dir, original);
        const std::string folder = saves_folder(dir);
        const pid_t grow =
            start(dir, DUDUZIV_CLI_EXE, {"rename", "--yes", "--grow", path, "Marina the Unbroken"},
                  lease ? Env{} : hooked("lease:13"));
        const pid_t game =
            start_game(path, game_save, some_moment(random, span / 6), dir.file("snapshot"), grow);
        const Ended ended = wait_for(dir, grow);
        ASSERT_TRUE(game_ended_well(game));
        const Bytes now = read_file(path);
        if (ended.saved()) {
            ++saved;
            if (lease && !kStretched) {
                EXPECT_EQ(read_file(path + ".bak"), original) << "run " << i;
            }
        } else {
            ++refused;
            EXPECT_EQ(ended.err.rfind(kChanged, 0), 0u) << ended.err;
        }
        if (now != game_save) {
            ++window;
            if (lease && !kStretched)
                ADD_FAILURE() << "run " << i << ": the game's save is not at the path";
            // Only a game that opened the save before the replace (it found the save the
            // grow read) can have written it after the last check.
            EXPECT_EQ(read_file(dir.file("snapshot")), original)
                << "run " << i << ": the game opened the new file and its save is not there";
        }
    }
    std::cout << "grows met by the game" << (lease ? "" : " (no lease)") << ": " << n << ", saved "
              << saved << ", refused as changed " << refused << ", the game's save not at the path "
              << window << "\n";
}

// The same save renamed in place while the game writes another character's save of another
// size into it: "saved" only where the file then held the loaded save with the new name in
// both places (what the game found before writing, or what stands there still). Where the
// game had the file open already (no lease to be had), the name may land in the game's save
// after the last check before the write; that save is then refused as changed, and counted.
TEST(CliWorldTest, InPlaceRenamesOverlappingTheGamesSaveSayOnlyWhatTheyDid) {
    const Bytes original = make_chained_save(named("Marina", 1u << 20)).bytes;
    const ChainedSave other = make_chained_save(named("Kendo", 1u << 19));
    const ChainedSave ours = make_chained_save(named("Marina", 1u << 20));
    auto renamed = [](const ChainedSave& save, std::size_t length) {
        std::string written = "Ola";
        written.resize(length, '\0');
        return with(with(save.bytes, save.name_field, written), save.fnam_data, written);
    };
    const Bytes ours_renamed = renamed(ours, 6), other_renamed = renamed(other, 5);
    std::mt19937 random(2026);
    int saved = 0, refused = 0, mixed = 0;
    const int n = runs(50);
    for (int i = 0; i < n; ++i) {
        TempDir dir;
        const std::string path = save_in(dir, original);
        const std::string folder = saves_folder(dir);
        const pid_t rename = start(dir, DUDUZIV_CLI_EXE, {"rename", "--yes", path, "Ola"});
        const pid_t game = start_game(
            path, other.bytes,
            std::chrono::microseconds(std::uniform_int_distribution<long>(0, 4000)(random)),
            dir.file("snapshot"));
        const Ended ended = wait_for(dir, rename);
        ASSERT_TRUE(game_ended_well(game));
        const Bytes now = read_file(path), found = read_file(dir.file("snapshot"));
        const bool mix = now != other.bytes && now != other_renamed;
        mixed += mix;
        if (ended.saved()) {
            ++saved;
            EXPECT_FALSE(mix) << "run " << i << ": saved into the game's save";
            // The game read the file after the rename (or before it, and wrote its save after),
            // or the rename came after the game's whole save.
            EXPECT_TRUE(found == ours_renamed || found == original || now == other_renamed)
                << "run " << i << ": saved, but the file did not hold the new name";
        } else {
            ++refused;
            EXPECT_TRUE(found == original || found == other.bytes) << "run " << i;
        }
    }
    std::cout << "renames in place met by the game: " << n << ", saved " << saved << ", not saved "
              << refused << " (of them the name in the game's save " << mixed << ")\n";
}

}  // namespace
}  // namespace duduziv::test
