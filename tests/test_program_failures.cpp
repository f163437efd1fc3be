// test_program_failures.cpp -- zarko-sim and zarko-assets run as a careless or hostile user
// would: bad numbers, special files, outputs onto inputs, full disks, endless input, signals.
// Each case ends with its exit code and one line naming what is wrong, and the folder holds
// exactly what it held before (or, where the run succeeds, that and the new outputs).
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "app/version.h"
#include "tests/folder_snapshot.h"

namespace fs = std::filesystem;

namespace {
// A demo's text with its crc line.
std::string sealed(const std::string& text) {
    // "crc ", eight hex digits and the newline make 13 characters, 14 with the terminating NUL, so
    // 32 bytes are enough.
    char line[32];
    // The sum covers every byte of the text, its last newline included, so the text passed in must
    // end with a newline: the crc line then starts a line of its own.
    std::snprintf(line, sizeof line, "crc %08lx\n",
                  crc32(0L, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
    return text + line;
}

// How a run ended: status is the raw word from waitpid, to be taken apart with WIFEXITED,
// WEXITSTATUS and WTERMSIG, and err is all the program wrote to stderr.
struct Ended {
    // If waitpid fails, -1 stays. It does not count as a normal exit, so a WIFEXITED check fails
    // on it.
    int status = -1;
    std::string err;
};

// The surroundings of one run. The tables fill it by position, so {"/dev/zero"} changes only stdin
// and {} keeps every default. The names are borrowed pointers: a string whose c_str() is put here
// must live until start has been called.
struct Start {
    // Reading /dev/null gives end of file at once, so a program that reads stdin does not wait for
    // a terminal.
    const char* in = "/dev/null";
    const char* out = "/dev/null";
    long fileSizeLimit = 0; // RLIMIT_FSIZE in bytes; 0: none
};

// Starts a program of the build in dir; a minute's alarm ends one that hangs.
pid_t start(const fs::path& dir, const std::vector<std::string>& argv, const Start& how,
            const fs::path& errFile) {
    // The parent returns at once with the child's pid while the program runs, which lets the
    // signal tests act on it midway. Each start needs its waitpid, through finish or directly, or
    // the ended child stays a zombie.
    pid_t pid = fork();
    if (pid == 0) {
        // The folder is entered before anything else, so relative names in argv mean files in dir.
        // _exit leaves without running the exit handlers or flushing the stdio buffers that fork
        // copied from the test process. 120 here and 121 below are codes no case expects, so a
        // failed start cannot pass for a result.
        if (chdir(dir.c_str()) != 0) _exit(120);
        // The output is opened without O_CREAT, so a regular file named in how.out must exist
        // already; the callers create it first. It is not truncated here either.
        int in = ::open(how.in, O_RDONLY), out = ::open(how.out, O_WRONLY);
        // All runs of a test share this file. O_TRUNC empties it each time, so that what finish
        // reads comes from this run alone.
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // The program sees only the three standard streams, as from a shell.
        close_range(3, ~0U, 0);
        // The limit is kept across execv. A write beyond it raises SIGXFSZ, whose default action
        // kills the process, and otherwise fails with EFBIG. The cases that set a limit expect
        // exit code 1 and "File too large", so the run has to get as far as the failed write.
        if (how.fileSizeLimit) {
            rlimit r{rlim_t(how.fileSizeLimit), rlim_t(how.fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &r);
        }
        // A pending alarm is kept across execv. If it goes off, SIGALRM ends the program, and
        // check reports the signal instead of an exit code.
        alarm(60);
        // execv wants an array of char pointers closed by a null one. It does not change the
        // strings, which makes the const_cast allowable, and the pointers stay good because argv
        // outlives the call.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only if execv failed, for example because the program was not built.
        _exit(121);
    }
    return pid;
}

// Blocks until the program has ended and only then reads its stderr, so the text is complete.
// errFile must be the one given to start.
Ended finish(pid_t pid, const fs::path& errFile) {
    Ended r;
    waitpid(pid, &r.status, 0);
    r.err = readAll(errFile);
    return r;
}

// The macro is a string literal, joined to the next one at compile time. The name holds a slash
// and execv makes no search through PATH, so the program run is the one in the build folder.
const std::string SIM = ZARKO_BUILD_DIR "/zarko-sim";
const std::string ASSETS = ZARKO_BUILD_DIR "/zarko-assets";

// One row of a table: the run and all that must be true after it. Rows are filled by position. The
// last two fields have defaults, so a row without them says that the run writes nothing in the
// folder and that its stdout is not looked at.
struct Case {
    const char* what;
    std::vector<std::string> argv;
    Start how;
    int exitCode;
    std::string err;                       // the whole of stderr; DIR stands for the folder
    std::vector<std::string> written = {}; // what the run writes, new or replaced; the rest
                                           // stays as it was
    std::optional<std::string> out = {};   // the whole of stdout, where it matters
};

// The folder under test is root/work, while the captured stderr and stdout lie beside it in root.
// Were they inside dir, each run would change the folder that check compares before and after.
struct ProgramFailures : ::testing::Test {
    fs::path root, dir, errFile;
    void SetUp() override {
        // The data files are made by the build. Without them the cases would fail for reasons of
        // their own, so the fixture stops here; a fatal failure in SetUp keeps the test body from
        // running.
        ASSERT_TRUE(fs::exists(ZARKO_BUILD_DIR "/data/Kv.Pal"));
        // mkdtemp writes the name it chose over the six X's, so it needs a string it may change,
        // and tmpl holds the real path afterwards. Each test gets a folder of its own and can run
        // beside others.
        std::string tmpl = (fs::temp_directory_path() / "zarko-failures-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        dir = root / "work";
        errFile = root / "stderr.txt";
    }
    void TearDown() override { fs::remove_all(root); }

    // The working folder: the data files in data/, a key script, a short one too long for a
    // line, an empty frames folder, a FIFO nobody writes, an old data set and a damaged one.
    void freshFolder() {
        // Everything is removed and built again, so no case sees what an earlier one left, and the
        // order of a table's rows does not matter to the runs.
        fs::remove_all(dir);
        // This makes dir as well as pngs, and has to come before the copy below, which creates
        // data but not the folder above it.
        fs::create_directories(dir / "pngs");
        fs::copy(ZARKO_BUILD_DIR "/data", dir / "data");
        // Besides serving as a key script, this file is the plain text file that other cases name
        // where a folder or a PNG is wanted.
        std::ofstream(dir / "k.keys") << "1 space down\n3 esc down\n";
        // 4097 digits and the 9 characters of " esc down" make a line of 4106 bytes, over the
        // limit of 4096 named in the expected message.
        std::ofstream(dir / "long.keys") << std::string(4097, '1') << " esc down\n";
        // A NUL, DEL and an e acute, then a word that reaches its 32nd byte inside another.
        std::ofstream(dir / "binary", std::ios::binary)
            << std::string("\0\x7f\xc3\xa9", 4) + std::string(27, 'x') + "\xc3\xa9 esc down\n";
        // A readable PNG for the cases that take a picture. The presenter's last case needs it to
        // have a size other than 320 x 200.
        std::ofstream(dir / "in.png") << readAll(ZARKO_BUILD_DIR "/data/zarko.png");
        // Opening a FIFO to read normally blocks until someone opens it to write. A program that
        // did so without looking at the kind of file first would hang here until its alarm.
        ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
        // Each old file holds a short text of its own instead of real data, so a replaced file can
        // be told from a kept one. A failed run must leave all seven texts, a good one must change
        // all seven.
        fs::create_directories(dir / "set");
        for (const char* name : {"Kv.Pal", "ZarkoShp.Put", "ZarkEnem.Put", "ZarkLvl.Put",
                                 "ZarkoFnt.Put", "ZarkoEX.Put", "zarko.png"})
            std::ofstream(dir / "set" / name) << "the old " << name;
        // A full copy of the data in which only the ship bank is then damaged, so the run gets
        // past the other files and the message names ZarkoShp.Put.
        fs::copy(ZARKO_BUILD_DIR "/data", dir / "bad");
        std::string ship = readAll(dir / "bad/ZarkoShp.Put");
        // 7 bytes of header and the first 15 images, the length word still the whole file's
        std::size_t at = 7, images = 0;
        // Reads a signed 16-bit word stored low byte first. The casts to uint8_t are needed where
        // char is signed: a low byte of 0x80 or more would otherwise be extended with ones and
        // overwrite the high byte in the OR.
        auto word = [&](std::size_t i) {
            return int16_t(uint8_t(ship[i]) | uint8_t(ship[i + 1]) << 8);
        };
        for (; images < 15; ++images) {
            // An image begins with two words: eight times the bytes in a row, then the number of
            // rows. So words 160 and 10 mean 20 bytes by 10 rows, 200 bytes, and with the 4 bytes
            // of the words themselves 204.
            long size = long(word(at) / 8) * word(at + 2) + 4;
            // An image of odd size is followed by one filler byte: 49 bytes take up 50. Without
            // this step the next pair of words would be read one byte too early.
            at += std::size_t(size + size % 2);
        }
        // at now stands just behind image 15, so the cut falls between two images and the file
        // holds exactly the 15 that the expected message counts.
        std::ofstream(dir / "bad/ZarkoShp.Put", std::ios::binary) << ship.substr(0, at);
        std::ofstream(dir / "nan.demo") << sealed("zarko-demo 1 seed 1 clock recorded\n"
                                                  "1 clock 7fc00000\n1 end\n");
        // A sealed demo that runs to frame 5. Played on the damaged bank it must fail because of
        // the bank, and given to --keys it must be recognised by its first line.
        std::ofstream(dir / "five.demo") << sealed("zarko-demo 1 seed 1 clock virtual 43200\n"
                                                   "5 end\n");
    }

    // Builds a new folder, records it, runs the program to its end, then compares exit code,
    // stderr, stdout if asked, and the folder. The folder is left as the run made it until the
    // next freshFolder, and some tests read files from it after this returns.
    void check(const Case& c) {
        SCOPED_TRACE(c.what);
        freshFolder();
        Snapshot before = snapshot(dir);
        // A copy, because the case is const and stdout may have to be turned to the capture file.
        Start how = c.how;
        std::string outFile = (root / "stdout.txt").string();
        // Only a case that states its stdout gets the capture file. An expected "" demands that
        // nothing is printed, while an absent value leaves stdout where the case put it, such as
        // /dev/full.
        if (c.out) how.out = outFile.c_str();
        // Creates the file, since start opens it without O_CREAT, and empties it of what an
        // earlier case printed.
        std::ofstream(outFile).flush();
        Ended r = finish(start(dir, c.argv, how, errFile), errFile);
        // After a signal there is no exit code to compare, so the check stops here. A run ended by
        // its alarm shows up as SIGALRM.
        ASSERT_TRUE(WIFEXITED(r.status)) << "ended by signal " << WTERMSIG(r.status);
        EXPECT_EQ(WEXITSTATUS(r.status), c.exitCode);
        std::string err = c.err;
        // Only the first " DIR " is replaced, and the spaces around it stay. The message about
        // starting outside the data folder holds a second one, in "(--data DIR names another
        // folder)", which is the program's own wording and must remain.
        if (std::size_t at = err.find(" DIR "); at != std::string::npos)
            err.replace(at + 1, 3, dir.string());
        // The whole text is compared, so a second line or a stray warning fails the case too.
        EXPECT_EQ(r.err, err);
        if (c.out) { EXPECT_EQ(readAll(outFile), *c.out); }
        Snapshot after = snapshot(dir);
        // Each named file must exist now and differ from before. For a new file before[name]
        // inserts an empty entry, which is what it is compared with. The name is then erased from
        // both sides, so that the comparison after the loop covers just the files the run had no
        // business touching.
        for (const std::string& name : c.written) {
            EXPECT_TRUE(after.count(name)) << name << " was not written";
            EXPECT_NE(after[name], before[name]) << name << " was not written";
            after.erase(name);
            before.erase(name);
        }
        EXPECT_EQ(after, before) << "the folder changed";
    }
};

// Puts the program and a length of 5 frames in front of the case's own options. Cases that need
// another length, or none because they play a demo, write out SIM themselves.
std::vector<std::string> sim(std::vector<std::string> args) {
    args.insert(args.begin(), {SIM, "--frames", "5"});
    return args;
}

std::vector<std::string> assets(std::vector<std::string> args) {
    args.insert(args.begin(), ASSETS);
    return args;
}

// The names of the pictures for frames 1 to n, numbered with six digits: frame 5 is
// pngs/frame-000005.png.
std::vector<std::string> frames(int n) {
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "pngs/frame-%06d.png", i);
        names.push_back(name);
    }
    return names;
}
} // namespace

TEST_F(ProgramFailures, ZarkoSimEndsEveryBadRunWithOneLineAndLeavesTheFolderAsItWas) {
    // Every write to /dev/full fails with "No space left on device", which stands in for a full
    // disk without filling one.
    const Start full{"/dev/null", "/dev/full", 0};
    // A failing row lists nothing as written, so any output begun before the failure must be gone
    // again. In the message for the binary key script, NUL, DEL, the two bytes of the accented
    // letter and 27 x's make 31 bytes. The next accented letter would take bytes 32 and 33, so it
    // is left out whole and not cut in half.
    const Case cases[] = {
        // numbers read whole or refused: usage errors, 2
        {"--frames 1e3",
         {SIM, "--frames", "1e3"},
         {},
         2,
         "zarko-sim: --frames: '1e3' is not a whole number\n"},
        // the window's speed and key row have no place in the simulator
        {"--speed 0.6",
         {SIM, "--frames", "5", "--speed", "0.6"},
         {},
         2,
         "zarko-sim: --speed: the simulator has no real retrace to slow: its clock steps once a "
         "frame\n"},
        {"--show-keys",
         {SIM, "--show-keys", "--play", "x.demo"},
         {},
         2,
         "zarko-sim: --show-keys: the simulator shows no picture (zarko --play FILE "
         "--show-keys)\n"},
        {"--frames 10x",
         {SIM, "--frames", "10x"},
         {},
         2,
         "zarko-sim: --frames: '10x' is not a whole number\n"},
        {"--frames 0",
         {SIM, "--frames", "0"},
         {},
         2,
         "zarko-sim: --frames: '0' is out of range 1 to 2147483647\n"},
        {"--seed -1",
         sim({"--seed", "-1"}),
         {},
         2,
         "zarko-sim: --seed: '-1' is not a whole number\n"},
        {"--seed 1.5",
         sim({"--seed", "1.5"}),
         {},
         2,
         "zarko-sim: --seed: '1.5' is not a whole number\n"},
        {"--seed 2^64",
         sim({"--seed", "18446744073709551616"}),
         {},
         2,
         "zarko-sim: --seed: '18446744073709551616' is out of range 0 to 18446744073709551615\n"},
        {"--png-every 2junk",
         sim({"--png-every", "2junk"}),
         {},
         2,
         "zarko-sim: --png-every: '2junk' is not a whole number\n"},
        {"--clock 86400",
         sim({"--clock", "86400"}),
         {},
         2,
         "zarko-sim: --clock: '86400' is out of range 0 to under 86400\n"},
        {"an unknown option",
         sim({"--bogus"}),
         {},
         2,
         "zarko-sim: --bogus: not an option (zarko-sim --help lists them)\n"},
        {"a missing value",
         {SIM, "--frames"},
         {},
         2,
         "zarko-sim: --frames: needs a value (N: 1 to 2147483647)\n"},
        // an empty value is a mistake, never the option left out
        {"--play ''", sim({"--play", ""}), {}, 2, "zarko-sim: --play: the value is empty\n"},
        {"--state ''", sim({"--state", ""}), {}, 2, "zarko-sim: --state: the value is empty\n"},
        {"--map=", sim({"--map="}), {}, 2, "zarko-sim: --map: needs a value (FILE)\n"},
        {"--png ''", sim({"--png", ""}), {}, 2, "zarko-sim: --png: the value is empty\n"},
        {"--keys ''", sim({"--keys", ""}), {}, 2, "zarko-sim: --keys: the value is empty\n"},
        {"--record ''", sim({"--record", ""}), {}, 2, "zarko-sim: --record: the value is empty\n"},
        {"--data ''", sim({"--data", ""}), {}, 2, "zarko-sim: --data: the value is empty\n"},
        // what a message echoes is shown with its control bytes escaped
        {"control bytes in a name",
         sim({"--data", "data", "--keys", "no\x1b[2Jsuch\rfile"}),
         {},
         1,
         "zarko-sim: no\\x1b[2Jsuch\\rfile: No such file or directory\n"},
        {"control bytes in a value",
         sim({"--seed", "1\n2"}),
         {},
         2,
         "zarko-sim: --seed: '1\\n2' is not a whole number\n"},
        // a failed run prints nothing that reads as success
        {"a demo whose clock reading is no time",
         {SIM, "--data", "data", "--play", "nan.demo"},
         {},
         1,
         "zarko-sim: nan.demo:2: clock reading \"7fc00000\" is not a time of day (0 to 86400 "
         "s)\n",
         {},
         ""},
        {"a demo played on a broken bank",
         {SIM, "--data", "bad", "--play", "five.demo", "--state", "s.json"},
         {},
         1,
         "zarko-sim: ZarkoShp.Put: holds 15 images, the game draws up to 25: Input past end of "
         "file (62)\n",
         {},
         ""},
        {"started outside the data folder",
         sim({"--state", "s.json"}),
         {},
         1,
         "zarko-sim: Kv.Pal: File not found (53); the game looked for its data files in DIR "
         "(--data DIR names another folder)\n"},
        // inputs: regular files only, read line by line with a bound
        {"--keys /dev/zero",
         sim({"--data", "data", "--keys", "/dev/zero"}),
         {},
         1,
         "zarko-sim: /dev/zero: not a regular file\n"},
        {"--keys FIFO without a writer",
         sim({"--data", "data", "--keys", "fifo"}),
         {},
         1,
         "zarko-sim: fifo: not a regular file\n"},
        {"--keys FOLDER",
         sim({"--data", "data", "--keys", "pngs"}),
         {},
         1,
         "zarko-sim: pngs: not a regular file\n"},
        {"--keys - on endless zeros",
         sim({"--data", "data", "--keys", "-"}),
         {"/dev/zero"},
         1,
         "zarko-sim: -:1: longer than 4096 bytes\n"},
        {"a key line of 4,106 bytes",
         sim({"--data", "data", "--keys", "long.keys"}),
         {},
         1,
         "zarko-sim: long.keys:1: longer than 4096 bytes\n"},
        // a file of another kind, binary or not, is refused at its first line, which shows cut
        // short and escaped: the NUL does not end the line
        {"--play a file that is no demo",
         {SIM, "--data", "data", "--play", "binary"},
         {},
         1,
         "zarko-sim: binary:1: not a demo (a demo begins with a \"zarko-demo\" line; a key "
         "script is played with zarko-sim --keys)\n"},
        {"--keys a binary file",
         sim({"--data", "data", "--keys", "binary"}),
         {},
         1,
         "zarko-sim: binary:1: \"\\x00\\x7f\xc3\xa9" + std::string(27, 'x') +
             "...\" is not a frame number (1 or more)\n"},
        {"--keys a demo",
         sim({"--data", "data", "--keys", "five.demo"}),
         {},
         1,
         "zarko-sim: five.demo:1: a demo, not a key script: play it with --play\n"},
        {"--data missing",
         sim({"--data", "nowhere"}),
         {},
         1,
         "zarko-sim: --data nowhere: cannot enter the folder: No such file or directory\n"},
        {"--data a file",
         sim({"--data", "k.keys"}),
         {},
         1,
         "zarko-sim: --data k.keys: cannot enter the folder: Not a directory\n"},
        // outputs never onto an input or each other
        {"--state onto the palette",
         sim({"--data", "data", "--state", "data/Kv.Pal"}),
         {},
         1,
         "zarko-sim: --state data/Kv.Pal: is the data file data/Kv.Pal, which the run reads\n"},
        {"--map onto a bank, by another name",
         sim({"--data", "data", "--map", "pngs/../data/ZarkoShp.Put"}),
         {},
         1,
         "zarko-sim: --map pngs/../data/ZarkoShp.Put: is the data file data/ZarkoShp.Put, which "
         "the run reads\n"},
        {"--state onto the key script",
         sim({"--data", "data", "--keys", "k.keys", "--state", "k.keys"}),
         {},
         1,
         "zarko-sim: --state k.keys: is the --keys k.keys, which the run reads\n"},
        {"--state and --map one file",
         sim({"--data", "data", "--state", "o.json", "--map", "./o.json"}),
         {},
         1,
         "zarko-sim: --map ./o.json: is also the --state output\n"},
        {"--state onto a frame",
         sim({"--data", "data", "--png", "pngs", "--state", "pngs/frame-000001.png"}),
         {},
         1,
         "zarko-sim: --state pngs/frame-000001.png: is the name of a --png frame\n"},
        {"--state a folder",
         sim({"--data", "data", "--state", "pngs"}),
         {},
         1,
         "zarko-sim: --state pngs: Is a directory\n"},
        {"--map in a missing folder",
         sim({"--data", "data", "--map", "nowhere/m.json"}),
         {},
         1,
         "zarko-sim: --map nowhere/m.json: No such file or directory\n"},
        {"--png missing",
         sim({"--data", "data", "--png", "nowhere"}),
         {},
         1,
         "zarko-sim: --png nowhere: No such file or directory\n"},
        // full disks: every output started is removed
        {"--state /dev/full",
         {SIM, "--frames", "100", "--data", "data", "--state", "/dev/full"},
         {},
         1,
         "zarko-sim: /dev/full: No space left on device\n"},
        {"--map /dev/full",
         sim({"--data", "data", "--map", "/dev/full", "--png", "pngs"}),
         {},
         1,
         "zarko-sim: /dev/full: No space left on device\n"},
        {"a full stdout", sim({"--data", "data", "--state", "s.json", "--png", "pngs"}), full, 1,
         "zarko-sim: standard output: No space left on device\n"},
        {"the file-size limit under the frames",
         {SIM, "--frames", "300", "--data", "data", "--png", "pngs", "--state", "s.json"},
         {"/dev/null", "/dev/null", 16384},
         1,
         "zarko-sim: s.json: File too large\n"},
        // a bank that loads but lacks images the game draws: refused before the first frame
        {"half a ship bank",
         sim({"--data", "bad", "--state", "s.json", "--png", "pngs"}),
         {},
         1,
         "zarko-sim: ZarkoShp.Put: holds 15 images, the game draws up to 25: Input past end of "
         "file (62)\n"},
        // and the runs that work
        {"a whole run",
         sim({"--data", "data", "--state", "s.json", "--map", "m.json", "--png", "pngs"}),
         {},
         0,
         "",
         [] {
             // sim asks for 5 frames and every one gets a picture here, so the run has seven new
             // files: five PNGs and the two JSON files. The lambda joins them inside the table's
             // initialiser.
             std::vector<std::string> written = frames(5);
             written.insert(written.end(), {"s.json", "m.json"});
             return written;
         }()},
        {"special outputs are written in place",
         sim({"--data", "data", "--state", "/dev/null"}),
         {},
         0,
         ""},
        {"--keys - from stdin",
         sim({"--data", "data", "--keys", "-", "--state", "s.json"}),
         {"/dev/null"},
         0,
         "",
         {"s.json"}},
    };
    for (const Case& c : cases) check(c);
}

// An output named through a symbolic link is the file the link names, and the link stays; one
// named as an open descriptor is written through it, in order with what else the program
// prints there, and nothing is put where its name is.
TEST_F(ProgramFailures, AnOutputThroughALinkOrADescriptorKeepsTheName) {
    // This test adds to the folder and looks at particular files, so it calls start and finish
    // itself instead of going through check.
    freshFolder();
    std::ofstream(dir / "state.json") << "old";
    // The target is relative and is looked up from the link's own folder, so it names
    // dir/state.json.
    fs::create_symlink("state.json", dir / "state-link.json");
    Ended r = finish(start(dir, sim({"--data", "data", "--state", "state-link.json"}), {}, errFile),
                     errFile);
    EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
    // is_symlink looks at the link itself and does not follow it. It would be false if the new
    // file had been moved onto the link's name.
    EXPECT_TRUE(fs::is_symlink(dir / "state-link.json"));
    // rfind with position 0 can match only at the very beginning, so this reads as "starts with".
    // The old text is gone and the state of frame 1 comes first.
    EXPECT_EQ(readAll(dir / "state.json").rfind("{\"frame\":1,", 0), 0u);

    std::string outFile = (root / "stdout.txt").string();
    // The capture file has to exist before start opens it, and this also empties it.
    std::ofstream(outFile).flush();
    Start toFile;
    toFile.out = outFile.c_str();
    r = finish(start(dir, sim({"--data", "data", "--state", "/dev/fd/1"}), toFile, errFile),
               errFile);
    EXPECT_EQ(WEXITSTATUS(r.status), 0) << r.err;
    std::string out = readAll(outFile);
    // The summary line the program prints on stdout itself. State lines and summary share one file
    // here. Opening the file a second time would give the two writers separate positions, and one
    // could overwrite the other; a single descriptor keeps them in order.
    std::size_t simLine = out.find("sim: 5 frames");
    EXPECT_EQ(out.rfind("{\"frame\":1,", 0), 0u) << out;
    EXPECT_NE(out.find("\n{\"frame\":5,"), std::string::npos) << out;
    EXPECT_NE(simLine, std::string::npos) << out;
    EXPECT_GT(simLine, out.find("{\"frame\":5,")) << out;

    // A descriptor that is not open is named as such.
    r = finish(start(dir, sim({"--data", "data", "--state", "/dev/fd/200"}), {}, errFile), errFile);
    // start closes every descriptor from 3 up before it runs the program, so number 200 cannot
    // have been inherited from the test process.
    EXPECT_EQ(WEXITSTATUS(r.status), 1);
    EXPECT_EQ(r.err, "zarko-sim: --state /dev/fd/200: Bad file descriptor\n");
}

TEST_F(ProgramFailures, ZarkoAssetsReplacesItsWholeSetOrNothing) {
    const Case cases[] = {
        {"no arguments",
         assets({}),
         {},
         2,
         "zarko-assets: nothing to do: give OUTDIR, --preview, --enlarge, --icon or --ico\n"},
        // an option of several values given too few or too many, or twice
        {"--enlarge short of a value",
         assets({"--enlarge", "in.png", "out.png"}),
         {},
         2,
         "zarko-assets: --enlarge: takes 3 values (IN OUT SCALE), given 2\n"},
        {"--icon given twice",
         assets({"--icon", "64", "i.png", "--icon", "32", "j.png"}),
         {},
         2,
         "zarko-assets: --icon: takes 2 values (SIZE OUT), given 4\n"},
        // the art read from the folder --art names
        {"--art naming no folder",
         assets({"--art", "k.keys", "--ico", "i.ico"}),
         {},
         2,
         "zarko-assets: --art: 'k.keys' is not a folder\n"},
        {"--art naming a folder without the art",
         assets({"--art", "pngs", "--ico", "i.ico"}),
         {},
         1,
         "zarko-assets: pngs/ship.txt: cannot read the art source\n"},
        {"an icon of a size the scene does not divide",
         assets({"--icon", "100", "i.png"}),
         {},
         2,
         "zarko-assets: --icon: SIZE '100' is no multiple of 32\n"},
        {"an unknown bank",
         assets({"--preview", "p.png", "3", "NoSuchBank.Put"}),
         {},
         2,
         "zarko-assets: --preview: BANK 'NoSuchBank.Put' is not one of ZarkoShp.Put, "
         "ZarkEnem.Put, ZarkLvl.Put, ZarkoFnt.Put, ZarkoEX.Put\n"},
        {"a scale of letters",
         assets({"--preview", "p.png", "abc"}),
         {},
         2,
         "zarko-assets: --preview: SCALE 'abc' is not a whole number\n"},
        {"a scale of 0",
         assets({"--enlarge", "in.png", "out.png", "0"}),
         {},
         2,
         "zarko-assets: --enlarge: SCALE '0' is out of range 1 to 16\n"},
        {"enlarged onto itself",
         assets({"--enlarge", "in.png", "./in.png", "2"}),
         {},
         2,
         "zarko-assets: --enlarge: OUT ./in.png is the input\n"},
        {"enlarging a device",
         assets({"--enlarge", "/dev/zero", "out.png", "2"}),
         {},
         1,
         "zarko-assets: /dev/zero: not a regular file\n"},
        {"enlarging a FIFO",
         assets({"--enlarge", "fifo", "out.png", "2"}),
         {},
         1,
         "zarko-assets: fifo: not a regular file\n"},
        {"enlarging what is no PNG",
         assets({"--enlarge", "k.keys", "out.png", "2"}),
         {},
         1,
         "zarko-assets: k.keys: Not a PNG file\n"},
        {"the set under the file-size limit",
         assets({"set"}),
         {"/dev/null", "/dev/null", 8192},
         1,
         "zarko-assets: set/ZarkLvl.Put: File too large\n"},
        {"a preview under the file-size limit",
         assets({"--preview", "p.png"}),
         {"/dev/null", "/dev/null", 8192},
         1,
         "zarko-assets: p.png: File too large\n"},
        {"--version onto a full stdout",
         assets({"--version"}),
         {"/dev/null", "/dev/full"},
         1,
         "zarko-assets: standard output: No space left on device\n"},
        {"the whole set replaced",
         assets({"set"}),
         {},
         0,
         "",
         {"set/Kv.Pal", "set/ZarkoShp.Put", "set/ZarkEnem.Put", "set/ZarkLvl.Put",
          "set/ZarkoFnt.Put", "set/ZarkoEX.Put", "set/zarko.png"}},
        {"a preview and its scene",
         assets({"--preview", "p.png", "1", "ZarkoEX.Put"}),
         {},
         0,
         "",
         {"p.png", "p-scene.png"}},
    };
    for (const Case& c : cases) {
        // check leaves the folder standing, so the contents of the new set can be read below
        // before the next row builds the folder again.
        check(c);
        // The row is found by its text, so a change to that text in the table has to be made here
        // as well, or the comparison below no longer runs.
        if (std::string(c.what) != "the whole set replaced") continue;
        for (const char* name : {"Kv.Pal", "ZarkoShp.Put", "zarko.png"}) {
            // check has shown only that all seven files changed. For these three the bytes must
            // also equal those the build made.
            EXPECT_EQ(readAll(dir / "set" / name),
                      readAll(fs::path(ZARKO_BUILD_DIR "/data") / name));
        }
    }
}

// SIGINT, SIGTERM and SIGHUP end a run after the frame in hand: its outputs are put in place
// complete to there, and the exit code is 128 + the signal.
TEST_F(ProgramFailures, AQuitSignalKeepsTheOutputsWholeToTheLastFrame) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig);
        freshFolder();
        // The frame count is far beyond what the run reaches before the signal, so the signal is
        // what ends it. Only every 500th frame gets a picture.
        pid_t pid = start(dir,
                          {SIM, "--frames", "100000000", "--data", "data", "--state", "s.json",
                           "--png", "pngs", "--png-every", "500"},
                          {}, errFile);
        // Running once its temporary state file has grown.
        bool running = false;
        // Looks every 10 ms, up to 600 times, so for about 6 seconds. More than 100000 bytes in
        // the hidden state file mean that the run is well into its frames when the signal arrives.
        for (int i = 0; i < 600 && !running; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            for (const auto& e : fs::directory_iterator(dir))
                running |= e.path().filename().string().rfind(".s.json.", 0) == 0 &&
                           fs::file_size(e.path()) > 100000;
        }
        ASSERT_TRUE(running);
        kill(pid, sig);
        Ended r = finish(pid, errFile);
        // The program has to catch the signal and leave by itself; one simply killed by it fails
        // here.
        ASSERT_TRUE(WIFEXITED(r.status)) << "ended by signal " << WTERMSIG(r.status);
        // With SIGINT, which is 2, this is 130; with SIGTERM, 15, it is 143; with SIGHUP, 1, it is
        // 129.
        EXPECT_EQ(WEXITSTATUS(r.status), 128 + sig);
        EXPECT_EQ(r.err, "");
        std::ifstream state(dir / "s.json");
        long lines = 0;
        for (std::string line; std::getline(state, line); ++lines)
            ASSERT_EQ(line.rfind("{\"frame\":" + std::to_string(lines + 1) + ",", 0), 0u);
        // getline also accepts a last line without its newline, so a state cut off in mid-line has
        // to be caught by looking at the last byte.
        EXPECT_EQ(readAll(dir / "s.json").back(), '\n');
        EXPECT_GT(lines, 0);
        long pngs = 0;
        for (const auto& e : fs::directory_iterator(dir / "pngs"))
            pngs += e.path().extension() == ".png";
        // Pictures are due at frames 1, 501, 1001 and so on. A run of 500 frames has 499 / 500 + 1
        // = 1 picture and one of 501 frames has 2, so the pictures reach exactly as far as the
        // state lines.
        EXPECT_EQ(pngs, (lines - 1) / 500 + 1);
        // The hidden temporary must have become s.json or been removed.
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_NE(e.path().filename().string()[0], '.') << "left behind: " << e.path();
    }
}

// A run killed outright leaves its hidden temporaries behind; the next run that writes beside
// them removes those no process holds, and nothing else.
TEST_F(ProgramFailures, ALaterRunRemovesOnlyTheTemporariesNoProcessHolds) {
    freshFolder();
    pid_t pid = start(dir,
                      {SIM, "--frames", "100000000", "--data", "data", "--state", "s.json", "--png",
                       "pngs", "--png-every", "50"},
                      {}, errFile);
    // Lists the names that begin with a dot, folders included, in whatever order the file system
    // gives them.
    auto hidden = [](const fs::path& folder) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string()[0] == '.') names.push_back(e.path().filename());
        return names;
    };
    bool running = false;
    for (int i = 0; i < 600 && !running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        for (const auto& e : fs::directory_iterator(dir))
            running |= e.path().filename().string().rfind(".s.json.zarko-", 0) == 0 &&
                       fs::file_size(e.path()) > 100000;
    }
    ASSERT_TRUE(running);
    // SIGKILL cannot be caught, so the run has no chance to tidy up after itself.
    kill(pid, SIGKILL);
    // Waits until the process is really gone. Its file locks end with it, so the later run cannot
    // find them still held.
    waitpid(pid, nullptr, 0);
    ASSERT_EQ(hidden(dir).size(), 1u);
    // One temporary for the state beside s.json, and one inside pngs for the frames.
    ASSERT_EQ(hidden(dir / "pngs").size(), 1u); // the frames' folder
    EXPECT_EQ(hidden(dir / "pngs")[0].rfind(".frames.zarko-", 0), 0u);

    // One another process holds (this one), and names that only look like temporaries.
    int held = ::open((dir / ".s.json.zarko-1-1").c_str(), O_RDWR | O_CREAT, 0644);
    // The lock belongs to the open file and lasts until held is closed, after the later run has
    // ended. The child gets a copy of the descriptor at fork, but start closes that copy before
    // the program runs, so the holder is this process.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    // Each name misses the pattern in one place: a letter where the first number belongs, no
    // second number, and no leading dot.
    for (const char* name : {".s.json.zarko-x-1", ".s.json.zarko-1-", "s.json.zarko-1-1"})
        std::ofstream(dir / name) << "not a temporary";
    // The name of this folder fits the pattern and no process holds it. Only the FIFO inside
    // speaks against removing it.
    fs::create_directory(dir / "pngs/.frames.zarko-2-2");
    ASSERT_EQ(mkfifo((dir / "pngs/.frames.zarko-2-2/fifo").c_str(), 0600), 0);

    Ended r = finish(
        start(dir, sim({"--data", "data", "--state", "s.json", "--png", "pngs"}), {}, errFile),
        errFile);
    ::close(held);
    EXPECT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << r.err;
    std::vector<std::string> left = hidden(dir);
    // A directory is listed in no fixed order, so the names are sorted before they are compared
    // with a fixed list. The killed run's own temporary must be missing from it.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".s.json.zarko-1-", ".s.json.zarko-1-1",
                                              ".s.json.zarko-x-1"}));
    // A temporary folder holding what no run writes there is left.
    EXPECT_EQ(hidden(dir / "pngs"), std::vector<std::string>{".frames.zarko-2-2"});
    // This name has no leading dot, so hidden does not list it and it is looked for separately.
    EXPECT_TRUE(fs::exists(dir / "s.json.zarko-1-1"));
    // The last picture of the 5 frames: the later run did its own work besides the clearing.
    EXPECT_TRUE(fs::exists(dir / "pngs/frame-000005.png"));
}

TEST_F(ProgramFailures, ZarkoBenchRefusesBadFlagsAndFailsWhenItCannotDeliver) {
    const std::string bench = ZARKO_BUILD_DIR "/zarko-bench";
    // Not every build has this program. GTEST_SKIP also returns from the test, so nothing below
    // runs without it.
    if (!fs::exists(bench)) GTEST_SKIP() << "no zarko-bench in this build";
    // One short case, its figures on stdout as JSON (the console's go to stderr).
    auto run = [&](std::vector<std::string> args) {
        // The common flags go in front and the row's own follow. Rows about bad flags do without
        // this, since they must be refused before any benchmark runs.
        args.insert(args.begin(), {bench, "--benchmark_filter=BM_fillPage",
                                   "--benchmark_min_time=0.001", "--benchmark_format=json"});
        return args;
    };
    const Case cases[] = {
        {"an unknown flag",
         {bench, "--benchmark_repetition=3"},
         {},
         2,
         "zarko-bench: --benchmark_repetition: not an option (zarko-bench --help lists them)\n"},
        {"a flag given twice",
         {bench, "--benchmark_filter=BM_fillPage", "--benchmark_filter=BM_copy"},
         {},
         2,
         "zarko-bench: --benchmark_filter: given more than once\n"},
        {"its version",
         {bench, "--version"},
         {},
         0,
         "",
         {},
         std::string("zarko-bench ") + ZARKO_VERSION + "\n"},
        {"a flag without its value",
         {bench, "--benchmark_out"},
         {},
         2,
         "zarko-bench: --benchmark_out: needs a value, as --benchmark_out=VALUE\n"},
        {"repetitions -1",
         {bench, "--benchmark_repetitions=-1"},
         {},
         2,
         "zarko-bench: --benchmark_repetitions: '-1' is not a whole number from 1 to "
         "2147483647\n"},
        {"a filter that is no expression",
         {bench, "--benchmark_filter=["},
         {},
         2,
         "zarko-bench: --benchmark_filter: '[' is not a regular expression\n"},
        {"a minimum time of -1",
         {bench, "--benchmark_min_time=-1"},
         {},
         2,
         "zarko-bench: --benchmark_min_time: '-1' is not a number of seconds above 0\n"},
        {"an output format it lacks",
         {bench, "--benchmark_out_format=xml"},
         {},
         2,
         "zarko-bench: --benchmark_out_format: 'xml' is not console or json\n"},
        {"a filter that matches nothing",
         {bench, "--benchmark_filter=NoSuchBenchmark"},
         {},
         1,
         "zarko-bench: --benchmark_filter: 'NoSuchBenchmark' matches no benchmark\n"},
        {"an output onto a full disk",
         run({"--benchmark_out=/dev/full"}),
         {},
         1,
         "zarko-bench: /dev/full: No space left on device\n"},
        {"an output in a missing folder",
         run({"--benchmark_out=nowhere/o.json"}),
         {},
         1,
         "zarko-bench: nowhere/o.json: No such file or directory\n"},
        {"a run and its output", run({"--benchmark_out=o.json"}), {}, 0, "", {"o.json"}},
    };
    for (const Case& c : cases) check(c);
    // Reads what the table's last row wrote. A row added after it would build the folder anew and
    // o.json would be gone, so the row that writes it has to stay last.
    EXPECT_NE(readAll(dir / "o.json").find("\"name\": \"BM_fillPage\""), std::string::npos);
}

TEST_F(ProgramFailures, TheMinimalPresenterRefusesBadArgumentsBeforeItOpensAWindow) {
    const std::string presenter = ZARKO_BUILD_DIR "/zarko-minimal-presenter";
    if (!fs::exists(presenter)) GTEST_SKIP() << "no zarko-minimal-presenter in this build";
    // Where a row has two mistakes, as with "1x" and "junk", the message names the first one from
    // the left and nothing more. The last row has good arguments and fails on the picture's size.
    const Case cases[] = {
        {"no page", {presenter}, {}, 2, "zarko-minimal-presenter: PAGE.png is required\n"},
        {"seconds that are no number",
         {presenter, "in.png", "abc"},
         {},
         2,
         "zarko-minimal-presenter: SECONDS: 'abc' is not a whole number\n"},
        {"seconds with a letter, and a word after the size",
         {presenter, "in.png", "1x", "640x400", "junk"},
         {},
         2,
         "zarko-minimal-presenter: SECONDS: '1x' is not a whole number\n"},
        {"a word after the size",
         {presenter, "in.png", "1", "640x400", "junk"},
         {},
         2,
         "zarko-minimal-presenter: junk: not an option (zarko-minimal-presenter --help lists "
         "them)\n"},
        {"a window below the game's least",
         {presenter, "in.png", "1", "10x10"},
         {},
         2,
         "zarko-minimal-presenter: WxH: '10x10' is not WIDTHxHEIGHT, at least 320x200\n"},
        {"its version",
         {presenter, "--version"},
         {},
         0,
         "",
         {},
         std::string("zarko-minimal-presenter ") + ZARKO_VERSION + "\n"},
        {"a page that is not 320 x 200",
         {presenter, "in.png", "1"},
         {},
         1,
         "zarko-minimal-presenter: in.png: not a 320 x 200 PNG\n"},
    };
    for (const Case& c : cases) check(c);
}
