// settings_file.cpp -- the settings file's text: checked, read entry by entry with toml++, and
// written back with the entries it does not take kept as they were
#include "settings/settings_file.h"

#include <algorithm>
#include <array>

#include "settings/toml_text.h"

namespace {
constexpr const char* HEADER = "# zarko's settings (zarko --print-settings lists them with what "
                               "each does).\n# zarko rewrites this file when a setting is changed "
                               "in the game; comments are not kept.\n\n";
constexpr const char* STARTING_WITH_DEFAULTS = "; starting with the default settings";
constexpr const char* KEEPS_DEFAULT = "; it keeps its default";

int lineOf(const toml::node& n) {
    return int(n.source().begin.line);
}

// Moves i past the string that starts there, counting the lines it spans.
void skipString(std::string_view t, std::size_t& i, int& line) {
    char quote = t[i];
    bool basic = quote == '"';
    bool triple = t.substr(i, 3) == std::string(3, quote);
    i += triple ? 3 : 1;
    while (i < t.size()) {
        char c = t[i];
        if (basic && c == '\\') {
            i += 2;
            continue;
        }
        if (c == '\n') {
            if (!triple) return;
            ++line;
        }
        if (c == quote && (!triple || t.substr(i, 3) == std::string(3, quote))) {
            i += triple ? 3 : 1;
            return;
        }
        ++i;
    }
}

// The line at which text first nests deeper than MAX_SETTINGS_DEPTH, or 0. A key's depth is
// its table header's parts and its own dotted parts, inside the arrays and inline tables that
// hold it. toml++ limits the nesting of arrays and inline tables, not that of dotted keys: it
// reads a key of 50,000 parts and then overflows the stack when the table is copied or printed.
int tooDeepAt(std::string_view t) {
    struct Open {
        char close;
        int base; // an array's elements' depth, an inline table's own
    };
    std::vector<Open> open;
    int header = 0, line = 1, dots = 0, depth = 0;
    bool key = true; // reading a key, not a value
    for (std::size_t i = 0; i < t.size();) {
        char c = t[i];
        if (c == '"' || c == '\'') {
            skipString(t, i, line);
            continue;
        }
        if (c == '#') {
            while (i < t.size() && t[i] != '\n') ++i;
            continue;
        }
        ++i;
        if (c == '\n') {
            ++line;
            if (open.empty()) key = true, dots = 0;
        } else if (key && open.empty() && c == '[') {
            // A table header, [a.b] or [[a.b]]: its parts are the depth of what follows.
            header = 1;
            for (; i < t.size() && t[i] != '\n' && t[i] != ']'; ++i)
                if (t[i] == '"' || t[i] == '\'')
                    skipString(t, i, line), --i;
                else
                    header += t[i] == '.';
            if (header > MAX_SETTINGS_DEPTH) return line;
        } else if (key && c == '.') {
            ++dots;
        } else if (key && c == '=') {
            depth = (open.empty() ? header : open.back().base) + dots + 1;
            if (depth > MAX_SETTINGS_DEPTH) return line;
            key = false;
        } else if (!key && (c == '[' || c == '{')) {
            open.push_back({c == '[' ? ']' : '}', c == '[' ? depth + 1 : depth});
            if (c == '[') depth = open.back().base;
            if (depth > MAX_SETTINGS_DEPTH) return line;
            if (c == '{') key = true, dots = 0;
        } else if (c == ',' && !open.empty()) {
            if (open.back().close == '}') key = true, dots = 0;
            depth = open.back().base;
        } else if ((c == ']' || c == '}') && !open.empty() && open.back().close == c) {
            open.pop_back();
            key = false;
            if (!open.empty() && open.back().close == ']') depth = open.back().base;
        }
    }
    return 0;
}

// A setting's value as its text, when the node is of the row's kind.
std::optional<std::string> valueText(const toml::node& n, SettingValue kind) {
    if (kind == SettingValue::Bool && n.is_boolean())
        return n.as_boolean()->get() ? "true" : "false";
    if (kind == SettingValue::Text && n.is_string()) return n.as_string()->get();
    if (kind == SettingValue::Number && n.is_number()) return settingNumberText(*n.value<double>());
    return std::nullopt;
}

struct Reading {
    SettingsFile& file;
    void bad(const std::string& entry, int line, const std::string& what) {
        file.problems.push_back(file.path + ":" + std::to_string(line) + ": " + what +
                                KEEPS_DEFAULT);
        file.badEntries.push_back({entry, line, what});
    }
};

// One entry of [keys] or [pad] as read: the names it gives, and the same names as this version
// writes them, for the comparisons.
struct BindingEntry {
    std::string entry; // "keys.fire"
    int action;
    std::vector<std::string> names, canonical;
    std::vector<const toml::node*> nodes; // each name's, for its line
    const toml::node* nodeOf(const std::string& name) const {
        return nodes[std::size_t(std::find(names.begin(), names.end(), name) - names.begin())];
    }
};

// The table's entries in the file's order, which toml++ does not keep (for the messages' order).
std::vector<std::pair<std::string_view, const toml::node*>> inFileOrder(const toml::table& t) {
    std::vector<std::pair<std::string_view, const toml::node*>> entries;
    for (auto&& [key, value] : t) entries.emplace_back(key.str(), &value);
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.second->source().begin < b.second->source().begin;
    });
    return entries;
}

// An entry's names, or nullopt when it is bad (said in r).
std::optional<BindingEntry> readBindingEntry(const BindingTable& table, std::string_view key,
                                             const toml::node& value, int action, Reading& r) {
    BindingEntry e{std::string(table.name) + "." + std::string(key), action, {}, {}, {}};
    if (const toml::array* list = value.as_array())
        for (const toml::node& n : *list) e.nodes.push_back(&n);
    else
        e.nodes.push_back(&value);
    for (const toml::node* n : e.nodes) {
        if (!n->is_string()) {
            r.bad(e.entry, lineOf(*n), e.entry + ": expected an array of " + table.kind + " names");
            return std::nullopt;
        }
        e.names.push_back(n->as_string()->get());
    }
    Settings scratch;
    std::string wrong;
    if (!table.bind(scratch, action, e.names, wrong)) {
        r.bad(e.entry, lineOf(*e.nodeOf(wrong)),
              e.entry + ": \"" + wrong + "\" names no " + table.kind +
                  " (zarko --list-keys lists them)");
        return std::nullopt;
    }
    e.canonical = table.names(scratch, action);
    return e;
}

// The name of e that another entry gives too, and that entry's action.
std::optional<std::pair<std::string, int>> clashOf(const BindingEntry& e,
                                                   const std::vector<BindingEntry>& read) {
    for (std::size_t i = 0; i < e.canonical.size(); ++i)
        for (const BindingEntry& other : read)
            if (other.action != e.action &&
                std::count(other.canonical.begin(), other.canonical.end(), e.canonical[i]))
                return std::pair(e.names[i], other.action);
    return std::nullopt;
}

// One of [keys] and [pad]: an action the file binds takes its names from the actions left at
// their defaults. A bad entry keeps its action's defaults; a name two entries give makes both
// bad, whichever order the file has them in.
void readBindings(const toml::table& root, const BindingTable& table, Reading& r) {
    const toml::node* node = root.get(table.name);
    if (!node) return;
    const toml::table* entries = node->as_table();
    if (!entries)
        return r.bad(table.name, lineOf(*node), std::string(table.name) + " is not a table");
    std::vector<BindingEntry> read;
    for (auto [key, value] : inFileOrder(*entries))
        if (std::optional<int> action = actionOfName(key)) // else a newer version's: kept
            if (auto e = readBindingEntry(table, key, *value, *action, r)) read.push_back(*e);
    std::array<std::optional<std::vector<std::string>>, ACTION_COUNT> given;
    for (const BindingEntry& e : read) {
        if (auto clash = clashOf(e, read))
            r.bad(e.entry, lineOf(*e.nodeOf(clash->first)),
                  e.entry + ": \"" + clash->first + "\" is bound to " + actionName(clash->second) +
                      " too");
        else
            given[std::size_t(e.action)] = e.canonical;
    }
    Settings& s = r.file.settings;
    std::string unused;
    for (int a = 0; a < ACTION_COUNT; ++a) {
        std::vector<std::string> names = given[std::size_t(a)].value_or(table.names(s, a));
        if (!given[std::size_t(a)])
            std::erase_if(names, [&](const std::string& name) {
                for (const auto& g : given)
                    if (g && std::count(g->begin(), g->end(), name)) return true;
                return false;
            });
        table.bind(s, a, names, unused);
    }
}

bool isBad(const SettingsFile& file, const std::string& entry) {
    return std::any_of(file.badEntries.begin(), file.badEntries.end(),
                       [&](const SettingsFile::BadEntry& b) { return b.entry == entry; });
}

// The file's own entries; none from a text that does not read, whose settings are the defaults.
toml::table tableOf(const SettingsFile& file) {
    if (file.keptAsItWas || file.text.empty()) return {};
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
    return HEADER + tomlText(root) + "\n";
}

// The settings as TOML values over the file's own table, so unknown entries stay; a bad entry
// stays as it was unless the player changed its setting.
void storeSettings(toml::table& root, const SettingsFile& file, const Settings& s) {
    for (const SettingRow& row : SETTING_ROWS) {
        std::string value = row.print(s);
        if (isBad(file, row.key) && value == row.print(file.settings)) continue;
        if (row.value == SettingValue::Bool)
            root.insert_or_assign(row.key, value == "true");
        else if (row.value == SettingValue::Number)
            root.insert_or_assign(row.key, std::stod(value));
        else
            root.insert_or_assign(row.key, value);
    }
    for (const BindingTable& table : BINDING_TABLES) {
        if (isBad(file, table.name)) continue;
        toml::table* entries = root.get_as<toml::table>(table.name);
        if (!entries)
            entries = root.insert_or_assign(table.name, toml::table{}).first->second.as_table();
        for (int a = 0; a < ACTION_COUNT; ++a) {
            std::vector<std::string> names = table.names(s, a);
            if (isBad(file, std::string(table.name) + "." + actionName(a)) &&
                names == table.names(file.settings, a))
                continue;
            toml::array list;
            for (const std::string& n : names) list.push_back(n);
            entries->insert_or_assign(actionName(a), std::move(list));
        }
    }
}
} // namespace

SettingsFile settingsFileOfText(const std::string& path, std::string text) {
    SettingsFile f;
    f.path = path;
    f.text = std::move(text);
    auto refuse = [&](int line, const std::string& what) {
        f.keptAsItWas = true;
        f.settings = Settings{};
        f.problems = {path + (line ? ":" + std::to_string(line) : "") + ": " + what +
                      STARTING_WITH_DEFAULTS};
        f.badEntries.clear();
        return f;
    };
    if (f.text.size() > MAX_SETTINGS_BYTES)
        return refuse(0, "larger than " + std::to_string(MAX_SETTINGS_BYTES) + " bytes");
    if (int line = tooDeepAt(f.text))
        return refuse(line, "nested deeper than " + std::to_string(MAX_SETTINGS_DEPTH) + " levels");
    toml::table root;
    try {
        root = toml::parse(f.text, path);
    } catch (const toml::parse_error& e) {
        return refuse(int(e.source().begin.line), std::string(e.description()));
    }
    Reading r{f};
    for (const SettingRow& row : SETTING_ROWS) {
        const toml::node* n = root.get(row.key);
        if (!n) continue;
        std::optional<std::string> value = valueText(*n, row.value);
        if (!value || !row.parse(*value, f.settings))
            r.bad(row.key, lineOf(*n), std::string(row.key) + ": expected " + row.expected);
    }
    for (const BindingTable& table : BINDING_TABLES) readBindings(root, table, r);
    return f;
}

std::string settingsFileText(const SettingsFile& file, const Settings& settings) {
    toml::table root = tableOf(file);
    storeSettings(root, file, settings);
    return textOf(root);
}

std::optional<std::string> settingsFileTextWith(const SettingsFile& file, const std::string& change,
                                                std::string& problem) {
    if (int line = tooDeepAt(change)) {
        problem = file.path + ":" + std::to_string(line) + ": nested deeper than " +
                  std::to_string(MAX_SETTINGS_DEPTH) + " levels";
        return std::nullopt;
    }
    toml::table root = tableOf(file), changed;
    try {
        changed = toml::parse(change, file.path);
    } catch (const toml::parse_error& e) {
        problem = file.path + ": " + std::string(e.description());
        return std::nullopt;
    }
    putOver(root, changed);
    // The file's own bad entries may stay as they are; the change may make no new one. Of two
    // that clash, the one the change gives is named.
    SettingsFile after = settingsFileOfText(file.path, textOf(root));
    const SettingsFile::BadEntry* made = nullptr;
    for (const SettingsFile::BadEntry& b : after.badEntries)
        if (!isBad(file, b.entry) && (!made || changed.at_path(b.entry))) made = &b;
    if (made) {
        problem = file.path + ": " + made->what;
        return std::nullopt;
    }
    storeSettings(root, after, after.settings);
    return textOf(root);
}

SettingsFile refusedSettingsFile(const std::string& path, const std::string& what, bool notAFile) {
    SettingsFile f;
    f.path = path;
    f.keptAsItWas = true;
    f.notAFile = notAFile;
    f.problems = {path + ": " + what + "; starting with the default settings"};
    return f;
}
