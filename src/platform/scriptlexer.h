#pragma once
// The scanner of the script language: turns the source text into tokens
// with their line and column (both from 1). Keywords and names are matched
// without regard to case.

#include <QString>
#include <cstdint>
#include <exception>
#include <vector>

namespace script {

struct Pos {
    int line = 1, col = 1;
};

// A compile error: its message and where it was found.
class CompileError : public std::exception {
public:
    CompileError(QString message, Pos pos) : message_(std::move(message)), pos_(pos) {}
    const QString &message() const { return message_; }
    Pos pos() const { return pos_; }
    const char *what() const noexcept override { return "script compile error"; }

private:
    QString message_;
    Pos pos_;
};

enum class Tok {
    End, // end of the script
    Name,
    Integer,
    Real,
    String,
    // symbols
    Plus, Minus, Star, Slash, Eq, Ne, Lt, Le, Gt, Ge, Assign, Colon, Semicolon, Comma, Dot, DotDot,
    LParen, RParen, LBracket, RBracket,
    // keywords
    And, Array, Begin, Break, Case, Const, Continue, Div, Do, Downto, Else, EndKw, Exit, For, Function, If,
    Mod, Not, Of, Or, Procedure, Program, Repeat, Then, To, Until, Var, While, Xor,
    // reserved words the language does not offer
    Unsupported,
};

struct Token {
    Tok kind = Tok::End;
    Pos pos;
    QString text;       // as written (names, keywords, numbers), or a string's value
    std::int64_t integer = 0;
    double real = 0;
};

// The whole source as tokens, the last one End. Raises CompileError on an
// unterminated string or comment, an unknown character or a number out of
// range.
std::vector<Token> scan(const QString &source);

// How a token is named in messages: "';'", "'end'", "'x'", "end of script".
QString describe(const Token &t);
QString describe(Tok kind);

} // namespace script
