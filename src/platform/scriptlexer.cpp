/*
 * Turns script source into a flat list of tokens in one pass from left to right. scan builds a
 * Scanner over the text, whose run skips blanks and comments, notes the position and lets the
 * first character choose between name, number, string and symbol. Each of these moves the read
 * position past its own characters through advance, which also keeps the line count, or throws a
 * CompileError with a position. The keyword and punctuator tables serve twice: to recognise
 * tokens, and in describe to name them in messages.
 */
#include "platform/scriptlexer.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace script {

namespace {

struct Keyword {
    const char *text;
    Tok kind;
};

// The words must be in lower case, since name compares them with the lowered spelling.
const Keyword keywords[] = {
    {"and", Tok::And},         {"array", Tok::Array},       {"begin", Tok::Begin},   {"break", Tok::Break},
    {"case", Tok::Case},       {"const", Tok::Const},       {"continue", Tok::Continue}, {"div", Tok::Div},
    {"do", Tok::Do},           {"downto", Tok::Downto},     {"else", Tok::Else},     {"end", Tok::EndKw},
    {"exit", Tok::Exit},       {"for", Tok::For},           {"function", Tok::Function}, {"if", Tok::If},
    {"mod", Tok::Mod},         {"not", Tok::Not},           {"of", Tok::Of},         {"or", Tok::Or},
    {"procedure", Tok::Procedure}, {"program", Tok::Program}, {"repeat", Tok::Repeat}, {"then", Tok::Then},
    {"to", Tok::To},           {"until", Tok::Until},       {"var", Tok::Var},       {"while", Tok::While},
    {"xor", Tok::Xor},
};

// Pascal words for what the language leaves out: a script that uses them
// hears so, instead of a puzzling syntax error.
const char *const unsupported[] = {"with", "goto", "label", "try", "except", "finally", "raise", "record", "class",
                                   "object", "type", "uses", "unit", "interface", "implementation", "inherited",
                                   "packed", "asm", "shl", "shr", "in", "set", "file", "forward"};

struct Punctuator {
    const char *text;
    Tok kind;
};

// Longest first, so that ":=" is not read as ":".
const Punctuator punctuators[] = {
    {":=", Tok::Assign}, {"<>", Tok::Ne}, {"<=", Tok::Le}, {">=", Tok::Ge}, {"..", Tok::DotDot},
    {"+", Tok::Plus},    {"-", Tok::Minus}, {"*", Tok::Star}, {"/", Tok::Slash}, {"=", Tok::Eq},
    {"<", Tok::Lt},      {">", Tok::Gt},  {":", Tok::Colon}, {";", Tok::Semicolon}, {",", Tok::Comma},
    {".", Tok::Dot},     {"(", Tok::LParen}, {")", Tok::RParen}, {"[", Tok::LBracket}, {"]", Tok::RBracket},
};

// Only ASCII letters and the underscore count, so an accented letter outside strings and comments
// reaches symbol and is an unexpected character.
bool isNameStart(QChar c) { return c == QLatin1Char('_') || (c.unicode() < 128 && c.isLetter()); }
bool isNameChar(QChar c) { return isNameStart(c) || (c.unicode() < 128 && c.isDigit()); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Gives -1 for a character that is no hexadecimal digit, which ends the loop in number.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

class Scanner {
public:
    // Keeps a reference to the text, not a copy, so the source must outlive the scanner.
    explicit Scanner(const QString &source) : s_(source) {}

    std::vector<Token> run()
    {
        std::vector<Token> out;
        for (;;) {
            skipBlanksAndComments();
            Token t;
            // Taken after the blanks, so it is the position of the token's first character, and
            // errors in a number or symbol can use it.
            t.pos = here();
            if (at_ >= s_.size()) {
                out.push_back(t);
                return out;
            }
            const QChar c = s_[at_];
            if (isNameStart(c))
                name(t);
            else if (isDigit(c) || c == QLatin1Char('$'))
                number(t);
            else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('#'))
                string(t);
            else
                symbol(t);
            out.push_back(std::move(t));
        }
    }

private:
    // Columns count UTF-16 units from the start of the line, so a tab is one column.
    Pos here() const { return {line_, int(at_ - lineStart_) + 1}; }
    // Past the end this gives a null character, which equals none of the characters looked for, so
    // callers may look ahead without a length check.
    QChar peek(qsizetype ahead = 0) const { return at_ + ahead < s_.size() ? s_[at_ + ahead] : QChar(); }

    void advance()
    {
        if (s_[at_] == QLatin1Char('\n') || (s_[at_] == QLatin1Char('\r') && peek(1) != QLatin1Char('\n'))) {
            ++line_;
            lineStart_ = at_ + 1;
        }
        ++at_;
    }

    void skipBlanksAndComments()
    {
        while (at_ < s_.size()) {
            const QChar c = s_[at_];
            if (c.isSpace()) {
                advance();
            } else if (c == QLatin1Char('/') && peek(1) == QLatin1Char('/')) {
                // Stops in front of the line break, which the next turn of the outer loop skips as
                // a blank and counts.
                while (at_ < s_.size() && s_[at_] != QLatin1Char('\n') && s_[at_] != QLatin1Char('\r'))
                    advance();
            } else if (c == QLatin1Char('{')) {
                skipComment(1, QStringLiteral("}"));
            } else if (c == QLatin1Char('(') && peek(1) == QLatin1Char('*')) {
                skipComment(2, QStringLiteral("*)"));
            } else {
                return;
            }
        }
    }

    void skipComment(int openLength, const QString &close)
    {
        const Pos start = here();
        // The opener is passed before the search for the closer, so "(*)" is still an open
        // comment: its star cannot serve both ends.
        for (int k = 0; k < openLength; ++k)
            advance();
        // Comments of one kind do not nest; the first closer ends the comment, however many
        // openers came before it.
        while (at_ < s_.size() && !QStringView(s_).mid(at_).startsWith(close))
            advance();
        if (at_ >= s_.size())
            throw CompileError(QStringLiteral("Unterminated comment"), start);
        for (qsizetype k = 0; k < close.size(); ++k)
            advance();
    }

    void name(Token &t)
    {
        const qsizetype start = at_;
        while (at_ < s_.size() && isNameChar(s_[at_]))
            advance();
        t.text = s_.mid(start, at_ - start);
        const QString lower = t.text.toLower();
        t.kind = Tok::Name;
        for (const Keyword &k : keywords)
            if (lower == QLatin1String(k.text))
                t.kind = k.kind;
        // No error is raised here: the token keeps its text, so that a message can name the word.
        for (const char *word : unsupported)
            if (lower == QLatin1String(word))
                t.kind = Tok::Unsupported;
    }

    void digits()
    {
        while (at_ < s_.size() && isDigit(s_[at_]))
            advance();
    }

    void number(Token &t)
    {
        const qsizetype start = at_;
        if (s_[at_] == QLatin1Char('$')) {
            advance();
            std::uint64_t v = 0;
            bool any = false;
            for (int d; at_ < s_.size() && (d = hexDigit(s_[at_])) >= 0; advance()) {
                // Any of the top five bits set would push the next digit past 63 bits. The largest
                // value accepted is $7FFFFFFFFFFFFFFF; $8000000000000000 fails at its last digit,
                // so the cast below never turns negative.
                if (v >> 59)
                    throw CompileError(QStringLiteral("Number out of range"), t.pos);
                v = v * 16 + std::uint64_t(d);
                any = true;
            }
            if (!any)
                throw CompileError(QStringLiteral("Hexadecimal digits expected after '$'"), t.pos);
            t.kind = Tok::Integer;
            t.integer = static_cast<std::int64_t>(v);
            t.text = s_.mid(start, at_ - start);
            return;
        }
        digits();
        bool real = false;
        // "1..5" is a range, not the number "1." followed by ".5".
        if (peek() == QLatin1Char('.') && isDigit(peek(1))) {
            real = true;
            advance();
            digits();
        }
        // An e belongs to the number only with a digit behind it or behind its sign: "2e+10" is
        // one number, while "2e" is the number 2 and the name e.
        if ((peek() == QLatin1Char('e') || peek() == QLatin1Char('E')) &&
            (isDigit(peek(1)) || ((peek(1) == QLatin1Char('+') || peek(1) == QLatin1Char('-')) && isDigit(peek(2))))) {
            real = true;
            advance();
            // Passes the sign or, without one, the first exponent digit; digits takes what is
            // left, perhaps nothing.
            advance();
            digits();
        }
        t.text = s_.mid(start, at_ - start);
        const std::string text = t.text.toStdString();
        if (!real) {
            // strtoll leaves errno alone on success, so an older ERANGE would be taken for an
            // overflow here.
            errno = 0;
            const long long v = std::strtoll(text.c_str(), nullptr, 10);
            // A whole number too large for 64 bits falls through and becomes a Real:
            // 9223372036854775807 is an Integer, 9223372036854775808 is not.
            if (errno != ERANGE) {
                t.kind = Tok::Integer;
                t.integer = v;
                return;
            }
        }
        t.kind = Tok::Real;
        t.real = std::strtod(text.c_str(), nullptr);
        // strtod gives infinity for a number like 1e999.
        if (!std::isfinite(t.real))
            throw CompileError(QStringLiteral("Number out of range"), t.pos);
    }

    // Quoted pieces and #code characters, joined: 'It''s'#13#10"done".
    void string(Token &t)
    {
        t.kind = Tok::String;
        for (;;) {
            const QChar c = peek();
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                quoted(t, c);
            } else if (c == QLatin1Char('#')) {
                const Pos start = here();
                advance();
                const qsizetype from = at_;
                digits();
                bool ok = false;
                const int code = s_.mid(from, at_ - from).toInt(&ok);
                // toInt fails on an empty text and on overflow, so a bare # and an overlong code
                // are refused together with codes above 65535.
                if (!ok || code > 0xFFFF)
                    throw CompileError(QStringLiteral("Character code expected after '#'"), start);
                t.text += QChar(char16_t(code));
            } else {
                // Anything else ends the constant, blanks included: 'a'#66 is one token, but 'a'
                // 'b' are two.
                return;
            }
        }
    }

    void quoted(Token &t, QChar quote)
    {
        const Pos start = here();
        advance();
        for (;;) {
            // A string cannot run over a line end; the error points at its opening quote.
            if (at_ >= s_.size() || s_[at_] == QLatin1Char('\n') || s_[at_] == QLatin1Char('\r'))
                throw CompileError(QStringLiteral("Unterminated string"), start);
            if (s_[at_] == quote) {
                // A doubled quote stands for one: the first is skipped and the second appended
                // below. So '''' gives a single quote and '' an empty string. The other kind of
                // quote is an ordinary character.
                if (peek(1) != quote) {
                    advance();
                    return;
                }
                advance();
            }
            t.text += s_[at_];
            advance();
        }
    }

    void symbol(Token &t)
    {
        for (const Punctuator &sym : punctuators) {
            const QLatin1String text(sym.text);
            if (QStringView(s_).mid(at_).startsWith(text)) {
                t.kind = sym.kind;
                t.text = text;
                for (qsizetype k = 0; k < text.size(); ++k)
                    advance();
                return;
            }
        }
        throw CompileError(QStringLiteral("Unexpected character '%1'").arg(s_[at_]), t.pos);
    }

    const QString &s_;
    qsizetype at_ = 0;
    qsizetype lineStart_ = 0;
    int line_ = 1;
};

} // namespace

std::vector<Token> scan(const QString &source) { return Scanner(source).run(); }

QString describe(Tok kind)
{
    // The tables answer for symbols and keywords; the switch is left with the kinds that have no
    // fixed spelling.
    for (const Punctuator &sym : punctuators)
        if (sym.kind == kind)
            return QStringLiteral("'%1'").arg(QLatin1String(sym.text));
    for (const Keyword &k : keywords)
        if (k.kind == kind)
            return QStringLiteral("'%1'").arg(QLatin1String(k.text));
    switch (kind) {
    case Tok::End: return QStringLiteral("end of script");
    case Tok::Name: return QStringLiteral("identifier");
    case Tok::Integer:
    case Tok::Real: return QStringLiteral("number");
    case Tok::String: return QStringLiteral("string");
    default: return QStringLiteral("symbol");
    }
}

QString describe(const Token &t)
{
    switch (t.kind) {
    case Tok::End: return describe(t.kind);
    // The value of a string is left out of the message, while names and numbers are quoted as
    // written.
    case Tok::String: return QStringLiteral("string constant");
    case Tok::Name:
    case Tok::Integer:
    case Tok::Real:
    case Tok::Unsupported: return QStringLiteral("'%1'").arg(t.text);
    default: return describe(t.kind);
    }
}

} // namespace script
