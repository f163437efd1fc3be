// test_settings.cpp -- zarko's command line, its settings file, and what a run keeps
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/game_command_line.h"
#include "settings/settings_file.h"
#include "settings/settings_json.h"
#include "settings/toml_text.h"

namespace fs = std::filesystem;

namespace {
// The outcome of one command line. exitCode is empty when the program should go on, 0 after --help
// or --version, and 2 after a mistake; out and err hold what was printed meanwhile.
struct Parsed {
    GameCommandLine line;
    std::optional<int> exitCode;
    std::string out, err;
};

// Calls readGameCommandLine as main would. The arguments are copied into strings because argv
// needs writable characters, and text must be complete before data() is taken: a vector that grows
// moves its strings and would leave the pointers dangling.
Parsed parse(std::vector<const char*> args) {
    std::vector<std::string> text = {"zarko"};
    text.insert(text.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(text.size());
    for (std::string& t : text) argv.push_back(t.data());
    Parsed p;
    // GoogleTest allows one capture per stream at a time, so both captures are ended again before
    // parse returns and a test can call it repeatedly.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    p.exitCode = readGameCommandLine(int(argv.size()), argv.data(), p.line);
    p.out = testing::internal::GetCapturedStdout();
    p.err = testing::internal::GetCapturedStderr();
    return p;
}

// For lines that must be accepted: an exit code fails the test, with the printed error as the
// message. The options are then laid over file, which is the built-in defaults unless a test
// passes its own.
Settings runSettings(const std::vector<const char*>& args, const Settings& file = {}) {
    Parsed r = parse(args);
    EXPECT_EQ(r.exitCode, std::nullopt) << r.err;
    return withCommandLine(file, r.line);
}

// Binary mode keeps the bytes as they are, so a comparison sees each change. A file that cannot be
// opened gives an empty string, not a failure.
std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// text is there for whatever reads it next. The parent folder has to exist.
void writeText(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Gives each test a folder of its own. The zarko subfolder is not made here, so a test can also
// start without it; the path below dir is the one the built game looks in when XDG_CONFIG_HOME is
// dir.
struct SettingsFileTest : ::testing::Test {
    fs::path dir;
    fs::path file;
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's in place, so it needs this writable string,
        // which afterwards holds the real path.
        std::string tmpl = (fs::temp_directory_path() / "zarko-settings-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        file = dir / "zarko" / "settings.toml";
    }
    // remove_all does not follow symbolic links, so a test's link to /dev/zero goes and the device
    // stays.
    void TearDown() override { fs::remove_all(dir); }
    // Writes text as the settings file and reads it. It may be called again and again in one test;
    // each call replaces the file of the call before.
    SettingsFile readWith(const std::string& text) {
        fs::create_directories(file.parent_path());
        writeText(file, text);
        return readSettingsFile(file.string());
    }
};
} // namespace

TEST(GameCommandLine, OptionsBecomeTheRunsSettings) {
    Settings full =
        runSettings({"--fullscreen", "--size", "1280x800", "--scale", "integer", "--fire", "toggle",
                     "--pacing", "vrr", "--look", "crt", "--speed", "0.6"});
    EXPECT_EQ(full.window.look, LOOK_CRT);
    // Speed is held in whole percent: 0.6 on the line becomes 60 here, and 0.55 in a file becomes
    // 55.
    EXPECT_EQ(full.speed, 60);
    EXPECT_EQ(full.pacing, PACING_VRR);
    EXPECT_TRUE(full.window.fullscreen);
    EXPECT_EQ(full.window.width, 1280);
    EXPECT_EQ(full.window.height, 800);
    EXPECT_EQ(full.window.scaling, SCALING_WHOLE);
    EXPECT_EQ(full.controls.fire, FIRE_TOGGLE);
    // With no options and no file, the result has to equal the defaults in every field that
    // Settings compares.
    EXPECT_EQ(runSettings({}), Settings{});

    // The three layers in order: defaults, then the file, then the line. --window has to undo the
    // file's fullscreen, so an option must be able to switch a setting off as well as on. The size
    // also shows the = form and a capital X, at the smallest width allowed, 320.
    Settings file;
    file.window.fullscreen = true;
    file.window.scaling = SCALING_STRETCH;
    Settings windowed = runSettings({"--window", "--size=320X200"}, file);
    EXPECT_FALSE(windowed.window.fullscreen);
    EXPECT_EQ(windowed.window.scaling, SCALING_STRETCH); // the file's, where the line is silent
    EXPECT_EQ(windowed.window.width, 320);

    // The data folder is checked while the line is read, as the case with a missing folder below
    // shows, so this uses the current folder, which exists.
    Parsed r = parse({"--data", ".", "--config", "my.toml", "--print-settings"});
    EXPECT_EQ(r.line.dataFolder, ".");
    EXPECT_EQ(r.line.settingsPath, "my.toml");
    EXPECT_TRUE(r.line.printSettings);
    EXPECT_TRUE(parse({"--list-keys"}).line.listKeys);
    // --show-keys depends on another option, and the two lines put it after that option and before
    // it: the order on the line must not matter.
    EXPECT_TRUE(parse({"--play", "a.demo", "--show-keys"}).line.showKeys);
    EXPECT_TRUE(parse({"--show-keys", "--timedemo", "a.demo"}).line.showKeys);
    // --record without a value records into the demos folder.
    Parsed record = parse({"--record"});
    EXPECT_EQ(record.exitCode, std::nullopt) << record.err;
    // The flag and the path are checked separately: an empty path alone would not tell a bare
    // --record from a line without it. An empty value written out, as in --record=, is a mistake
    // and is tested below.
    EXPECT_TRUE(record.line.record);
    EXPECT_EQ(record.line.recordPath, "");
}

// Covers the answers that end the program: help and version with code 0 on stdout, mistakes with
// code 2 on stderr.
TEST(GameCommandLine, HelpAndVersionOnStdoutAndEachMistakeInOneLine) {
    Parsed help = parse({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option :
         {"--fullscreen", "--window", "--size", "--scale", "--fire", "--data", "--config",
          "--print-settings", "--list-keys", "--version", "--pacing", "--stats"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    // What an option cannot go with is said in words after what it does.
    EXPECT_NE(help.out.find("start fullscreen; not with --window\n"), std::string::npos);
    // The relation between options is put in the sentence checked above, so no generated label for
    // it may appear as well.
    EXPECT_EQ(help.out.find("Excludes"), std::string::npos) << help.out;
    EXPECT_EQ(parse({"--version"}).out, "zarko 1.0.0\n");
    EXPECT_EQ(parse({"--version"}).exitCode, 0);

    // err is the whole of stderr including the line break. Several rows sit just past a limit: 319
    // is one below the least width, 0.57 falls between the steps 0.55 and 0.60, and 1.05 is on a
    // step but above 1.0. In the last row the escape byte must come out as the four characters
    // \x1b, so that it cannot act on the terminal.
    struct Case {
        std::vector<const char*> args;
        std::string err;
    } cases[] = {
        {{"--bogus"}, "zarko: --bogus: not an option (zarko --help lists them)\n"},
        {{"extra"}, "zarko: extra: not an option (zarko --help lists them)\n"},
        {{"--scale", "huge"}, "zarko: --scale: 'huge' is not aspect, integer or stretch\n"},
        {{"--fire", "sometimes"}, "zarko: --fire: 'sometimes' is not hold or toggle\n"},
        {{"--size", "960"}, "zarko: --size: '960' is not WIDTHxHEIGHT, at least 320x200\n"},
        {{"--size", "319x200"}, "zarko: --size: '319x200' is not WIDTHxHEIGHT, at least 320x200\n"},
        {{"--pacing", "vsync"}, "zarko: --pacing: 'vsync' is not retrace, vrr or display\n"},
        {{"--size", "960x720x2"},
         "zarko: --size: '960x720x2' is not WIDTHxHEIGHT, at least 320x200\n"},
        {{"--size", "99999x720"},
         "zarko: --size: '99999x720' is not WIDTHxHEIGHT, at least 320x200\n"},
        {{"--data", "/no/such/folder"}, "zarko: --data: '/no/such/folder' is not a folder\n"},
        {{"--fullscreen", "--window"}, "zarko: --fullscreen: not with --window\n"},
        {{"--look", "tv"}, "zarko: --look: 'tv' is not sharp or crt\n"},
        {{"--speed", "0.57"}, "zarko: --speed: '0.57' is not 0.5 to 1.0 in steps of 0.05\n"},
        {{"--speed", "0.6x"}, "zarko: --speed: '0.6x' is not 0.5 to 1.0 in steps of 0.05\n"},
        {{"--speed", "1.05"}, "zarko: --speed: '1.05' is not 0.5 to 1.0 in steps of 0.05\n"},
        {{"--speed", "0.6", "--speed", "0.7"}, "zarko: --speed: given more than once\n"},
        {{"--show-keys"}, "zarko: --show-keys: only with --play or --timedemo\n"},
        {{"--show-keys", "--record", "a.demo"},
         "zarko: --show-keys: only with --play or --timedemo\n"},
        // an empty value is a mistake, never the option left out
        {{"--play", ""}, "zarko: --play: the value is empty\n"},
        {{"--timedemo", ""}, "zarko: --timedemo: the value is empty\n"},
        {{"--config", ""}, "zarko: --config: the value is empty\n"},
        {{"--data", ""}, "zarko: --data: the value is empty\n"},
        {{"--record", ""}, "zarko: --record: the value is empty\n"},
        {{"--record="}, "zarko: --record: the value is empty\n"},
        {{"--scale", "\x1b[31mred"},
         "zarko: --scale: '\\x1b[31mred' is not aspect, integer or stretch\n"},
    };
    // The exact comparison also proves that a mistake gives one line and no usage text, and the
    // empty stdout that nothing of it goes astray there.
    for (const Case& c : cases) {
        Parsed r = parse(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args[0];
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
    // an option left without its value says so, in the player's words
    for (const char* option : {"--scale", "--speed"}) {
        Parsed missing = parse({option});
        EXPECT_EQ(missing.exitCode, 2);
        // rfind with position 0 finds a match at the very start or none, so this reads as "begins
        // with". The text in the brackets is left open; the count below still holds it to one
        // line.
        EXPECT_EQ(missing.err.rfind(std::string("zarko: ") + option + ": needs a value (", 0), 0u)
            << missing.err;
        EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
    }
}

TEST_F(SettingsFileTest, AGoodFileGivesItsSettingsOverTheDefaults) {
    // In TOML a key belongs to the last table header above it, so the plain settings have to come
    // before [keys]. That is also why fire and fullscreen can appear twice: at the top they are
    // settings, under [keys] they are bindings.
    SettingsFile f = readWith("fullscreen = true\n"
                              "size = \"1280x960\"\n"
                              "scale = \"stretch\"\n"
                              "fire = \"toggle\"\n"
                              "deadzone = 0.25\n"
                              "look = \"crt\"\n"
                              "speed = 0.55\n"
                              "[keys]\n"
                              "fire = [\"Left Ctrl\", \"Z\"]\n"
                              "pause = \"Space\"\n" // a single name counts as a list of one
                              "screenshot = []\n"
                              "fullscreen = [\"ctrl+shift+f\"]\n"
                              "[pad]\n"
                              "fire = [\"b\", \"righttrigger\"]\n"
                              "up = [\"dpup\", \"righty-\"]\n");
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the problems themselves.
    ASSERT_EQ(f.problems, std::vector<std::string>{});
    Settings want;
    want.window = {true, 1280, 960, SCALING_STRETCH, LOOK_CRT};
    want.speed = 55;
    want.controls.fire = FIRE_TOGGLE;
    want.controls.deadzone = 0.25;
    Bindings& b = want.controls;
    // A list in the file replaces the default bindings of its action and does not add to them; an
    // empty list, as for the screenshot, leaves the action with no key. Names are matched without
    // regard to case, as ctrl+shift+f shows.
    b.keys[ACTION_FIRE] = {{*keyOfName("Left Ctrl"), 0}, {*keyOfName("Z"), 0}};
    b.keys[ACTION_PAUSE] = {{*keyOfName("Space"), 0}};
    b.keys[ACTION_SCREENSHOT] = {};
    b.keys[ACTION_FULLSCREEN] = {{*keyOfName("F"), CHORD_CTRL | CHORD_SHIFT}};
    // An axis counts as a control in one direction: true is its positive half, false its negative
    // one, written with a minus sign as in righty-. The trigger is written without a sign and
    // gives the positive half.
    b.pad[ACTION_FIRE] = {PAD_EAST, padAxisControl(PAD_RIGHT_TRIGGER, true)};
    b.pad[ACTION_UP] = {PAD_DPAD_UP, padAxisControl(PAD_RIGHT_Y, false)};
    EXPECT_EQ(f.settings, want);
    // A quarter of the axis range of 32768 is 8192. Release lies at five eighths of engage in both
    // pairs: 8192 gives 5120 and 16000 gives 10000.
    EXPECT_EQ(stickThresholds(0.25).engage, 8192);
    EXPECT_EQ(stickThresholds(0.25).release, 5120);
    EXPECT_EQ(stickThresholds(DEFAULT_DEADZONE).engage, 16000);
    EXPECT_EQ(stickThresholds(DEFAULT_DEADZONE).release, 10000);

    // A key the file gives one action leaves the action it belonged to by default.
    SettingsFile moved = readWith("[keys]\nfire = [\"P\"]\n[pad]\nquit = [\"back\"]\n");
    ASSERT_EQ(moved.problems, std::vector<std::string>{});
    // Pause has two keys by default, P and Pause. Fire takes P, so Pause is left; on the pad, back
    // was its one control, so that list ends up empty. This applies to defaults: two entries of
    // the file that claim the same key are a clash, tested further down.
    std::vector<KeyChord> pauseKey = {{*keyOfName("Pause"), 0}};
    EXPECT_EQ(moved.settings.controls.keys[ACTION_PAUSE], pauseKey);
    EXPECT_EQ(moved.settings.controls.pad[ACTION_PAUSE], std::vector<int>{});

    // A file that does not exist is an ordinary first start: no problem to report, and not marked
    // as kept, so a later save may create it.
    SettingsFile none = readSettingsFile((dir / "absent.toml").string());
    EXPECT_EQ(none.problems, std::vector<std::string>{});
    EXPECT_FALSE(none.keptAsItWas);
    EXPECT_EQ(none.settings, Settings{});
}

// A file that is not TOML this version reads (or no file at all) gives the defaults, in one
// line, and is never written.
TEST_F(SettingsFileTest, AFileThatDoesNotReadGivesTheDefaultsInOneLine) {
    // problem is compared with the start of the message after the place, so it can be left empty
    // where the parser's wording does not matter; then the place and the ending are still checked.
    struct Case {
        const char* what;
        std::string text;
        int line; // 0: the line names no line
        std::string problem;
    };
    // Inputs far beyond the limit of 32 levels, one for each way TOML has of nesting. The 40
    // brackets are not closed either, yet the expected problem is the depth, so the limit has to
    // act before the missing end is noticed.
    std::string deepKey = "a", deepHeader = "[t", deepArray = "x = ";
    for (int i = 0; i < 50000; ++i) deepKey += ".a", deepHeader += ".t";
    for (int i = 0; i < 40; ++i) deepArray += "[";
    // The palette row gives its length, 4, because the text has a zero byte in it and would
    // otherwise end there. The last row is 1048576 characters of comment plus 18 more bytes, so it
    // is just over the limit.
    const Case cases[] = {
        {"a string not closed", "fullscreen = true\nsize = \"960x720\n", 2,
         "Error while parsing string"},
        {"an array not closed", "fullscreen = true\nscale = [\n", 2, "Error while parsing array"},
        {"a palette file", std::string("\x03\x00\xff\x10", 4), 1, ""},
        {"a dotted key of 50,000 parts", "fire = \"toggle\"\n" + deepKey + " = 1\n", 2,
         "nested deeper than 32 levels"},
        {"a table header of 50,000 parts", deepHeader + "]\n", 1, "nested deeper than 32 levels"},
        {"arrays 40 deep", "fire = \"toggle\"\n\n" + deepArray + "\n", 3,
         "nested deeper than 32 levels"},
        {"a file over 1 MiB", "fire = \"toggle\"\n#" + std::string(1 << 20, 'x') + "\n", 0,
         "larger than 1048576 bytes"},
    };
    // A syntax error costs the whole file: several rows begin with a good line, and even that must
    // not apply. A bad entry in a file that does parse costs just itself, which the next test
    // covers.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsFile f = readWith(c.text);
        EXPECT_TRUE(f.keptAsItWas);
        EXPECT_EQ(f.settings, Settings{});
        ASSERT_EQ(f.problems.size(), 1u);
        std::string where = file.string() + (c.line ? ":" + std::to_string(c.line) : "") + ": ";
        EXPECT_EQ(f.problems[0].substr(0, where.size() + c.problem.size()), where + c.problem);
        const std::string tail = "; starting with the default settings";
        EXPECT_EQ(f.problems[0].substr(f.problems[0].size() - tail.size()), tail);
        EXPECT_EQ(readText(file), c.text); // reading never writes
    }

    // Not a file: never opened for more than a look, so a FIFO nobody writes holds nothing up.
    fs::remove(file);
    // The name has to be free before mkfifo can use it, hence the removal above. Opening a FIFO
    // for reading waits until someone opens it for writing, and /dev/zero has no end, so an
    // attempt to read either one would hang this test instead of failing it.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.toml");
    fs::create_directory(dir / "folder.toml");
    for (const fs::path& p : {file, dir / "zero.toml", dir / "folder.toml"}) {
        SettingsFile f = readSettingsFile(p.string());
        // The problem names the path that was asked for; for the link that is zero.toml and not
        // the device behind it.
        EXPECT_TRUE(f.notAFile && f.keptAsItWas) << p;
        EXPECT_EQ(f.problems, std::vector<std::string>{p.string() + ": not a regular file; "
                                                                    "starting with the default "
                                                                    "settings"});
    }
}

TEST_F(SettingsFileTest, EachBadEntryCostsOnlyItselfAndKeepsItsText) {
    struct Case {
        std::string entry;
        int line; // of the entry, after the one good line before it
        std::string what;
    } cases[] = {
        {"fullscreen = \"yes\"\n", 2, "fullscreen: expected true or false"},
        {"\nsize = \"200x150\"\n", 3, "size: expected \"WIDTHxHEIGHT\", at least 320x200"},
        {"scale = \"huge\"\n", 2, "scale: expected \"aspect\", \"integer\" or \"stretch\""},
        {"pacing = \"vsync\"\n", 2, "pacing: expected \"retrace\", \"vrr\" or \"display\""},
        {"fullscreen-mode = true\n", 2, "fullscreen-mode: expected \"desktop\" or \"exclusive\""},
        {"deadzone = 1.5\n", 2, "deadzone: expected a fraction between 0 and 1"},
        {"touch-size = 3\n", 2, "touch-size: expected a number from 0.5 to 2"},
        {"look = \"tv\"\n", 2, "look: expected \"sharp\" or \"crt\""},
        {"speed = 0.4\n", 2, "speed: expected 0.5 to 1.0 in steps of 0.05"},
        {"speed = \"0.6\"\n", 2, "speed: expected 0.5 to 1.0 in steps of 0.05"},
        {"touch-opacity = \"half\"\n", 2, "touch-opacity: expected a number from 0.1 to 1"},
        {"keys = 3\n", 2, "keys is not a table"},
        {"[keys]\nup = [\n  \"Space\",\n  \"Spcae\",\n]\n", 5,
         "keys.up: \"Spcae\" names no key (zarko --list-keys lists them)"},
        {"[keys]\nup = [3]\n", 3, "keys.up: expected an array of key names"},
        {"[pad]\nup = [\"leftx\"]\n", 3,
         "pad.up: \"leftx\" names no pad control (zarko --list-keys lists them)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The good entry before it applies.
        SettingsFile f = readWith("fire = \"toggle\"\n" + c.entry);
        // Not marked as kept: unlike a file that does not parse, this one may be rewritten,
        // because its bad entry can be carried along.
        EXPECT_FALSE(f.keptAsItWas);
        // The defaults plus the one good entry. In the Spcae row this also means that the valid
        // "Space" in the same list is dropped: an entry applies as a whole or not at all.
        Settings want;
        want.controls.fire = FIRE_TOGGLE;
        EXPECT_EQ(f.settings, want);
        EXPECT_EQ(f.problems,
                  std::vector<std::string>{file.string() + ":" + std::to_string(c.line) + ": " +
                                           c.what + "; it keeps its default"});
        // Rewritten when the player changes a setting: the bad entry as it was.
        Settings changed = f.settings;
        // The change has to be to some other setting than the bad one, since changing that one
        // would replace its text. The space in the prefix matters: fullscreen-mode does not match
        // it and takes the second branch.
        if (c.entry.rfind("fullscreen =", 0) == 0)
            changed.window.scaling = SCALING_STRETCH;
        else
            changed.window.fullscreen = true;
        std::string error;
        ASSERT_TRUE(saveSettingsFile(f, changed, error)) << error;
        SettingsFile again = readSettingsFile(file.string());
        // Reading the saved file must still give one problem, which shows the bad entry went back
        // in. Its text is not compared, as the line may have moved in the new file.
        EXPECT_EQ(again.problems.size(), 1u);
        EXPECT_EQ(again.settings, changed);
    }
    // Two entries that give one name are both wrong, whichever comes first.
    SettingsFile clash = readWith("[keys]\nup = [\"Q\"]\nquit = [\"q\"]\n");
    // Neither up nor quit gets the key, and both keep their defaults. Q and q are the same key,
    // while each problem quotes the spelling of its own line.
    EXPECT_EQ(clash.settings, Settings{});
    EXPECT_EQ(
        clash.problems,
        (std::vector<std::string>{
            file.string() + ":2: keys.up: \"Q\" is bound to quit too; it keeps its default",
            file.string() + ":3: keys.quit: \"q\" is bound to up too; it keeps its default"}));
    // A bad entry whose setting the player then changes takes the new value.
    SettingsFile f = readWith("size = \"200x150\"\n");
    // The same size entry is bad in the file and changed by the player, the one case where the old
    // text must give way.
    Settings resized = f.settings;
    resized.window.width = 640;
    resized.window.height = 400;
    std::string error;
    ASSERT_TRUE(saveSettingsFile(f, resized, error)) << error;
    EXPECT_NE(readText(file).find("size = \"640x400\""), std::string::npos) << readText(file);
}

TEST_F(SettingsFileTest, UnknownEntriesSurviveARewriteAndTheFileSaysCommentsAreNotKept) {
    // bomb is not an action, and future and [video] are no settings, so this puts unknown entries
    // at the top level, inside both known tables, and in a table of their own.
    SettingsFile f = readWith("# mine\nfuture = 3\nscale = \"integer\"\n"
                              "[keys]\nbomb = [\"B\"]\nfire = [\"Z\"]\n"
                              "[pad]\nbomb = [\"y\"]\n"
                              "[video]\nshader = \"crt\"\n");
    // An unknown entry is no problem, in contrast to a known entry with a wrong value.
    ASSERT_EQ(f.problems, std::vector<std::string>{});
    Settings changed = f.settings;
    changed.window.fullscreen = true;
    std::string error;
    ASSERT_TRUE(saveSettingsFile(f, changed, error)) << error;
    std::string text = readText(file);
    EXPECT_EQ(text.rfind("# zarko's settings", 0), 0u) << text;
    EXPECT_NE(text.find("comments are not kept"), std::string::npos);
    EXPECT_EQ(text.find("# mine"), std::string::npos);
    // What survives is the value, not its layout: ["B"] was read and [ "B" ] is written.
    for (const char* kept :
         {"future = 3", "bomb = [ \"B\" ]", "bomb = [ \"y\" ]", "[video]", "shader = \"crt\""})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
    SettingsFile again = readSettingsFile(file.string());
    EXPECT_EQ(again.problems, std::vector<std::string>{});
    EXPECT_EQ(again.settings, changed);
}

// As a dotfile: through a symbolic link into the file it names, with that file's owner and
// mode (always readable and writable by the player), a new one 0644 under the umask, and no
// temporary left.
TEST_F(SettingsFileTest, TheFileIsWrittenLikeADotfile) {
    Settings changed;
    changed.window.scaling = SCALING_STRETCH;
    std::string error;
    // stat follows symbolic links, so for a link this gives the mode of its target. The mask drops
    // the file type and leaves the permission bits.
    auto modeOf = [](const fs::path& p) {
        struct stat st {};
        stat(p.c_str(), &st);
        return st.st_mode & 07777;
    };
    // The umask applies to a new file: 0644 under 077 gives 0600. An existing file keeps its mode
    // whatever the umask, as 0664 under 077 shows, with reading and writing for the owner added:
    // 0444 becomes 0644 and 0000 becomes 0600.
    struct Case {
        const char* what;
        mode_t before; // 0: no file
        mode_t umask;
        mode_t after;
    } cases[] = {
        {"a new file", 0, 022, 0644},
        {"a new file, a strict umask", 0, 077, 0600},
        {"a private file", 0600, 022, 0600},
        {"a shared file", 0664, 077, 0664},
        {"a file of mode 000", 0000, 022, 0600},
        {"a read-only file", 0444, 022, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts from an empty folder, so that no mode carries over and the count of
        // files at the end holds.
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        // A mode of 0 stands for "no file", so the row that really means mode 000 is told apart by
        // its description. Rewording that description would turn it into a second row without a
        // file.
        if (c.before || std::string(c.what).find("000") != std::string::npos) {
            writeText(file, "fire = \"toggle\"\n");
            // The mode is set after the text is written, because a read-only file could not be
            // opened for writing by an ordinary user.
            chmod(file.c_str(), c.before);
        }
        // The umask belongs to the whole process. It is put back before the assertion below, which
        // leaves the function when it fails and would otherwise hand the strict mask to later
        // tests.
        mode_t old = umask(c.umask);
        SettingsFile f = readSettingsFile(file.string());
        bool saved = saveSettingsFile(f, changed, error);
        umask(old);
        ASSERT_TRUE(saved) << error;
        EXPECT_EQ(modeOf(file), c.after);
        // One entry in the folder is the settings file itself; a temporary left behind would make
        // it two.
        EXPECT_EQ(
            std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
    }

    // Kept in a repository of dotfiles: the link stays, its target is replaced whole.
    fs::create_directories(dir / "dotfiles");
    writeText(dir / "dotfiles/zarko.toml", "fire = \"toggle\"\n");
    chmod((dir / "dotfiles/zarko.toml").c_str(), 0640);
    fs::remove(file);
    // A relative target counts from the folder the link is in, not from the current one: from
    // dir/zarko, ../dotfiles leads to dir/dotfiles. The save has to resolve it the same way.
    fs::create_symlink("../dotfiles/zarko.toml", file);
    SettingsFile linked = readSettingsFile(file.string());
    ASSERT_TRUE(saveSettingsFile(linked, changed, error)) << error;
    EXPECT_TRUE(fs::is_symlink(file));
    // Read through the target's own path, so the new settings must have reached the file and not a
    // copy put beside the link.
    EXPECT_EQ(readSettingsFile((dir / "dotfiles/zarko.toml").string()).settings, changed);
    EXPECT_EQ(modeOf(dir / "dotfiles/zarko.toml"), 0640u);
    // Here a temporary would be looked for next to the target, a different folder from the one
    // counted above.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "dotfiles"), fs::directory_iterator()), 1);

    // The owner kept, where this process may give files away.
    if (geteuid() != 0) return;
    // Giving a file to another user takes root, so other users end the test at the return above.
    // The old text is put back first, so that the save has something to change.
    writeText(dir / "dotfiles/zarko.toml", "fire = \"toggle\"\n");
    ASSERT_EQ(chown((dir / "dotfiles/zarko.toml").c_str(), 4321, 4321), 0);
    ASSERT_TRUE(saveSettingsFile(readSettingsFile(file.string()), changed, error)) << error;
    struct stat st {};
    stat((dir / "dotfiles/zarko.toml").c_str(), &st);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4321u);
}

// Every row of the settings table: printed and read back, saved and read back, the same.
TEST_F(SettingsFileTest, EverySettingRoundTripsThroughTheFileAndThroughPrintSettings) {
    // Every row of the table must differ from its default here, or a value that got lost on the
    // way would look the same as one that came back. The first check in the loop enforces it, so a
    // new row in SETTING_ROWS needs a value here too.
    Settings s;
    s.window = {true, 1024, 640, SCALING_STRETCH, LOOK_CRT};
    s.speed = 65;
    s.controls.fire = FIRE_TOGGLE;
    s.controls.deadzone = 0.3;
    s.pacing = PACING_DISPLAY;
    s.exclusiveFullscreen = true;
    s.touch = {1.5, 0.8};
    // The key's own name ends in the + that also joins a chord's parts, so printing and reading
    // have to agree on where the name starts. The backslash below needs escaping in TOML.
    s.controls.keys[ACTION_UP] = {{*keyOfName("W"), 0}, {*keyOfName("Keypad +"), CHORD_ALT}};
    s.controls.keys[ACTION_SCALE] = {{*keyOfName("\\"), CHORD_GUI | CHORD_CTRL}};
    // An empty list has to be written out as such; if it were left out, reading would bring the
    // default keys back.
    s.controls.keys[ACTION_QUIT] = {};
    s.controls.pad[ACTION_FIRE] = {padAxisControl(PAD_LEFT_TRIGGER, true)};
    s.controls.pad[ACTION_SCREENSHOT] = {PAD_GUIDE};
    // Each row differs from its default here, so each is seen to come back.
    for (const SettingRow& row : SETTING_ROWS) {
        EXPECT_NE(row.print(s), row.print(Settings{})) << row.key;
        // Starts from the defaults, so the value can come from nowhere but the printed text.
        Settings read;
        EXPECT_TRUE(row.parse(row.print(s), read)) << row.key;
        EXPECT_EQ(row.print(read), row.print(s)) << row.key;
    }
    // Made by hand with just a path, as if nothing had been read. The zarko folder does not exist
    // yet in this test, so the save has to create it as well.
    SettingsFile none;
    none.path = file.string();
    std::string error;
    ASSERT_TRUE(saveSettingsFile(none, s, error)) << error;
    SettingsFile back = readSettingsFile(file.string());
    EXPECT_EQ(back.problems, std::vector<std::string>{});
    EXPECT_EQ(back.settings, s);

    // The printed settings have to be a valid settings file themselves, for these values and,
    // below, for the defaults.
    SettingsFile printed = readWith(settingsText(s));
    EXPECT_EQ(printed.problems, std::vector<std::string>{});
    EXPECT_EQ(printed.settings, s);
    EXPECT_EQ(readWith(settingsText(Settings{})).settings, Settings{});
}

TEST(SettingsText, AChangeGoesOverTheEntriesAndABadOneIsRefused) {
    // These functions work on text instead of a file; the name takes the place of the path in
    // front of a problem.
    const std::string name = "zarko.settings";
    SettingsFile f = settingsFileOfText(name, "future = 3\nscale = \"integer\"\n"
                                              "[keys]\nfire = [\"Z\"]\n");
    ASSERT_EQ(f.problems, std::vector<std::string>{});
    std::string problem;
    // The change is written in the same TOML as the file. The result is the complete new text, or
    // nothing, in which case problem says why.
    auto text = settingsFileTextWith(f, "touch-size = 1.5\n[keys]\nup = [\"W\"]\n", problem);
    ASSERT_TRUE(text) << problem;
    SettingsFile back = settingsFileOfText(name, *text);
    ASSERT_EQ(back.problems, std::vector<std::string>{});
    Settings want = f.settings;
    want.touch.size = 1.5;
    want.controls.keys[ACTION_UP] = {{*keyOfName("W"), 0}};
    EXPECT_EQ(back.settings, want); // the scaling and fire's Z stay
    EXPECT_NE(text->find("future = 3"), std::string::npos) << *text;

    // Each row: a change refused, and the problem.
    std::pair<const char*, std::string> refused[] = {
        {"scale = \"huge\"", name + ": scale: expected \"aspect\", \"integer\" or \"stretch\""},
        {"[keys]\nup = [\"Z\"]", name + ": keys.up: \"Z\" is bound to fire too"},
        {"scale = ", name + ": Error while parsing"},
    };
    // The change is judged together with the text it goes over: Z in the second row is refused
    // because the text already gives it to fire. No line number follows the name here, unlike the
    // problems of a file. Only the start of the message is compared.
    for (const auto& [change, what] : refused) {
        EXPECT_FALSE(settingsFileTextWith(f, change, problem)) << change;
        EXPECT_EQ(problem.substr(0, what.size()), what) << change;
    }

    // A bad entry of the text stays as it was; a text that does not read is dropped, and the
    // change goes over the defaults.
    Settings toggled;
    toggled.controls.fire = FIRE_TOGGLE;
    // scale has the wrong type, but the text parses. So both entries are carried over, and the
    // scaling in force is the default, which is why the result equals toggled.
    SettingsFile wrong = settingsFileOfText(name, "scale = 3\nfuture = 4\n");
    auto over = settingsFileTextWith(wrong, "fire = \"toggle\"", problem);
    ASSERT_TRUE(over) << problem;
    EXPECT_EQ(settingsFileOfText(name, *over).settings, toggled);
    EXPECT_NE(over->find("scale = 3"), std::string::npos) << *over;
    // Here the bracket is not closed, so nothing of the text can be taken over, not even the
    // future entry; the new text is built from the change alone.
    SettingsFile unread = settingsFileOfText(name, "scale = [\nfuture = 4\n");
    ASSERT_TRUE(unread.keptAsItWas);
    over = settingsFileTextWith(unread, "fire = \"toggle\"", problem);
    ASSERT_TRUE(over) << problem;
    EXPECT_EQ(settingsFileOfText(name, *over).settings, toggled);
    EXPECT_EQ(over->find("future"), std::string::npos) << *over;
}

// The settings file's text is written as toml++'s formatter wrote it (with basic strings), for
// every kind of value an unknown entry may hold, and reads back as the same table.
TEST(SettingsText, TablesAreWrittenAsTomlppsFormatterWroteThem) {
    std::string longArray = "long = [";
    // Thirty strings, "0" to "29000", about 255 characters between the brackets. The array is used
    // at the top level and inside nested tables, so the layout of a long array is compared at
    // different depths.
    for (int i = 0; i < 30; ++i) longArray += (i ? ", \"" : "\"") + std::to_string(i * 1000) + "\"";
    longArray += "]\n";
    // Raw strings, so that the backslashes reach the TOML parser and not the C++ compiler. Each
    // text takes one area: strings, keys, integers, floats and booleans, dates and times, inline
    // values, and tables with their headers.
    const std::string texts[] = {
        R"(text = "plain"
quoted = "a \"b\" \\ c"
tab = "a\tb"
lines = "one\ntwo"
control = "\u0001\b\f\r\u001F\u007F"
unicode = "\u00e9\u2028\u0085"
empty = ""
)",
        R"("a key" = 1
"" = 2
"\u00e9" = 3
bare-key_9 = 4
)",
        R"(zero = 0
minus = -5
hex = 0xff
octal = 0o17
binary = 0b101
hexzero = 0x0
max = 9223372036854775807
min = -9223372036854775808
)",
        R"(quarter = 0.25
speed = 0.55
whole = 3.0
huge = 1e300
negzero = -0.0
big = 1e16
tiny = 5e-324
up = inf
down = -inf
none = nan
yes = true
no = false
)",
        R"(day = 1979-05-27
clock = 07:32:00
fine = 00:32:00.999999
utc = 1979-05-27T07:32:00Z
west = 1979-05-27T00:32:00.5-07:00
east = 1979-05-27T07:32:00+05:30
local = 1979-05-27T07:32:00
)",
        R"(none = []
nested = [[1, 2], ["a"], []]
mixed = [1, "a", 2.5, true]
inline = { a = 1, b = { c = [1] }, d = {} }
rows = [{ x = 1 }, { y = "z" }]
)" + longArray,
        R"(top = 1
[a]
b = 2
[a.deep.deeper]
c = 3
[a.deep.deeper.wide]
)" + longArray +
            R"(
[empty]
[[things]]
name = "one"
[[things]]
[[things.parts]]
size = 2
[only.tables.here]
x = 1
)",
    };
    // Without literal strings the formatter writes text in double quotes with escapes, the one
    // form tomlText uses; with the default flags the two would differ on strings with quotes or
    // backslashes.
    constexpr auto flags =
        toml::toml_formatter::default_flags & ~toml::format_flags::allow_literal_strings;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        toml::table t = toml::parse(text);
        std::ostringstream formatted;
        formatted << toml::toml_formatter(t, flags);
        // The library is the reference here: the text must match to the byte, and the line below
        // checks separately that no value changed in meaning.
        EXPECT_EQ(tomlText(t), formatted.str());
        EXPECT_EQ(toml::parse(tomlText(t)), t);
    }
    // A key with a quote, a tab or a line break is quoted (toml++'s formatter left it bare).
    toml::table odd = toml::parse("\"it's\" = 1\n\"a\\tb\" = 2\n\"a\\nb\" = 3\n");
    // The keys come out sorted, not in the order they were read, with the tab (9) before the line
    // break (10). The tab stands in the quoted key as itself, which TOML allows, while the line
    // break has to be written as \n.
    EXPECT_EQ(tomlText(odd), "\"a\tb\" = 2\n\"a\\nb\" = 3\n\"it's\" = 1");
    EXPECT_EQ(toml::parse(tomlText(odd)), odd);
}

TEST(SettingsText, ThePanelReadsTheSettingsInForceAsJson) {
    // The backslash is escaped once for C++ and once for TOML: four in this source are two in the
    // text and one in the key name. The JSON below must escape it again, on its own account.
    SettingsFile f =
        settingsFileOfText("zarko.settings", "fire = \"toggle\"\ntouch-opacity = 0.25\n"
                                             "[keys]\nfire = [\"\\\\\", \"'\"]\n");
    ASSERT_EQ(f.problems, std::vector<std::string>{});
    std::string j = settingsJson(f);
    // The parts are matched as text, so spacing and the order of neighbouring keys count. The
    // choices for scale come in pairs, the value as the file has it and then the words to show.
    for (const char* part :
         {R"("problem": "", "kept": false)", R"("scale": "aspect")",
          R"([["aspect", "4:3"], ["integer", "square pixels"], ["stretch", "stretched"]])",
          R"("fire": "toggle")", R"("touch": {"size": 1, "opacity": 0.25})",
          R"("fire": ["\\", "'"])", R"("scale": ["F10"], "look": ["F9"]})"})
        EXPECT_NE(j.find(part), std::string::npos) << part << " in " << j;
    // The problem quotes the allowed values, so its quotation marks must be escaped or they would
    // end the JSON string early.
    SettingsFile bad = settingsFileOfText("zarko.settings", "fire = 3\n");
    EXPECT_NE(settingsJson(bad).find(R"("problem": "zarko.settings:1: fire: expected \"hold\")"),
              std::string::npos)
        << settingsJson(bad);
    // A bad entry does not stop the panel from saving; a text that does not parse does, as the
    // next check shows.
    EXPECT_NE(settingsJson(bad).find(R"("kept": false)"), std::string::npos);
    // A text that is not TOML is never to be written.
    EXPECT_NE(
        settingsJson(settingsFileOfText("zarko.settings", "fire = [\n")).find(R"("kept": true)"),
        std::string::npos);
}

// Compares the settings at the start of a run with those at its end, and puts just the differences
// into the file's settings. Comparing the end with the file instead would save whatever the
// command line asked for that one run.
TEST(PlayerChoices, OnlyWhatThePlayerChangedInTheGameIsKept) {
    Settings file;
    file.window = {false, 800, 600, SCALING_ASPECT};
    file.controls.fire = FIRE_HOLD;
    Settings started = file; // as the command line asked
    started.window = {true, 1920, 1080, SCALING_WHOLE};
    started.controls.fire = FIRE_TOGGLE;
    // Nothing changed in the game: the file stays as it is, command line and all.
    EXPECT_EQ(withPlayerChoices(file, started, started), file);
    // F10 pressed: only the scaling is taken over.
    Settings ended = started;
    // Scaling is the one difference between started and ended, so the file keeps its own size,
    // window mode and fire.
    ended.window.scaling = SCALING_STRETCH;
    Settings kept = withPlayerChoices(file, started, ended);
    EXPECT_EQ(kept.window, (WindowChoices{false, 800, 600, SCALING_STRETCH}));
    EXPECT_EQ(kept.controls.fire, FIRE_HOLD);
    // Fullscreen left, the window resized and the look changed (F9); a speed the command line
    // gave stays out.
    ended.window = {false, 1000, 700, SCALING_WHOLE, LOOK_CRT};
    // Both ends of the run get 70, so there is no change to keep, and the file's speed stays at
    // full.
    ended.speed = started.speed = 70;
    Settings changed = withPlayerChoices(file, started, ended);
    // ended has SCALING_WHOLE again, the same as started, so the file's SCALING_ASPECT stays even
    // though the window settings around it are taken over: the comparison goes field by field and
    // not by the whole window.
    EXPECT_EQ(changed.window, (WindowChoices{false, 1000, 700, SCALING_ASPECT, LOOK_CRT}));
    EXPECT_EQ(changed.speed, SPEED_FULL);
}

// The windowed game itself, where it is built.
#ifdef ZARKO_WINDOWED_GAME
namespace {
// exitCode is -1 when the shell that ran the game did not exit normally.
struct GameRun {
    int exitCode;
    std::string out, err;
};

// The built game with its settings in dir (XDG_CONFIG_HOME), started in dir.
GameRun runGame(const fs::path& dir, const std::string& args) {
    // The folders are quoted for the shell, but args is not, so that one string can hold several
    // options. The output names are relative and end up in dir because of the cd.
    std::string command = "cd '" + dir.string() + "' && XDG_CONFIG_HOME='" + dir.string() +
                          "' '" ZARKO_BUILD_DIR "/zarko' " + args + " >out.txt 2>err.txt";
    // system returns a wait status, not an exit code, and has to be taken apart with the macros
    // below.
    int status = std::system(command.c_str());
    GameRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readText(dir / "out.txt"),
              readText(dir / "err.txt")};
    // Removed once their text has been read, so that dir holds nothing but what the test or the
    // game put there.
    fs::remove(dir / "out.txt");
    fs::remove(dir / "err.txt");
    return r;
}
} // namespace

TEST_F(SettingsFileTest, TheGameReportsADamagedFileOnceAndLeavesItAsItWas) {
    const std::string damaged = "fullscreen = true\nscale = \"huge\"\n";
    // Called for the file it writes; what it reads is not needed, as the game does its own
    // reading.
    readWith(damaged);
    GameRun r = runGame(dir, "--print-settings --fire toggle");
    EXPECT_EQ(r.exitCode, 0);
    // Comparing the whole of stderr shows that the problem is reported once, though the settings
    // are both read and printed in this run.
    EXPECT_EQ(r.err, "zarko: " + file.string() +
                         ":2: scale: expected \"aspect\", \"integer\" or \"stretch\"; it keeps its "
                         "default\n");
    // The line breaks on both sides make this match a whole line, so a longer key or a commented
    // line cannot pass for it. fullscreen comes from the file and fire from the command line.
    EXPECT_NE(r.out.find("\nfullscreen = true\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nfire = \"toggle\"\n"), std::string::npos) << r.out;
    EXPECT_EQ(readText(file), damaged);
    EXPECT_FALSE(fs::exists(file.string() + ".bad"));

    // --config names another file, from the folder the game was started in.
    writeText(dir / "mine.toml", "scale = \"stretch\"\n");
    // The damaged file is still in its usual place, so the empty stderr also shows that --config
    // replaces that file and does not add to it.
    r = runGame(dir, "--config mine.toml --print-settings");
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("\nscale = \"stretch\"\n"), std::string::npos) << r.out;

    // Not a file: refused without a hang, the program's end where it was asked for by name.
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    // A file named on the command line that cannot be used ends the program with 1, not the 2 of a
    // mistyped option. The message gives the full path, though the option had a relative one.
    r = runGame(dir, "--config fifo --print-settings");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zarko: --config " + (dir / "fifo").string() + ": not a regular file\n");
    // The same FIFO, now reached through the usual path. Nobody asked for it by name in this run,
    // so the game reports it and goes on with the defaults.
    fs::remove(file);
    fs::create_symlink(dir / "fifo", file);
    r = runGame(dir, "--print-settings");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "zarko: " + file.string() +
                         ": not a regular file; starting with the default settings\n");

    // The settings path still leads to the FIFO, yet only the size is reported: a mistake on the
    // command line ends the program before the settings file has a say.
    r = runGame(dir, "--size 1x1");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "zarko: --size: '1x1' is not WIDTHxHEIGHT, at least 320x200\n");
}
#endif
