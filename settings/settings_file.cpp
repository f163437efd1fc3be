// settings_file.cpp -- reading the settings file with toml++, and writing it back atomically
#include "settings/settings_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <toml++/toml.h>
#include <unistd.h>

namespace {
constexpr const char* HEADER = "# zarko's settings (zarko --print-settings lists them with what "
                               "each does).\n# zarko rewrites this file when a setting is changed "
                               "in the game; comments are not kept.\n\n";

// The first problem found: where, and what.
struct Problem {
    int line = 0;
    std::string what;
};

int lineOf(const toml::node& n) {
    return int(n.source().begin.line);
}

// One of [keys] and [pad] over the defaults in bound.
template <class Value, class Parse>
std::optional<Problem> readBindings(const toml::table& root, const char* tableName,
                                    const char* kind, Parse parse,
                                    std::array<std::vector<Value>, ACTION_COUNT>& bound) {
    const toml::node* node = root.get(tableName);
    if (!node) return std::nullopt;
    const toml::table* table = node->as_table();
    if (!table) return Problem{lineOf(*node), std::string(tableName) + " is not a table"};
    std::array<bool, ACTION_COUNT> given{};
    std::array<std::vector<Value>, ACTION_COUNT> fromFile;
    for (auto&& [key, value] : *table) {
        auto action = actionOfName(key.str());
        if (!action) continue; // a newer version's action: kept, not used
        std::string entry = std::string(tableName) + "." + std::string(key.str());
        std::vector<const toml::node*> names;
        if (const toml::array* list = value.as_array())
            for (const toml::node& n : *list) names.push_back(&n);
        else
            names.push_back(&value);
        for (const toml::node* n : names) {
            const std::string* text = n->is_string() ? &n->as_string()->get() : nullptr;
            if (!text)
                return Problem{lineOf(*n), entry + ": expected an array of " + kind + " names"};
            std::optional<Value> v = parse(*text);
            if (!v)
                return Problem{lineOf(*n), entry + ": \"" + *text + "\" names no " + kind +
                                               " (zarko --list-keys lists them)"};
            for (int other = 0; other < ACTION_COUNT; ++other)
                if (given[size_t(other)] &&
                    std::find(fromFile[size_t(other)].begin(), fromFile[size_t(other)].end(), *v) !=
                        fromFile[size_t(other)].end())
                    return Problem{lineOf(*n), entry + ": \"" + *text + "\" is bound to " +
                                                   actionName(other) + " too"};
            fromFile[size_t(*action)].push_back(*v);
        }
        given[size_t(*action)] = true;
    }
    // An action the file binds takes its keys from the actions left at their defaults.
    for (int a = 0; a < ACTION_COUNT; ++a) {
        if (given[size_t(a)]) continue;
        std::vector<Value>& defaults = bound[size_t(a)];
        std::erase_if(defaults, [&](const Value& v) {
            for (int b = 0; b < ACTION_COUNT; ++b)
                if (given[size_t(b)] &&
                    std::find(fromFile[size_t(b)].begin(), fromFile[size_t(b)].end(), v) !=
                        fromFile[size_t(b)].end())
                    return true;
            return false;
        });
    }
    for (int a = 0; a < ACTION_COUNT; ++a)
        if (given[size_t(a)]) bound[size_t(a)] = fromFile[size_t(a)];
    return std::nullopt;
}

std::optional<std::string_view> stringAt(const toml::table& root, const char* key) {
    const toml::node* n = root.get(key);
    if (!n || !n->is_string()) return std::nullopt;
    return std::string_view(n->as_string()->get());
}

std::optional<Problem> readSettings(const toml::table& root, Settings& s) {
    auto wrong = [&](const char* key, const std::string& what) {
        return Problem{lineOf(*root.get(key)), std::string(key) + ": " + what};
    };
    if (const toml::node* n = root.get("fullscreen")) {
        if (!n->is_boolean()) return wrong("fullscreen", "expected true or false");
        s.window.fullscreen = n->as_boolean()->get();
    }
    if (root.get("size")) {
        auto text = stringAt(root, "size");
        auto window = text ? withSizeText(s.window, *text) : std::nullopt;
        if (!window) return wrong("size", "expected \"WIDTHxHEIGHT\", at least 320x200");
        s.window = *window;
    }
    if (root.get("fullscreen-mode")) {
        auto text = stringAt(root, "fullscreen-mode");
        auto mode = text ? exclusiveFullscreenOfName(*text) : std::nullopt;
        if (!mode) return wrong("fullscreen-mode", "expected \"desktop\" or \"exclusive\"");
        s.exclusiveFullscreen = *mode;
    }
    if (root.get("pacing")) {
        auto text = stringAt(root, "pacing");
        auto mode = text ? pacingModeNamed(*text) : std::nullopt;
        if (!mode) return wrong("pacing", "expected \"retrace\", \"vrr\" or \"display\"");
        s.pacing = *mode;
    }
    if (root.get("scale")) {
        auto text = stringAt(root, "scale");
        auto mode = text ? scalingOfSettingName(*text) : std::nullopt;
        if (!mode) return wrong("scale", "expected \"aspect\", \"integer\" or \"stretch\"");
        s.window.scaling = *mode;
    }
    if (root.get("fire")) {
        auto text = stringAt(root, "fire");
        auto mode = text ? fireModeOfName(*text) : std::nullopt;
        if (!mode) return wrong("fire", "expected \"hold\" or \"toggle\"");
        s.controls.fire = *mode;
    }
    auto number = [&](const char* key, bool (*valid)(double), double& out) {
        const toml::node* n = root.get(key);
        if (!n) return true;
        std::optional<double> d = n->is_number() ? n->value<double>() : std::nullopt;
        if (!d || !valid(*d)) return false;
        out = *d;
        return true;
    };
    if (!number("deadzone", validDeadzone, s.controls.deadzone))
        return wrong("deadzone", "expected a fraction between 0 and 1");
    if (!number("touch-size", validTouchSize, s.touch.size))
        return wrong("touch-size", "expected a number from 0.5 to 2");
    if (!number("touch-opacity", validTouchOpacity, s.touch.opacity))
        return wrong("touch-opacity", "expected a number from 0.1 to 1");
    if (auto p = readBindings(root, "keys", "key", keyChordOfName, s.controls.keys)) return p;
    if (auto p = readBindings(root, "pad", "pad control", padControlOfName, s.controls.pad))
        return p;
    return std::nullopt;
}

// The settings as TOML values over the file's own table, so unknown entries stay.
void storeSettings(toml::table& root, const Settings& s) {
    root.insert_or_assign("fullscreen", s.window.fullscreen);
    root.insert_or_assign("size", sizeText(s.window));
    root.insert_or_assign("fullscreen-mode", fullscreenModeName(s.exclusiveFullscreen));
    root.insert_or_assign("pacing", pacingModeName(s.pacing));
    root.insert_or_assign("scale", scalingSettingName(s.window.scaling));
    root.insert_or_assign("fire", fireModeName(s.controls.fire));
    root.insert_or_assign("deadzone", s.controls.deadzone);
    root.insert_or_assign("touch-size", s.touch.size);
    root.insert_or_assign("touch-opacity", s.touch.opacity);
    auto store = [&](const char* name, auto& lists, auto toName) {
        toml::table* table = root.get_as<toml::table>(name);
        if (!table) table = root.insert_or_assign(name, toml::table{}).first->second.as_table();
        for (int a = 0; a < ACTION_COUNT; ++a) {
            toml::array names;
            for (const auto& v : lists[size_t(a)]) names.push_back(toName(v));
            table->insert_or_assign(actionName(a), std::move(names));
        }
    };
    store("keys", s.controls.keys, keyChordName);
    store("pad", s.controls.pad, padControlName);
}

// The file's own entries; none from a damaged file, whose settings are the defaults.
toml::table tableOf(const SettingsFile& file) {
    if (file.damaged || file.text.empty()) return {};
    return toml::parse(file.text, file.path);
}

// change's entries over root's, a table into the table of the same name.
void putOver(toml::table& root, const toml::table& change) {
    for (auto&& [key, value] : change) {
        toml::table* into = root.get_as<toml::table>(key.str());
        if (into && value.is_table())
            putOver(*into, *value.as_table());
        else
            root.insert_or_assign(key.str(), value);
    }
}

std::string textOf(const toml::table& root) {
    std::ostringstream out;
    // Basic strings ("..."), as the player's file and --print-settings write them.
    constexpr auto flags =
        toml::toml_formatter::default_flags & ~toml::format_flags::allow_literal_strings;
    out << HEADER << toml::toml_formatter(root, flags) << "\n";
    return out.str();
}

// The old file's permissions, or what the umask leaves of rw-rw-rw- for a new one (mkstemp
// makes its file private). Called once the game has ended, so no thread races the umask.
mode_t fileMode(const std::string& path) {
    struct stat old {};
    if (stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}
} // namespace

std::string defaultSettingsPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zarko/settings.toml";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.config/zarko/settings.toml";
    return "";
}

SettingsFile readSettingsFile(const std::string& path) {
    SettingsFile f;
    f.path = path;
    if (path.empty()) return f;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) {
        if (errno != ENOENT) {
            f.damaged = true;
            f.problem = path + ": cannot read it: " + std::strerror(errno);
        }
        return f;
    }
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) f.text.append(buffer, n);
    bool failed = std::ferror(in);
    std::fclose(in);
    if (failed) {
        f.damaged = true;
        f.problem = path + ": cannot read it";
        return f;
    }
    return settingsFileOfText(path, std::move(f.text));
}

SettingsFile settingsFileOfText(const std::string& name, std::string text) {
    SettingsFile f;
    f.path = name;
    f.text = std::move(text);
    Settings read;
    try {
        toml::table root = toml::parse(f.text, name);
        if (auto p = readSettings(root, read)) {
            f.damaged = true;
            f.problem = name + ":" + std::to_string(p->line) + ": " + p->what;
            return f;
        }
    } catch (const toml::parse_error& e) {
        f.damaged = true;
        f.problem = name + ":" + std::to_string(e.source().begin.line) + ": " +
                    std::string(e.description());
        return f;
    }
    f.settings = read;
    return f;
}

std::string settingsFileText(const SettingsFile& file, const Settings& settings) {
    toml::table root = tableOf(file);
    storeSettings(root, settings);
    return textOf(root);
}

std::optional<std::string> settingsFileTextWith(const SettingsFile& file, const std::string& change,
                                                std::string& problem) {
    toml::table root = tableOf(file);
    try {
        putOver(root, toml::parse(change, file.path));
    } catch (const toml::parse_error& e) {
        problem = file.path + ": " + std::string(e.description());
        return std::nullopt;
    }
    Settings s;
    if (auto p = readSettings(root, s)) {
        problem = file.path + ": " + p->what;
        return std::nullopt;
    }
    storeSettings(root, s);
    return textOf(root);
}

bool saveSettingsFile(const SettingsFile& file, const Settings& settings, std::string& error) {
    namespace fs = std::filesystem;
    fs::path path = file.path;
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::string text = settingsFileText(file, settings);
    std::string temp = file.path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    bool written = fchmod(fd, fileMode(file.path)) == 0 && writeAll(fd, text) && fsync(fd) == 0;
    int saved = errno;
    if (::close(fd) != 0 && written) {
        written = false;
        saved = errno;
    }
    if (!written) {
        unlink(temp.c_str());
        error = "cannot write " + temp + ": " + std::strerror(saved);
        return false;
    }
    if (file.damaged && std::rename(file.path.c_str(), (file.path + ".bad").c_str()) != 0 &&
        errno != ENOENT) {
        saved = errno;
        unlink(temp.c_str());
        error = "cannot keep the damaged " + file.path + " as " + file.path +
                ".bad: " + std::strerror(saved);
        return false;
    }
    if (std::rename(temp.c_str(), file.path.c_str()) != 0) {
        saved = errno;
        unlink(temp.c_str());
        error = "cannot replace " + file.path + ": " + std::strerror(saved);
        return false;
    }
    return true;
}
