#include "literalaudit.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string_view>

namespace literalaudit {

namespace {

bool identchar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string trimmed(const std::string &s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string collapsed(const std::string &s)
{
    std::string out;
    bool blank = false;
    for (const char c : s) {
        if (c == ' ' || c == '\t' || c == '\r') {
            blank = true;
            continue;
        }
        if (blank && !out.empty())
            out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// The source without comments (blanked), and a copy with the contents of
// strings and characters blanked too, both of the source's length, so that
// positions and lines agree.
void stripped(const std::string &src, std::string &code, std::string &bare)
{
    code = src;
    bare = src;
    const size_t n = src.size();
    const auto blank = [&](size_t i, bool incode) {
        if (src[i] == '\n')
            return;
        bare[i] = ' ';
        if (incode)
            code[i] = ' ';
    };
    size_t i = 0;
    while (i < n) {
        const char c = src[i];
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n')
                blank(i++, true);
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            const size_t end = src.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? n : end + 2;
            while (i < stop)
                blank(i++, true);
        } else if (c == 'R' && i + 1 < n && src[i + 1] == '"' && (i == 0 || !identchar(src[i - 1]) ||
                                                                  src.compare(i - 2, 2, "u8") == 0)) {
            const size_t open = src.find('(', i + 2);
            if (open == std::string::npos)
                return;
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const size_t end = src.find(close, open);
            const size_t stop = end == std::string::npos ? n : end + close.size();
            for (size_t k = open + 1; k + close.size() < stop; ++k)
                blank(k, false);
            i = stop;
        } else if (c == '"' || (c == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(src[i - 1]))))) {
            // A quote after a digit separates digits (1'000); any other opens a literal.
            size_t k = i + 1;
            while (k < n && src[k] != c && src[k] != '\n')
                k += src[k] == '\\' ? 2 : 1;
            for (size_t m = i + 1; m < std::min(k, n); ++m)
                blank(m, false);
            i = k + 1;
        } else {
            ++i;
        }
    }
}

struct Number {
    size_t at = 0, length = 0;
    double value = 0;
    bool exponent = false;
    int power = 0;
    bool floating = false; // with a point or an exponent
    bool limit = false;    // a signed type's largest in hexadecimal (0x7fffffff)
};

// The numeric literals of a line of code (strings blanked).
std::vector<Number> numbers(std::string_view line)
{
    std::vector<Number> found;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        const bool starts = std::isdigit(static_cast<unsigned char>(c)) ||
                            (c == '.' && i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1])));
        if (!starts || (i > 0 && (identchar(line[i - 1]) || line[i - 1] == '.'))) {
            ++i;
            continue;
        }
        size_t k = i;
        while (k < line.size() && (identchar(line[k]) || line[k] == '.' || line[k] == '\'' ||
                                   ((line[k] == '+' || line[k] == '-') && (line[k - 1] == 'e' || line[k - 1] == 'E'))))
            ++k;
        std::string token;
        for (size_t m = i; m < k; ++m)
            if (line[m] != '\'')
                token += line[m];
        Number number{i, k - i};
        const bool hex = token.size() > 1 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
        const bool binary = token.size() > 1 && token[0] == '0' && (token[1] == 'b' || token[1] == 'B');
        if (hex) {
            const unsigned long long bits = std::strtoull(token.c_str() + 2, nullptr, 16);
            number.value = double(bits);
            // A signed type's largest written in hexadecimal (colours and
            // masks are all ones or one bit of a whole byte).
            number.limit = bits == 0x7fff || bits == 0x7fffffff || bits == 0x7fffffffffffffff;
        } else if (!binary) {
            while (!token.empty() && std::string("fFlLuUzZ").find(token.back()) != std::string::npos)
                token.pop_back();
            number.value = std::strtod(token.c_str(), nullptr);
            const auto e = token.find_first_of("eE");
            number.exponent = e != std::string::npos;
            number.power = number.exponent ? std::atoi(token.c_str() + e + 1) : 0;
            number.floating = token.find_first_of(".eE") != std::string::npos;
        }
        found.push_back(number);
        i = k;
    }
    return found;
}

// Whether a relational operator (not a shift, an arrow or a template's
// bracket pair) ends at `end` of the line, or starts at `start`.
bool relationalbefore(std::string_view line, size_t end)
{
    if (end == 0)
        return false;
    const char c = line[end - 1];
    if (c == '=') {
        const char before = end >= 2 ? line[end - 2] : ' ';
        return before == '=' || before == '!' || before == '<' || before == '>';
    }
    if (c != '<' && c != '>')
        return false;
    const char before = end >= 2 ? line[end - 2] : ' ';
    return before != '<' && before != '>' && before != '-';
}

bool relationalafter(std::string_view line, size_t start)
{
    if (start >= line.size())
        return false;
    const char c = line[start], next = start + 1 < line.size() ? line[start + 1] : ' ';
    if (c == '=' || c == '!')
        return next == '=';
    return (c == '<' || c == '>') && next != c;
}

// Whether the number is an operand of a comparison: the operator right
// before it (past blanks, a unary minus and opening brackets) or right
// after it (past blanks). The code is formatted with blanks around a binary
// operator, which tells it from a template's bracket ("static_cast<int>(0.5").
bool compared(std::string_view line, const Number &n)
{
    size_t k = n.at;
    while (k > 0 && (line[k - 1] == ' ' || line[k - 1] == '(' || line[k - 1] == '-'))
        --k;
    if (k < n.at && line[k] == ' ' && relationalbefore(line, k))
        return true;
    k = n.at + n.length;
    while (k < line.size() && line[k] == ' ')
        ++k;
    return k > n.at + n.length && relationalafter(line, k);
}

// Whether the number is given by "=" or as a default to a name that reads
// as a tolerance (tol, eps, threshold, cutoff, ...): a tolerance assigned
// and compared later.
bool toleranceassigned(std::string_view line, const Number &n)
{
    size_t k = n.at;
    while (k > 0 && (line[k - 1] == ' ' || line[k - 1] == '-' || line[k - 1] == '('))
        --k;
    if (k == 0 || (line[k - 1] != '=' && line[k - 1] != '{') || relationalbefore(line, k))
        return false;
    --k;
    while (k > 0 && line[k - 1] == ' ')
        --k;
    const size_t end = k;
    while (k > 0 && identchar(line[k - 1]))
        --k;
    std::string name(line.substr(k, end - k));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char *word : {"tol", "eps", "thresh", "cutoff", "criterion", "converge", "accuracy", "precision"})
        if (name.find(word) != std::string::npos)
            return true;
    return false;
}

bool audited(std::string_view line, const Number &n)
{
    // Whole numbers written out below 9999 (sizes, small counts) are not
    // sentinels; from 9999 up (-999999, the missing code) any number may be.
    // A number with a point or an exponent from 1e-3 up is a tolerance or a
    // cut-off where it is compared with.
    // A hexadecimal number is audited as a type's limit only.
    const double v = std::fabs(n.value);
    if (n.limit)
        return true;
    if (line.substr(n.at, 2) == "0x" || line.substr(n.at, 2) == "0X")
        return false;
    return (v > 0 && v < 1e-3) || v >= 9999 || (n.exponent && n.power >= 4) ||
           (n.floating && v >= 1e-3 && (compared(line, n) || toleranceassigned(line, n)));
}

// The named limits of a type (the largest or smallest int or double) that
// a smallest, largest or first-found may start from.
constexpr std::string_view namedlimits[] = {"::max()", "::lowest()", "::min()", "INT_MAX", "INT_MIN", "DBL_MAX",
                                            "FLT_MAX", "LONG_MAX", "LLONG_MAX", "SIZE_MAX", "UINT_MAX"};

// Whether a named limit at `at` starts a value or bounds one: given by "="
// (not a comparison), as an element of a brace list or as an argument of a
// call (a search's bound, a clamp).
bool limitstart(std::string_view line, size_t at)
{
    size_t k = at;
    // From "std::numeric_limits<...>::max()" back to its start.
    if (line.substr(at, 2) == "::") {
        const size_t open = line.rfind("numeric_limits", at);
        if (open == std::string_view::npos)
            return false;
        k = open;
        if (k >= 5 && line.substr(k - 5, 5) == "std::")
            k -= 5;
    }
    while (k > 0 && (line[k - 1] == ' ' || line[k - 1] == '-'))
        --k;
    if (k == 0)
        return false;
    const char before = line[k - 1];
    if (before == '=')
        return !relationalbefore(line, k);
    if (before == '{' || before == ',')
        return true;
    // The first argument of a call: a name (or a template's closing bracket)
    // before the bracket.
    if (before != '(' || k < 2)
        return false;
    const char callee = line[k - 2];
    return identchar(callee) || callee == '>';
}

// The first named limit that starts a value on the line, or empty.
std::string limitstarted(std::string_view line)
{
    for (const std::string_view name : namedlimits)
        for (size_t at = line.find(name); at != std::string_view::npos; at = line.find(name, at + 1)) {
            const bool word = name[0] == ':' || ((at == 0 || !identchar(line[at - 1])) &&
                                                 (at + name.size() >= line.size() || !identchar(line[at + name.size()])));
            if (word && limitstart(line, at))
                return std::string(name[0] == ':' ? "numeric_limits" : "") + std::string(name);
        }
    return {};
}

// Whether a name is that of a smallest or largest (lo, zmin, maxw, ...).
bool extremename(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    static const std::set<std::string> words{"lo",      "hi",     "low",    "high",   "smallest", "largest",
                                             "lowest",  "highest", "least", "most",   "bottom",   "top"};
    if (words.count(name))
        return true;
    const auto endswith = [&](const char *s) {
        const std::string t(s);
        return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    return name.rfind("min", 0) == 0 || name.rfind("max", 0) == 0 || endswith("min") || endswith("max");
}

// Whether the missing code at [at, at + length) of a line starts a smallest
// or largest: minus it anywhere (unary), or it given to a smallest's or
// largest's name by "=" or a brace.
bool missingstart(std::string_view line, size_t at, bool identifier)
{
    size_t k = at;
    const auto back = [&] {
        while (k > 0 && line[k - 1] == ' ')
            --k;
    };
    back();
    if (k > 0 && line[k - 1] == '-') {
        --k;
        back();
        const char before = k > 0 ? line[k - 1] : '(';
        if (identifier && !(identchar(before) || before == ')' || before == ']'))
            return true;
    }
    k = at;
    back();
    if (k > 0 && line[k - 1] == '-')
        --k, back();
    if (k == 0)
        return false;
    const char sign = line[k - 1];
    if (sign == '=') {
        if (k >= 2 && std::string("=!<>+-*/%&|^").find(line[k - 2]) != std::string::npos)
            return false;
    } else if (sign != '{') {
        return false;
    }
    --k;
    back();
    const size_t end = k;
    while (k > 0 && identchar(line[k - 1]))
        --k;
    return end > k && extremename(std::string(line.substr(k, end - k)));
}

} // namespace

const std::vector<std::string> &unitclasses()
{
    static const std::vector<std::string> classes{
        "probability",        // p values, shares of a distribution's mass
        "correlation",        // r, cosines and the like, in -1..1
        "count",              // counts, ranks, indices, rounds, sizes of tables
        "standardised value", // z, t, chi-square, F, deviations in standard deviations
        "relative tolerance", // multiplied by a scale taken from the data
        "share of a spread",  // a share of the largest of some spreads (distances, ranges): no magnitude of values
        "weight share",       // a weight given as a share of the largest weight, not a test of degeneracy
        "floating-point limit", // guards near the smallest or largest double, or its epsilon
        "unit-free",          // ratios, shares, angles, coordinates on a unit circle, sphere or triangle
        "pixel",              // drawing units
        "work",               // operation counts and memory deciding how work is shared
        "fixed unit",         // a physical or calendar unit the method itself fixes
        "code",               // stands for a state, not a value: missing, none, failure
        "data units, known fault", // in the data's unit: to be mended
    };
    return classes;
}

// The second and third arguments (the scale and the share, empty when not
// given) of each call of negligible() on the line.
std::vector<std::pair<std::string, std::string>> negligiblearguments(const std::string &line)
{
    std::vector<std::pair<std::string, std::string>> calls;
    for (size_t at = line.find("negligible("); at != std::string::npos; at = line.find("negligible(", at + 1)) {
        if (at > 0 && identchar(line[at - 1]))
            continue;
        std::vector<std::string> args(1);
        int depth = 0;
        for (size_t k = at + 11; k < line.size(); ++k) {
            const char c = line[k];
            if (c == ')' && depth == 0)
                break;
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            if (c == ',' && depth == 0)
                args.emplace_back();
            else
                args.back() += c;
        }
        if (args.size() >= 2)
            calls.emplace_back(args[1], args.size() >= 3 ? args[2] : std::string());
    }
    return calls;
}

// Whether the line judges against a share of a magnitude (see the header).
bool magnitudeshare(const std::string &line)
{
    static const std::string size = R"(\w*(largest|magnitude|biggest|maxabs|absmax)\w*)";
    static constexpr std::string_view sizewords[] = {"largest", "magnitude", "biggest", "maxabs", "absmax"};
    static const std::string share = R"((\d+(\.\d*)?e-\d+|0\.0\d*|\w*(tol|prec|eps|threshold|cutoff)\w*))";
    static const std::regex product("(^|[^\\w.])" + share + R"(\s*\*\s*(std::)?(fabs\(|abs\()?)" + size + "|" + size +
                                    R"(\)?\s*\*\s*)" + share + "($|[^\\w.])",
                                    std::regex::icase);
    static const std::regex sizename(size, std::regex::icase);
    // Most lines name no size: they are passed over before any pattern.
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (std::none_of(std::begin(sizewords), std::end(sizewords),
                     [&](std::string_view w) { return lower.find(w) != std::string::npos; }))
        return false;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), product); it != std::sregex_iterator(); ++it) {
        const std::string text = it->str();
        if (text.find("EPSILON") == std::string::npos && text.find("epsilon") == std::string::npos)
            return true;
    }
    for (const auto &[second, third] : negligiblearguments(line))
        if (std::regex_search(second, sizename) && third.find("EPSILON") == std::string::npos &&
            third.find("epsilon") == std::string::npos)
            return true;
    return false;
}

std::vector<Hit> scan(const std::string &file, const std::string &source)
{
    std::string code, bare;
    stripped(source, code, bare);
    std::vector<Hit> hits;
    size_t start = 0;
    int lineno = 0;
    while (start <= bare.size()) {
        size_t end = bare.find('\n', start);
        if (end == std::string::npos)
            end = bare.size();
        ++lineno;
        const std::string_view line(bare.data() + start, end - start);
        std::string literal;
        bool forbidden = false;
        // The missing code as a start, as a word or as its number.
        for (size_t at = line.find("missingcode"); at != std::string::npos; at = line.find("missingcode", at + 1)) {
            const bool word = (at == 0 || !identchar(line[at - 1])) &&
                              (at + 11 >= line.size() || !identchar(line[at + 11]));
            if (word && missingstart(line, at, true))
                forbidden = true, literal = "missingcode";
        }
        const std::vector<Number> found = numbers(line);
        for (const Number &n : found) {
            if (n.value == 2147483647.0 && missingstart(line, n.at, false))
                forbidden = true, literal = line.substr(n.at, n.length);
            // On a line of more numbers (a table of coefficients) only the
            // compared ones and the limits.
            if (literal.empty() && audited(line, n) && (found.size() <= 3 || n.limit || compared(line, n)))
                literal = line.substr(n.at, n.length);
        }
        if (literal.empty())
            literal = limitstarted(line);
        const bool share = magnitudeshare(std::string(line));
        if (literal.empty() && share)
            literal = "a share of the values' magnitude";
        if (!literal.empty())
            hits.push_back({file, lineno, collapsed(code.substr(start, end - start)), literal, forbidden, share});
        start = end + 1;
    }
    return hits;
}

std::vector<Entry> readlist(const std::string &text, std::vector<std::string> &problems)
{
    std::vector<Entry> entries;
    size_t start = 0;
    int lineno = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        ++lineno;
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        size_t from = 0;
        for (size_t at = line.find("##"); at != std::string::npos; at = line.find("##", from)) {
            fields.push_back(trimmed(line.substr(from, at - from)));
            from = at + 2;
        }
        fields.push_back(trimmed(line.substr(from)));
        if (fields.size() != 4) {
            problems.push_back("list line " + std::to_string(lineno) + ": not \"file ## code ## class ## reason\"");
            continue;
        }
        entries.push_back({fields[0], collapsed(fields[1]), fields[2], fields[3]});
    }
    return entries;
}

std::vector<std::string> judge(const std::vector<Hit> &hits, const std::vector<Entry> &entries)
{
    std::vector<std::string> failures;
    std::map<std::pair<std::string, std::string>, const Entry *> listed;
    for (const Entry &e : entries) {
        const auto &classes = unitclasses();
        if (std::find(classes.begin(), classes.end(), e.unitclass) == classes.end())
            failures.push_back(e.file + ": unknown unit class \"" + e.unitclass + "\" for: " + e.text);
        if (e.reason.empty())
            failures.push_back(e.file + ": no reason given for: " + e.text);
        listed[{e.file, e.text}] = &e;
    }
    std::set<std::pair<std::string, std::string>> covered;
    for (const Hit &h : hits) {
        const std::string where = h.file + ":" + std::to_string(h.line) + ": ";
        if (h.forbidden) {
            failures.push_back(where + "a smallest or largest starts at the missing code (start from the first " +
                               "value or from +-infinity; this cannot be listed): " + h.text);
            continue;
        }
        const auto entry = listed.find({h.file, h.text});
        if (entry != listed.end()) {
            covered.insert({h.file, h.text});
            const std::string &c = entry->second->unitclass;
            if (h.magnitudeshare && c != "share of a spread" && c != "weight share")
                failures.push_back(where + "judges against a share of the values' magnitude, which far from 0 takes " +
                                   "a spread for none: test a spread with spreadwithinrounding (numlib/descriptive.h), " +
                                   "or list it as a \"share of a spread\" or \"weight share\" where it is one: " + h.text);
            continue;
        }
        failures.push_back(where + h.literal + " is not reviewed: make it relative to the data's spread or start " +
                           "from the first value, or list it with its unit class and reason: " + h.file + " ## " +
                           h.text + " ## <class> ## <reason>");
    }
    for (const Entry &e : entries)
        if (!covered.count({e.file, e.text}))
            failures.push_back(e.file + ": listed but no longer in the code (remove the entry): " + e.text);
    return failures;
}

} // namespace literalaudit
