// toml_text.cpp -- TOML text of a table: entries first, then [tables] and [[arrays of tables]],
// arrays on one line unless they reach 120 columns, floats with 17 significant digits
#include "settings/toml_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {
// Turns a toml++ table into TOML text by walking the tree once and appending to one string.
// Writer::table writes a table's plain entries, then its sub-tables, then its arrays of tables,
// calling itself for the nested ones; value() does the same for inline tables and arrays. The
// path, indentation and pending blank line are shared by these calls, so each level restores the
// path and indentation it changed. Line breaks are put before a line, not after it, so the text
// ends without one.
constexpr std::size_t WRAP_COLUMNS = 120;
constexpr std::string_view INDENT = "    ";

bool isBareKeyCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
}

// A table of its own ([name]) or an array of them ([[name]]), written after the entries.
bool isSection(const toml::node& n) {
    return n.is_table() && !n.as_table()->is_inline();
}
bool isTableArray(const toml::node& n) {
    const toml::array* a = n.as_array();
    // is_array_of_tables() is false for an empty array, so element 0 exists here. That first
    // element decides for the whole array: when it is inline, the array is written as a value.
    return a && a->is_array_of_tables() && !(*a)[0].as_table()->is_inline();
}

// The columns a value takes on one line, counted as far as the wrap.
std::size_t inlineColumns(const toml::node& n) {
    // Digits before the decimal point: 999 has a logarithm of 2.99 and gives 3. Magnitudes below
    // 10, infinity and NaN give 1.
    auto digits = [](double magnitude) {
        double l = std::log10(magnitude);
        return std::isfinite(l) && l > 0 ? std::size_t(l) + 1 : 1;
    };
    switch (n.type()) {
    case toml::node_type::table: {
        const toml::table& t = *n.as_table();
        if (t.empty()) return 2; // {}
        std::size_t width = 3;   // { }
        for (auto&& [k, v] : t)
            if ((width += k.length() + inlineColumns(v) + 2) >= WRAP_COLUMNS) break;
        return width;
    }
    case toml::node_type::array: {
        const toml::array& a = *n.as_array();
        if (a.empty()) return 2; // []
        // An estimate, with 2 columns for each element's comma and space: [ 1, 2, 3 ] counts 3 + 3
        // * 3 = 12. Counting stops at the wrap, since more columns cannot change the choice.
        std::size_t width = 3;   // [ ]
        for (const toml::node& e : a)
            if ((width += inlineColumns(e) + 2) >= WRAP_COLUMNS) break;
        return width;
    }
    case toml::node_type::string:
        return n.as_string()->get().size() + 2;
    case toml::node_type::integer: {
        std::int64_t v = n.as_integer()->get();
        if (!v) return 1;
        // Converted before the sign is turned, as negating the smallest 64-bit integer would
        // overflow.
        double magnitude = v < 0 ? -double(v) : double(v);
        return (v < 0) + digits(magnitude);
    }
    case toml::node_type::floating_point: {
        double v = n.as_floating_point()->get();
        if (v == 0.0) return 3; // 0.0
        return 2 + (v < 0) + digits(std::fabs(v));
    }
    case toml::node_type::boolean:
        return 5;
    case toml::node_type::date_time:
        return 30;
    default:
        return 10; // a date or a time
    }
}

struct Writer {
    std::string out;
    int indent = -1; // the top table's entries and tables are not indented
    // True at the start, so the first newline() adds no empty line.
    bool atLineStart = true;
    bool separatorDue = false; // a blank line before the next table header
    // Keys from the top table down to the current one. They are views into the tree, which must
    // outlive the writer.
    std::vector<std::string_view> path;

    void put(std::string_view s) {
        out += s;
        atLineStart = false;
    }
    void newline(bool always = false) {
        if (!atLineStart || always) out += '\n';
        atLineStart = true;
    }
    void indentation() {
        for (int i = 0; i < indent; ++i) put(INDENT);
    }
    void separator() {
        if (!separatorDue) return;
        // The first break ends the last line, the second leaves the blank one. Both are forced
        // because after the first the writer is already at a line start.
        newline(true);
        newline(true);
        separatorDue = false;
    }

    // A key bare when it can be; a value in "...", in """...""" when it holds a line break.
    void string(std::string_view s, bool isKey) {
        if (isKey && !s.empty() && std::all_of(s.begin(), s.end(), isBareKeyCharacter))
            return put(s);
        // A key may not span lines in TOML, so its line breaks are escaped instead.
        bool multiLine = !isKey && s.find('\n') != std::string_view::npos;
        std::string_view quote = multiLine ? R"(""")" : R"(")";
        put(quote);
        for (std::size_t i = 0; i < s.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            // The line separators of Unicode (U+0085, U+2028, U+2029) are escaped.
            std::string_view rest = s.substr(i);
            if (rest.starts_with("\xC2\x85")) {
                out += "\\u0085";
                // Skips the second byte of the character; the three-byte ones below skip two.
                ++i;
            } else if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) {
                out += rest[2] == '\xA8' ? "\\u2028" : "\\u2029";
                i += 2;
            } else if (c == '"' || c == '\\') {
                // Quotes are escaped in multi-line values too, so three in a row cannot end the
                // string early.
                out += '\\';
                out += char(c);
            } else if (c == '\t' || (c == '\n' && multiLine) || (c >= 0x20 && c != 0x7F)) {
                out += char(c);
            } else {
                static constexpr const char* SHORT[] = {"\\b", "\\t", "\\n", nullptr, "\\f", "\\r"};
                if (c >= 8 && c <= 13 && SHORT[c - 8]) {
                    out += SHORT[c - 8];
                } else {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(c));
                    out += escape;
                }
            }
        }
        put(quote);
    }

    void integer(const toml::value<std::int64_t>& v) {
        char digits[72];
        int base = 10;
        std::string_view prefix;
        // A number read in binary, octal or hexadecimal is written so, unless negative.
        if (*v >= 0) {
            // TOML allows no sign before 0b, 0o or 0x, so negative numbers stay decimal. A 255
            // read as 0xff is written as 0xFF.
            toml::value_flags format = v.flags() & (toml::value_flags::format_as_binary |
                                                    toml::value_flags::format_as_octal |
                                                    toml::value_flags::format_as_hexadecimal);
            if (format == toml::value_flags::format_as_binary) base = 2, prefix = "0b";
            if (format == toml::value_flags::format_as_octal) base = 8, prefix = "0o";
            if (format == toml::value_flags::format_as_hexadecimal) base = 16, prefix = "0x";
        }
        char* end = std::to_chars(digits, digits + sizeof digits, *v, base).ptr;
        // std::to_chars gives lowercase letters; digits and the minus sign lie below 'a' and stay.
        // The prefix is put separately and keeps its lowercase letter.
        std::transform(digits, end, digits, [](char c) { return c >= 'a' ? char(c - 32) : c; });
        put(prefix);
        put(std::string_view(digits, std::size_t(end - digits)));
    }

    void number(double v) {
        if (std::isnan(v)) return put("nan");
        if (std::isinf(v)) return put(v < 0 ? "-inf" : "inf");
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", v);
        put(text);
        // Without a point or exponent the number would be read back as an integer: 100 becomes
        // 100.0, while 1e+20 is left alone.
        if (std::string_view(text).find_first_of(".eE") == std::string_view::npos) put(".0");
    }

    void date(const toml::date& d) {
        char text[24];
        std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned(d.year), unsigned(d.month),
                      unsigned(d.day));
        put(text);
    }
    void time(const toml::time& t) {
        char text[32];
        std::snprintf(text, sizeof text, "%02u:%02u:%02u", unsigned(t.hour), unsigned(t.minute),
                      unsigned(t.second));
        put(text);
        if (t.nanosecond && t.nanosecond <= 999999999u) {
            // The fraction without its trailing zeros.
            std::snprintf(text, sizeof text, ".%09u", unsigned(t.nanosecond));
            std::string_view fraction(text);
            // 500000000 nanoseconds print as .500000000 and are cut to .5.
            put(fraction.substr(0, fraction.find_last_not_of('0') + 1));
        }
    }
    void offset(const toml::time_offset& o) {
        if (!o.minutes) return put("Z");
        // The sign is printed once, from the original value, so hours and minutes are taken from
        // the magnitude: -90 gives -01:30.
        int minutes = std::abs(int(o.minutes));
        char text[16];
        std::snprintf(text, sizeof text, "%c%02d:%02d", o.minutes < 0 ? '-' : '+', minutes / 60,
                      minutes % 60);
        put(text);
    }

    void value(const toml::node& n) {
        switch (n.type()) {
        case toml::node_type::table:
            return inlineTable(*n.as_table());
        case toml::node_type::array:
            return array(*n.as_array());
        case toml::node_type::string:
            return string(n.as_string()->get(), false);
        case toml::node_type::integer:
            return integer(*n.as_integer());
        case toml::node_type::floating_point:
            return number(n.as_floating_point()->get());
        case toml::node_type::boolean:
            return put(n.as_boolean()->get() ? "true" : "false");
        case toml::node_type::date:
            return date(n.as_date()->get());
        case toml::node_type::time:
            return time(n.as_time()->get());
        case toml::node_type::date_time: {
            const toml::date_time& dt = n.as_date_time()->get();
            date(dt.date);
            put("T");
            time(dt.time);
            // A local date-time has no offset and ends after its time.
            if (dt.offset) offset(*dt.offset);
            return;
        }
        default:
            return;
        }
    }

    void inlineTable(const toml::table& t) {
        if (t.empty()) return put("{}");
        put("{ ");
        bool first = true;
        for (auto&& [k, v] : t) {
            if (!first) put(", ");
            first = false;
            string(k.str(), true);
            put(" = ");
            value(v);
        }
        put(" }");
    }

    void array(const toml::array& a) {
        if (a.empty()) return put("[]");
        const int original = indent;
        // The indentation in front counts towards the width. At the top indent is -1, which
        // std::max raises to 0 before it would turn into a huge unsigned number.
        const bool multiLine =
            inlineColumns(a) + INDENT.size() * std::size_t(std::max(original, 0)) >= WRAP_COLUMNS;
        put("[");
        if (multiLine)
            indent = std::max(original, 0) + 1;
        else
            put(" ");
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (i > 0) put(multiLine ? "," : ", ");
            if (multiLine) {
                newline(true);
                indentation();
            }
            value(a[i]);
        }
        if (multiLine) {
            indent = original;
            newline(true);
            indentation();
        } else {
            put(" ");
        }
        put("]");
    }

    void header(std::string_view open, std::string_view close) {
        separator();
        indentation();
        put(open);
        // The header carries the full dotted path, such as [a.b], because TOML reads headers from
        // the root whatever their indentation.
        for (std::size_t i = 0; i < path.size(); ++i) {
            if (i) put(".");
            string(path[i], true);
        }
        put(close);
        // Set even if no entry follows, so the next header still gets its blank line.
        separatorDue = true;
    }

    void table(const toml::table& t) {
        // Plain entries must come first: once a header is written, the keys after it belong to
        // that header's table.
        for (auto&& [k, v] : t) {
            if (isSection(v) || isTableArray(v)) continue;
            separatorDue = true;
            newline();
            indentation();
            string(k.str(), true);
            put(" = ");
            value(v);
        }
        for (auto&& [k, v] : t) {
            if (!isSection(v)) continue;
            const toml::table& child = *v.as_table();
            // A table of tables alone has no header of its own.
            bool headed = child.empty() || std::any_of(child.begin(), child.end(), [](auto&& e) {
                              return !isSection(e.second) && !isTableArray(e.second);
                          });
            path.push_back(k.str());
            if (headed) {
                ++indent;
                header("[", "]");
            }
            table(child);
            path.pop_back();
            if (headed) --indent;
        }
        for (auto&& [k, v] : t) {
            if (!isTableArray(v)) continue;
            ++indent;
            path.push_back(k.str());
            // Each element repeats the header, and its own sub-tables are written before the next
            // one, since TOML attaches [a.b] to the latest [[a]].
            for (const toml::node& e : *v.as_array()) {
                header("[[", "]]");
                table(*e.as_table());
            }
            path.pop_back();
            --indent;
        }
    }
};
} // namespace

std::string tomlText(const toml::table& table) {
    Writer w;
    w.table(table);
    return w.out;
}
