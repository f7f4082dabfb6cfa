// The parser: recursive descent over the tokens, Pascal's grammar and
// operator precedence (not; * / div mod and; + - or xor; relations).
#include "platform/scriptsyntax.h"

namespace script {

namespace {

// Turns a token list into a Script tree by recursive descent, with one token of lookahead and no
// backtracking. Methods share the position at_: each starts at the first token of its construct
// and leaves at_ just past it, so the order of calls mirrors the grammar. script() tries
// declaration() first and otherwise calls statement(), which reaches expression() and from there
// operands(), factor() and postfix(). The first error throws CompileError and ends the parse. Two
// limits of maxNesting apply: Nested bounds the recursion of the parser, and the height kept in
// each Expr bounds the finished expression trees.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : t_(std::move(tokens)) {}

    // Declarations take their own closing semicolon, so the loop goes straight on after one;
    // statements leave theirs to separator(). The loop ends only at an End token or after the main
    // block, so the token list has to finish with End.
    Script script()
    {
        Script s;
        if (accept(Tok::Program)) {
            expectName();
            expect(Tok::Semicolon);
        }
        while (!at(Tok::End)) {
            if (declaration(s.items))
                continue;
            // Noted before statement() takes the 'begin', because only a block may be closed by a
            // dot.
            const bool block = at(Tok::Begin);
            Item item;
            item.statement = statement();
            s.items.push_back(std::move(item));
            if (block && accept(Tok::Dot))
                break; // the main block ends the script; what follows is not read
            // The last statement of a script may omit its semicolon.
            if (!at(Tok::End))
                separator();
        }
        return s;
    }

private:
    // ---- Tokens ----

    const Token &cur() const { return t_[at_]; }
    // Clamped to the last token, so looking ahead from the end gives that token again. The list
    // must hold at least one token, or size() - 1 would wrap around.
    const Token &next() const { return t_[std::min(at_ + 1, t_.size() - 1)]; }
    bool at(Tok k) const { return cur().kind == k; }
    // Returns the current token and steps past it, except on the last one, where the position
    // stays; at_ is therefore a valid index after any number of calls. The reference points into
    // t_ and survives later calls, as t_ is not changed while parsing.
    const Token &take()
    {
        const Token &t = t_[at_];
        if (at_ + 1 < t_.size())
            ++at_;
        return t;
    }
    bool accept(Tok k)
    {
        if (!at(k))
            return false;
        take();
        return true;
    }

    // Throws at the current token, so call it before taking the offending one. An Unsupported
    // token gets its own message whatever was expected.
    [[noreturn]] void fail(const QString &expected) const
    {
        if (at(Tok::Unsupported))
            throw CompileError(QStringLiteral("%1 is not supported").arg(describe(cur())), cur().pos);
        throw CompileError(QStringLiteral("%1 expected but %2 found").arg(expected, describe(cur())), cur().pos);
    }

    const Token &expect(Tok k)
    {
        if (!at(k))
            fail(describe(k));
        return take();
    }

    const Token &expectName()
    {
        if (!at(Tok::Name))
            fail(QStringLiteral("Identifier"));
        return take();
    }

    // After a statement: a semicolon, or the error that names it.
    void separator()
    {
        if (!at(Tok::Semicolon))
            fail(QStringLiteral("';'"));
        take();
        // The error points at the semicolon just taken, not at the 'else'. An 'if' relies on this
        // check; caseStatement() takes its semicolons itself, because there one may stand before
        // 'else'.
        if (at(Tok::Else))
            throw CompileError(QStringLiteral("';' is not allowed before 'else'"), t_[at_ - 1].pos);
    }

    // Counts nesting while parsing one level deeper.
    class Nested {
    public:
        // A throw here skips the destructor and leaves depth_ one too high, which does no harm
        // because the exception ends the parse.
        explicit Nested(Parser &p) : p_(p)
        {
            if (++p_.depth_ > maxNesting)
                throw CompileError(QStringLiteral("The script is nested too deeply"), p_.cur().pos);
        }
        ~Nested() { --p_.depth_; }

    private:
        Parser &p_;
    };

    // ---- Declarations ----

    // A var, const, procedure or function declaration, appended to items.
    bool declaration(std::vector<Item> &items)
    {
        if (accept(Tok::Var)) {
            do {
                Item item;
                item.kind = Item::Kind::Var;
                item.var = varDecl();
                items.push_back(std::move(item));
            } while (at(Tok::Name) && (next().kind == Tok::Comma || next().kind == Tok::Colon));
            return true;
        }
        if (accept(Tok::Const)) {
            do {
                Item item;
                item.kind = Item::Kind::Const;
                item.constant = std::make_unique<ConstDecl>();
                const Token &name = expectName();
                item.constant->name = name.text;
                item.constant->pos = name.pos;
                expect(Tok::Eq);
                item.constant->value = expression();
                expect(Tok::Semicolon);
                items.push_back(std::move(item));
            } while (at(Tok::Name) && next().kind == Tok::Eq);
            return true;
        }
        if (at(Tok::Procedure) || at(Tok::Function)) {
            Item item;
            item.kind = Item::Kind::Routine;
            item.routine = routine();
            items.push_back(std::move(item));
            return true;
        }
        return false;
    }

    // Reads one group such as "a, b: Integer;", whose names share a single TypeSpec.
    std::unique_ptr<VarDecl> varDecl()
    {
        auto d = std::make_unique<VarDecl>();
        do {
            const Token &name = expectName();
            d->names.emplace_back(name.text, name.pos);
        } while (accept(Tok::Comma));
        expect(Tok::Colon);
        d->type = typeSpec();
        expect(Tok::Semicolon);
        return d;
    }

    // Bounds are kept as unevaluated expressions, so "array[1..n, 0..2] of Double" yields two
    // pairs here. At least one pair is read for an array, which is what isArray() tests.
    TypeSpec typeSpec()
    {
        TypeSpec t;
        t.pos = cur().pos;
        if (accept(Tok::Array)) {
            expect(Tok::LBracket);
            do {
                ExprPtr low = expression();
                expect(Tok::DotDot);
                // std::move(low) is only a cast at this point; low is moved from once expression()
                // has returned, so the order of the arguments does not matter.
                t.bounds.emplace_back(std::move(low), expression());
            } while (accept(Tok::Comma));
            expect(Tok::RBracket);
            expect(Tok::Of);
            if (at(Tok::Array))
                throw CompileError(QStringLiteral("Arrays of arrays are not supported: use array[a..b, c..d]"),
                                   cur().pos);
            t.element = expectName().text;
        } else {
            t.name = expectName().text;
        }
        return t;
    }

    // Called at 'procedure' or 'function', and the token taken first tells which. Empty
    // parentheses are accepted and give no parameters.
    std::unique_ptr<RoutineDecl> routine()
    {
        auto r = std::make_unique<RoutineDecl>();
        r->isFunction = take().kind == Tok::Function;
        const Token &name = expectName();
        r->name = name.text;
        r->pos = name.pos;
        if (accept(Tok::LParen)) {
            if (!at(Tok::RParen))
                do
                    params(r->params);
                while (accept(Tok::Semicolon));
            expect(Tok::RParen);
        }
        if (r->isFunction) {
            expect(Tok::Colon);
            r->result = typeSpec();
        }
        expect(Tok::Semicolon);
        while (at(Tok::Var) || at(Tok::Const) || at(Tok::Procedure) || at(Tok::Function)) {
            if (at(Tok::Procedure) || at(Tok::Function))
                throw CompileError(QStringLiteral("Routines inside routines are not supported"), cur().pos);
            // The result can be ignored: only 'var' or 'const' gets this far, and declaration()
            // returns true for both.
            declaration(r->decls);
        }
        // Without this test statement() would accept a lone statement, or an empty one, as the
        // body.
        if (!at(Tok::Begin))
            fail(QStringLiteral("'begin'"));
        r->body = statement();
        // The semicolon after the body is taken here because script() calls no separator() after a
        // declaration; it may be missing at the end of the script.
        if (!at(Tok::End))
            expect(Tok::Semicolon);
        return r;
    }

    // Reads one group of parameters sharing a type and a 'var'. For "var a, b: Integer; c: Double"
    // the first call appends a and b by reference; the second starts with first = 2 and appends c
    // by value.
    void params(std::vector<Param> &out)
    {
        bool byRef = accept(Tok::Var);
        if (!byRef && at(Tok::Const))
            take(); // a const parameter is passed by value here
        const size_t first = out.size();
        do {
            const Token &name = expectName();
            Param p;
            p.name = name.text;
            p.pos = name.pos;
            p.byRef = byRef;
            out.push_back(std::move(p));
        } while (accept(Tok::Comma));
        expect(Tok::Colon);
        const TypeSpec type = typeSpec();
        if (type.isArray())
            throw CompileError(QStringLiteral("A parameter cannot be a static array: pass a Variant"), type.pos);
        // The type is known only after the names, so it is filled in afterwards, from first on to
        // leave earlier groups alone. It is copied field by field because the unique_ptrs in
        // bounds make TypeSpec impossible to copy.
        for (size_t k = first; k < out.size(); ++k) {
            out[k].type.pos = type.pos;
            out[k].type.name = type.name;
        }
    }

    // ---- Statements ----

    StmtPtr statement()
    {
        Nested guard(*this);
        auto s = std::make_unique<Stmt>();
        s->pos = cur().pos;
        switch (cur().kind) {
        case Tok::Begin:
            take();
            s->kind = Stmt::Kind::Compound;
            statements(s->body, Tok::EndKw);
            expect(Tok::EndKw);
            break;
        case Tok::If:
            take();
            s->kind = Stmt::Kind::If;
            s->value = expression();
            expect(Tok::Then);
            s->body.push_back(statement());
            // An If always gets two entries in body, the second null without an 'else'. In "if a
            // then if b then c else d" the inner call sees the 'else' first, so it belongs to the
            // inner 'if'.
            s->body.push_back(accept(Tok::Else) ? statement() : nullptr);
            break;
        case Tok::While:
            take();
            s->kind = Stmt::Kind::While;
            s->value = expression();
            expect(Tok::Do);
            s->body.push_back(statement());
            break;
        case Tok::Repeat:
            take();
            s->kind = Stmt::Kind::Repeat;
            statements(s->body, Tok::Until);
            expect(Tok::Until);
            s->value = expression();
            break;
        case Tok::For: forStatement(*s); break;
        case Tok::Case: caseStatement(*s); break;
        case Tok::Break: take(); s->kind = Stmt::Kind::Break; break;
        case Tok::Continue: take(); s->kind = Stmt::Kind::Continue; break;
        case Tok::Exit:
            take();
            s->kind = Stmt::Kind::Exit;
            // "exit" and "exit()" both leave value null.
            if (accept(Tok::LParen)) {
                if (!at(Tok::RParen))
                    s->value = expression();
                expect(Tok::RParen);
            }
            break;
        case Tok::Semicolon:
        case Tok::EndKw:
        case Tok::Until:
        case Tok::Else:
        // Nothing is taken, so the caller still finds the token that ends the empty statement.
        // This is what lets "begin end" and a semicolon before 'end' parse.
        case Tok::End: s->kind = Stmt::Kind::Empty; break;
        case Tok::Name:
        case Tok::LParen: simpleStatement(*s); break;
        default: fail(QStringLiteral("Statement"));
        }
        return s;
    }

    // Statements separated by semicolons, up to `end` (not taken).
    void statements(std::vector<StmtPtr> &out, Tok end)
    {
        // At least one statement is added: "begin end" gives one Empty, and "begin a; b; end"
        // gives a, b and an Empty.
        for (;;) {
            out.push_back(statement());
            if (at(end))
                return;
            separator();
        }
    }

    // An assignment and a call can start alike, so the left side is read as an expression first.
    // The expression stops before ':=', which is not one of its operators, and the kind of its top
    // node then decides what is allowed.
    void simpleStatement(Stmt &s)
    {
        ExprPtr e = expression();
        if (at(Tok::Assign)) {
            s.kind = Stmt::Kind::Assign;
            take();
            // "o.Caption := x" is accepted, while "o.Caption() := x" is refused because of its
            // parentheses.
            const bool property = e->kind == Expr::Kind::Member && !e->called;
            if (e->kind != Expr::Kind::Name && e->kind != Expr::Kind::Index && !property)
                throw CompileError(QStringLiteral("Cannot assign to this expression"), e->pos);
            s.target = std::move(e);
            s.value = expression();
            return;
        }
        // A bare name passes as a call without arguments; "a + 1" or "a[1]" alone is refused.
        if (e->kind != Expr::Kind::Name && e->kind != Expr::Kind::Call && e->kind != Expr::Kind::Member)
            throw CompileError(QStringLiteral("A statement is an assignment or a call"), e->pos);
        s.kind = Stmt::Kind::Call;
        s.value = std::move(e);
    }

    // The loop variable is read as a single name and its node built by hand, so an element or a
    // member cannot be one.
    void forStatement(Stmt &s)
    {
        take();
        s.kind = Stmt::Kind::For;
        const Token &name = expectName();
        s.target = std::make_unique<Expr>();
        s.target->kind = Expr::Kind::Name;
        s.target->text = name.text;
        s.target->pos = name.pos;
        expect(Tok::Assign);
        s.value = expression();
        if (accept(Tok::Downto))
            s.downto = true;
        else
            expect(Tok::To);
        s.limit = expression();
        expect(Tok::Do);
        s.body.push_back(statement());
    }

    // Reads arms until 'else' or 'end', either of which may follow the last arm with or without a
    // semicolon. In "case x of 1: if a then b; else c end" the semicolon closes the arm, so the
    // 'else' belongs to the case.
    void caseStatement(Stmt &s)
    {
        take();
        s.kind = Stmt::Kind::Case;
        s.value = expression();
        expect(Tok::Of);
        while (!at(Tok::Else) && !at(Tok::EndKw)) {
            CaseArm arm;
            do {
                CaseLabel label;
                label.low = expression();
                // For "1, 3..5:" the first label has low 1 and a null high, the second low 3 and
                // high 5.
                if (accept(Tok::DotDot))
                    label.high = expression();
                arm.labels.push_back(std::move(label));
            } while (accept(Tok::Comma));
            expect(Tok::Colon);
            arm.body = statement();
            s.arms.push_back(std::move(arm));
            if (!accept(Tok::Semicolon))
                break;
        }
        if (accept(Tok::Else)) {
            s.otherwise = std::make_unique<Stmt>();
            s.otherwise->kind = Stmt::Kind::Compound;
            s.otherwise->pos = cur().pos;
            statements(s.otherwise->body, Tok::EndKw);
        }
        expect(Tok::EndKw);
    }

    // ---- Expressions ----

    static ExprPtr node(Expr::Kind kind, Pos pos)
    {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->pos = pos;
        return e;
    }

    // Adds a child, keeping the tree's height within bounds: a long chain
    // such as 1+1+...+1 is parsed by a loop but is as deep as it is long.
    static void adopt(Expr &parent, ExprPtr child)
    {
        // The child must be complete, as its height is read only now. In 1+1+1 the literals have
        // height 1, the inner sum 2 and the outer 3, so a plain chain of 400 operands fits and one
        // of 401 is refused.
        parent.height = std::max(parent.height, child->height + 1);
        if (parent.height > maxNesting)
            throw CompileError(QStringLiteral("The expression is too complex"), parent.pos);
        parent.args.push_back(std::move(child));
    }

    ExprPtr binary(Tok op, Pos pos, ExprPtr left, ExprPtr right)
    {
        ExprPtr e = node(Expr::Kind::Binary, pos);
        e->op = op;
        adopt(*e, std::move(left));
        adopt(*e, std::move(right));
        return e;
    }

    static bool isRelation(Tok k)
    {
        return k == Tok::Eq || k == Tok::Ne || k == Tok::Lt || k == Tok::Le || k == Tok::Gt || k == Tok::Ge;
    }
    static bool isAdding(Tok k) { return k == Tok::Plus || k == Tok::Minus || k == Tok::Or || k == Tok::Xor; }
    static bool isMultiplying(Tok k)
    {
        return k == Tok::Star || k == Tok::Slash || k == Tok::Div || k == Tok::Mod || k == Tok::And;
    }

    // Both this and factor() count a level, so each pair of parentheses costs two: "x := 1"
    // reaches depth 3 and "x := (1)" depth 5.
    ExprPtr expression()
    {
        Nested guard(*this);
        return operands(0);
    }

    // One level of binary operators, left to right: relations (0), adding
    // (1) and multiplying (2) operators, each over the next level's operands.
    ExprPtr operands(int level)
    {
        // Indexed by level, so the order of the entries sets the precedence, loosest first.
        static bool (*const isLevel[])(Tok) = {isRelation, isAdding, isMultiplying};
        const auto next = [&] { return level == 2 ? factor() : operands(level + 1); };
        ExprPtr e = next();
        // Folding into e makes operators left-associative: 10 - 3 - 2 becomes (10 - 3) - 2. As
        // 'and' binds tighter than relations, "a < b and c < d" is read as (a < (b and c)) < d.
        while (isLevel[level](cur().kind)) {
            const Token &op = take();
            e = binary(op.kind, op.pos, std::move(e), next());
        }
        return e;
    }

    // Literals and sets return directly, so no index or member can follow them; names, calls and
    // parenthesised expressions go through postfix().
    ExprPtr factor()
    {
        Nested guard(*this);
        const Token &t = cur();
        ExprPtr e;
        switch (t.kind) {
        case Tok::Integer:
            e = node(Expr::Kind::Integer, t.pos);
            e->integer = take().integer;
            return e;
        case Tok::Real:
            e = node(Expr::Kind::Real, t.pos);
            e->real = take().real;
            return e;
        case Tok::String:
            e = node(Expr::Kind::String, t.pos);
            e->text = take().text;
            return e;
        case Tok::Not:
        case Tok::Minus:
        case Tok::Plus:
            e = node(Expr::Kind::Unary, t.pos);
            e->op = take().kind;
            // The operand is another factor, so a sign or 'not' binds tighter than any binary
            // operator: "-a * b" is (-a) * b, and "not a = b" is (not a) = b.
            adopt(*e, factor());
            return e;
        case Tok::LParen:
            take();
            e = expression();
            expect(Tok::RParen);
            return postfix(std::move(e));
        case Tok::LBracket: return setLiteral();
        case Tok::Name: break;
        case Tok::Array: // the program's routine array(m, n); a type keyword elsewhere
            if (next().kind == Tok::LParen)
                break;
            fail(QStringLiteral("Expression"));
        default: fail(QStringLiteral("Expression"));
        }
        const Token &name = take();
        // The parentheses alone make the difference: "f()" is a Call with no args, "f" a Name.
        if (accept(Tok::LParen)) {
            e = node(Expr::Kind::Call, name.pos);
            e->text = name.text;
            if (!at(Tok::RParen))
                do
                    adopt(*e, expression());
                while (accept(Tok::Comma));
            expect(Tok::RParen);
        } else {
            e = node(Expr::Kind::Name, name.pos);
            e->text = name.text;
        }
        return postfix(std::move(e));
    }

    // Indexes and members after an operand: a[i], f.Caption, TButton.Create(f).Left ...
    ExprPtr postfix(ExprPtr e)
    {
        for (;;) {
            if (at(Tok::LBracket))
                e = indexes(std::move(e));
            else if (at(Tok::Dot) && isWord(next()))
                e = member(std::move(e));
            else
                return e;
        }
    }

    // A member may be named by a reserved word too (o.Label, o.Type).
    static bool isWord(const Token &t) { return t.kind == Tok::Name || t.kind >= Tok::And; }

    // Takes the dot and the name unchecked, since postfix() has tested both. That test, isWord(),
    // depends on the order of Tok: every kind from And onwards counts as a word.
    ExprPtr member(ExprPtr base)
    {
        take();
        const Token &name = take();
        ExprPtr e = node(Expr::Kind::Member, name.pos);
        e->text = name.text;
        // The base is not in args, so adopt() does not see it; its height is added and checked
        // here, before any arguments raise it further.
        e->height = base->height + 1;
        if (e->height > maxNesting)
            throw CompileError(QStringLiteral("The expression is too complex"), e->pos);
        e->base = std::move(base);
        if (accept(Tok::LParen)) {
            e->called = true;
            if (!at(Tok::RParen))
                do
                    adopt(*e, expression());
                while (accept(Tok::Comma));
            expect(Tok::RParen);
        }
        return e;
    }

    // base[i][j, k] ...: one Index node with all the indexes.
    ExprPtr indexes(ExprPtr base)
    {
        if (!at(Tok::LBracket))
            return base;
        ExprPtr e = node(Expr::Kind::Index, cur().pos);
        // No check is needed here, because at least one index follows and adopt() tests the height
        // that includes the base.
        e->height = base->height + 1;
        e->base = std::move(base);
        while (accept(Tok::LBracket)) {
            do
                adopt(*e, expression());
            while (accept(Tok::Comma));
            expect(Tok::RBracket);
        }
        return e;
    }

    // "[]" gives a Set node without args.
    ExprPtr setLiteral()
    {
        ExprPtr e = node(Expr::Kind::Set, take().pos);
        if (!at(Tok::RBracket))
            do
                adopt(*e, expression());
            while (accept(Tok::Comma));
        expect(Tok::RBracket);
        return e;
    }

    // Not changed after construction, which keeps the token references held by the methods valid.
    std::vector<Token> t_;
    size_t at_ = 0;
    // Number of Nested guards alive.
    int depth_ = 0;
};

} // namespace

// The parser and its tokens last only for this call; the tree holds its own copies of names, texts
// and positions.
Script parse(const QString &source) { return Parser(scan(source)).script(); }

} // namespace script
