#pragma once
// The formula language of "Evaluate expression": a scanner and a table-driven
// shift-reduce parser that computes while it reduces. There is no syntax
// tree: a formula is scanned and parsed again for every cell, so variables
// (random values among them) are read afresh each time.
//
// Grammar, lowest precedence first (E expression, T term, F factor, G signed
// operand, H and K primaries):
//   E -> E + T | E - T | T        T -> T * F | T / F | F
//   F -> G ^ F | G | F mod F      G -> - H | H
//   H -> K                        K -> ( E ) | number | variable | function ( E )
// So "^" is right-associative and a unary minus binds tighter than it
// (-2^2 = 4); a unary minus may not follow another; "mod" binds tighter than
// "*" and "/" when it starts a term and may not follow them (2*7 mod 3 fails).
// Stored formulas rely on these rules.
//
// The missing-value code propagates through every operator and function.

#include <QString>
#include <QStringView>
#include <functional>

class ExpressionParser {
public:
    // Looks up a variable by its upper-case name (column references keep
    // their leading "%"). Returns false for an unknown name. A variable that
    // exists but cannot be read (an unreadable cell) sets `failure`.
    using VariableLookup = std::function<bool(QStringView name, double &value, QString &failure)>;

    explicit ExpressionParser(VariableLookup lookup) : lookup_(std::move(lookup)) {}

    // Parses and computes the formula; "." is its decimal mark. Returns false
    // on a syntax or math error (see syntaxError() and message()).
    bool Parse(QStringView formula);

    double value() const { return ParseValue; }
    // The failure came from the formula's text, not from the values: it
    // would fail for every cell.
    bool syntaxError() const { return TokenError != 0; }
    // What went wrong, without the row: "Expected operator",
    // "Division by zero", ...
    QString message() const;

    static constexpr int StackSize = 15;

private:
    enum class TokenTypes { Plus, Minus, Times, Divide, Expo, OParen, CParen, Num, Func, EOL, Bad, ERR, Modu };
    enum class Function { Abs, Atan, Asin, Cos, Exp, Ln, Round, Sin, Sqrt, Sqr, Trunc };
    struct TokenRec {
        int State = 0;
        double Value = 0;
        Function FuncName = Function::Abs;
    };

    TokenTypes NextToken();
    TokenTypes scanNumber();
    TokenTypes scanName();
    void Shift(int state);
    void Reduce(int production);
    int GotoState(int production) const;
    void Push(const TokenRec &token);
    void setMathError(const QString &cause);
    double applyFunction(Function f, double arg);

    VariableLookup lookup_;
    QStringView FInput;
    qsizetype Position = 0;  // index of the next character of FInput
    TokenRec CurrToken;      // the look-ahead token's value
    TokenTypes TokenType = TokenTypes::EOL;
    TokenRec Stack[StackSize + 1]; // used from index 1
    int StackTop = 0;
    int TokenError = 0;      // 0 none; else the code of the syntax error
    bool MathError = false;
    QString mathCause;       // the first math error met
    double ParseValue = 0;
};
