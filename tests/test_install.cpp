// test_install.cpp -- `cmake --install` into a prefix with spaces: the tree, and the launcher
// starting the game in its data folder from anywhere
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Built where the install rules are (the windowed game is part of the build).
#ifdef ZARKO_CMAKE_COMMAND

extern char** environ;

namespace fs = std::filesystem;

namespace {
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Starts argv[0] with the given environment in folder cwd; its output goes to /dev/null.
pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env,
            const fs::path& cwd) {
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    std::string dir = cwd.string();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        if (chdir(dir.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

std::vector<std::string> environmentWith(const std::string& name, const std::string& value) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (!std::string(*e).starts_with(name + "=") && !std::string(*e).starts_with("ZARKO_"))
            env.push_back(*e);
    env.push_back(name + "=" + value);
    return env;
}

// Every file under root, as paths relative to it, sorted.
std::vector<std::string> treeOf(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (!e.is_directory()) files.push_back(fs::relative(e.path(), root).string());
    std::sort(files.begin(), files.end());
    return files;
}

std::string readLink(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::read_symlink(path, ec);
    return ec ? "" : p.string();
}

// Whether the process has a handler for SIGTERM (bit 14 of SigCgt).
bool catchesSigterm(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigCgt:"))
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}

struct Install : testing::Test {
    static inline fs::path base, prefix;
    static inline int installExit = -1;

    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "zarko install XXXXXX").string();
        base = mkdtemp(pattern.data());
        prefix = base / "my games";
        pid_t pid = spawn({ZARKO_CMAKE_COMMAND, "--install", ZARKO_BUILD_DIR, "--component", "game",
                           "--prefix", prefix.string()},
                          environmentWith("DESTDIR", ""), base);
        int status = 0;
        waitpid(pid, &status, 0);
        installExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static void TearDownTestSuite() { fs::remove_all(base); }
};
} // namespace

TEST_F(Install, TheTreeHoldsTheGameItsDataTheMenuEntryAndTheIcon) {
    ASSERT_EQ(installExit, 0);
    EXPECT_EQ(treeOf(prefix), (std::vector<std::string>{
                                  "bin/zarko",
                                  "libexec/zarko/zarko",
                                  "share/applications/zarko.desktop",
                                  "share/icons/hicolor/128x128/apps/zarko.png",
                                  "share/zarko/Kv.Pal",
                                  "share/zarko/ZarkEnem.Put",
                                  "share/zarko/ZarkLvl.Put",
                                  "share/zarko/ZarkoEX.Put",
                                  "share/zarko/ZarkoFnt.Put",
                                  "share/zarko/ZarkoShp.Put",
                                  "share/zarko/zarko.png",
                              }));
    for (const char* program : {"bin/zarko", "libexec/zarko/zarko"})
        EXPECT_EQ(access((prefix / program).c_str(), X_OK), 0) << program;
    for (const char* name :
         {"Kv.Pal", "ZarkoShp.Put", "ZarkEnem.Put", "ZarkLvl.Put", "ZarkoFnt.Put", "ZarkoEX.Put"})
        EXPECT_EQ(contents(prefix / "share/zarko" / name),
                  contents(fs::path(ZARKO_BUILD_DIR) / "data" / name))
            << name;

    std::string entry = contents(prefix / "share/applications/zarko.desktop");
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n")) << entry;
    for (std::string line : {"Type=Application", "Name=zarko", "Icon=zarko", "Terminal=false"})
        EXPECT_NE(entry.find("\n" + line + "\n"), std::string::npos) << line;
    // The launcher's full path, quoted for its space.
    EXPECT_NE(entry.find("\nExec=\"" + (prefix / "bin/zarko").string() + "\"\n"), std::string::npos)
        << entry;

    png_image icon{};
    icon.version = PNG_IMAGE_VERSION;
    std::string iconPath = (prefix / "share/icons/hicolor/128x128/apps/zarko.png").string();
    ASSERT_TRUE(png_image_begin_read_from_file(&icon, iconPath.c_str()));
    EXPECT_EQ(icon.width, 128u);
    EXPECT_EQ(icon.height, 128u);
    icon.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> px(PNG_IMAGE_SIZE(icon));
    ASSERT_TRUE(png_image_finish_read(&icon, nullptr, px.data(), 0, nullptr));
    auto alpha = [&](int x, int y) { return int(px[size_t(y * 128 + x) * 4 + 3]); };
    EXPECT_EQ(alpha(0, 0), 0); // outside the rounded corner
    EXPECT_EQ(alpha(127, 127), 0);
    EXPECT_EQ(alpha(64, 64), 255);
    EXPECT_EQ(alpha(64, 0), 255);
}

TEST_F(Install, TheLauncherStartsTheGameInItsDataFolderFromAnywhere) {
    ASSERT_EQ(installExit, 0);
    fs::path elsewhere = base / "where the player is";
    fs::create_directory(elsewhere);
    fs::path data = prefix / "share/zarko";
    std::vector<std::string> before = treeOf(data);
    auto sizes = [&] {
        std::vector<uintmax_t> s;
        for (const std::string& f : treeOf(data)) s.push_back(fs::file_size(data / f));
        return s;
    };
    std::vector<uintmax_t> sizesBefore = sizes();

    pid_t pid = spawn({(prefix / "bin/zarko").string()},
                      environmentWith("SDL_VIDEODRIVER", "dummy"), elsewhere);
    ASSERT_GT(pid, 0);
    // Running, once it is the installed game, sits in the data folder and has its SIGTERM
    // handler: it has found everything it opens at start-up by then or ended with an error.
    std::string proc = "/proc/" + std::to_string(pid);
    int status = 0;
    bool ended = false, settled = false;
    for (int i = 0; i < 3000 && !ended && !settled; ++i) {
        ended = waitpid(pid, &status, WNOHANG) == pid;
        settled = readLink(proc + "/exe") == (prefix / "libexec/zarko/zarko").string() &&
                  readLink(proc + "/cwd") == data.string() && catchesSigterm(pid);
        if (!settled) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_FALSE(ended) << "the game ended on its own, status " << status;
    EXPECT_TRUE(settled);
    // A signal during start-up is acted on at the first retrace wait, after every file is loaded.
    kill(pid, SIGTERM);
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM); // the clean way out, not a load failure

    EXPECT_EQ(treeOf(elsewhere), std::vector<std::string>{});
    EXPECT_EQ(treeOf(data), before);
    EXPECT_EQ(sizes(), sizesBefore);
}

#endif
