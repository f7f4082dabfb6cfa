#include "writebackaudit.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <map>

namespace writebackaudit {

namespace {

bool identifierChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }
bool identifierUnit(char16_t c) { return c == u'_' || (c < 128 ? std::isalnum(c) != 0 : QChar(c).isLetterOrNumber()); }

} // namespace

QString codeOnly(const QString &text)
{
    QString result = text;
    const char16_t *in = reinterpret_cast<const char16_t *>(text.utf16());
    char16_t *out = reinterpret_cast<char16_t *>(result.data());
    const qsizetype n = text.size();
    const auto blank = [out](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k)
            if (out[k] != u'\n')
                out[k] = u' ';
    };
    const auto find = [in, n](qsizetype from, std::u16string_view what) {
        const std::u16string_view all(in, size_t(n));
        const size_t at = all.find(what, size_t(from));
        return at == std::u16string_view::npos ? n : qsizetype(at);
    };
    for (qsizetype i = 0; i < n;) {
        const char16_t c = in[i], next = i + 1 < n ? in[i + 1] : u'\0';
        const bool afterIdentifier = i > 0 && identifierUnit(in[i - 1]);
        if (c == u'/' && next == u'/') {
            const qsizetype j = find(i, u"\n");
            blank(i, j);
            i = j;
        } else if (c == u'/' && next == u'*') {
            const qsizetype j = std::min(n, find(i + 2, u"*/") + 2);
            blank(i, j);
            i = j;
        } else if (c == u'R' && next == u'"' && !afterIdentifier) {
            const qsizetype open = find(i + 2, u"(");
            const std::u16string close = u")" + std::u16string(in + i + 2, size_t(std::max<qsizetype>(0, open - i - 2))) + u"\"";
            const qsizetype j = find(open, close);
            blank(i + 2, j);
            i = std::min(n, j + qsizetype(close.size()));
        } else if (c == u'"' || (c == u'\'' && !afterIdentifier)) {
            // A quote after a digit or letter separates digits (100'000).
            qsizetype j = i + 1;
            while (j < n && in[j] != c && in[j] != u'\n')
                j += in[j] == u'\\' ? 2 : 1;
            j = std::min(j, n);
            blank(i + 1, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return result;
}

namespace {

// Calls of the table's mutators (in files that reach the table), of the
// helpers that write its cells, and a table assigned whole.
const QRegularExpression mutatorCall(QStringLiteral(
    R"((\.|->)\s*(setCell|insertRows|removeRows|insertCols|removeCols|permuteRows|removeRowList|adoptInsertedRows|)"
    R"(adoptInsertedCols|setRowCount|setColCount|restoreCells|resizeForParallelFill|setGiven)\s*\(|)"
    R"(\bMainGrid\s*=(?!=)|\b(setRowDefaults|setColumnDefaults|widenTo|lengthenTo|clearDataCells|writeNumber)\s*\()"));
// Writes to what a file saves with the cells: polygons, image symbols, the
// decimals shown, the chart.
const QRegularExpression savedStateWrite(QStringLiteral(
    R"(\b(landmarkpolygons|symbitmaps|symbitmapnames)\b\s*(\[[^\]]*\]\s*)?(=(?!=)|\.\s*(clear|push_back|emplace_back|)"
    R"(assign|swap|resize|insert|erase)\s*\()|\bsetDecimalsShown\s*\(|\bchartFileLines\(\)\s*\.\s*read)"));
const QRegularExpression reachesTable(QStringLiteral(R"(\b(MainGrid|GridModel|TmainData)\b)"));
// Where events run: the modal interface, the event pump, a nested loop or
// exec, a sleep, a task. A call of a function that waits waits too.
const QRegularExpression questionCall(QStringLiteral(
    R"(\b(confirm|ask|inputQuery|execDialog|exec|openFileName|saveFileName|printerDialog|chooseColor|)"
    R"(processEvents|processPendingMessages|sleep|msleep|usleep|sleep_for|sleep_until)\s*\(|)"
    R"(\bui\s*\(\s*\)\s*\.|\bQEventLoop\b|\bBackgroundTask\b(?!\s*::)|\bsingleShot\s*\()"));
const QRegularExpression messageCall(
    QStringLiteral(R"(\b(showMessage|showError|showWarning|showInformation)\s*\()"));
const QRegularExpression returns(QStringLiteral(R"(\breturn\b)"));
// The opening of a lambda: its captures, parameters and the brace.
const QRegularExpression lambdaOpen(QStringLiteral(
    R"((?<![\w\])\[])\[[^\[\]]*\]\s*(\([^()]*(\([^()]*\)[^()]*)*\))?\s*(mutable\s*)?(->\s*[\w:<>]+\s*)?\{)"));
// A parameter that carries the stamp of what was read.
const QRegularExpression stampParameter(
    QStringLiteral(R"(\bTableStamp\b|\b(Tmyarray|Tcolumns)\b[^,]*\bread\b|\bmoment\b)"));
const QRegularExpression freshStamp(QStringLiteral(R"(\bstamp\s*\(\s*\))"));
const QRegularExpression anyCall(QStringLiteral(R"(\b([A-Za-z_]\w*)\s*\()"));
// A line that starts a definition at file level, and its name.
const QRegularExpression notDefinition(
    QStringLiteral(R"(^(\s|#|\{|\}|namespace\b|using\b|template\b|extern\b|public:|private:|protected:|$))"));
const QRegularExpression className(QStringLiteral(R"(^(class|struct)\s+(\w+))"));
const QRegularExpression identifier(QStringLiteral(R"(^~?[A-Za-z_]\w*$)"));
const QRegularExpression functionName(QStringLiteral(R"(([\w:~]+)\s*\()"));
const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^"]+)\")"),
                                 QRegularExpression::MultilineOption);
// The qualifiers and type before a declared name, after its class (Foo::).
const QRegularExpression declaredBefore(QStringLiteral(
    R"(^\s*((static|virtual|explicit|inline|constexpr|friend|const|unsigned|signed|extern)\s+)*)"
    R"((?!(return|else|case|throw|delete|new|co_return|co_await|goto|and|or|not)\b)(?=[A-Za-z_:])[\w:]*\w(<.*>)?[\s*&]*[\s*&]$|)"
    R"(^\s*(explicit\s+)?$)"));
const QRegularExpression qualification(QStringLiteral(R"((\w+::)*~?$)"));

// A line without its template head ("template <class F> "); the line
// itself when it has none.
QString withoutTemplateHead(const QString &line)
{
    static const QRegularExpression head(QStringLiteral(R"(^\s*template\s*<)"));
    if (!line.contains(QLatin1String("template")))
        return line;
    const QRegularExpressionMatch m = head.match(line);
    if (!m.hasMatch())
        return line;
    int depth = 1;
    for (qsizetype k = m.capturedEnd(); k < line.size(); ++k) {
        if (line[k] == QLatin1Char('<'))
            ++depth;
        else if (line[k] == QLatin1Char('>') && --depth == 0)
            return line.mid(k + 1);
    }
    return {};
}

// Whether the name at `at` in code is declared or defined there, not called.
// A name at the start of an unindented line is a definition (Foo::Foo()).
bool isDeclaration(const QString &code, qsizetype at)
{
    const qsizetype lineStart = at == 0 ? 0 : code.lastIndexOf(QLatin1Char('\n'), at - 1) + 1;
    const QString line = code.mid(lineStart, at - lineStart);
    QString before = withoutTemplateHead(line);
    if (before.size() != line.size()) // what follows a template head is at file level
        before = before.trimmed().isEmpty() ? QString() : before.trimmed() + QLatin1Char(' ');
    before.remove(qualification);
    if (before.isEmpty())
        return true;
    if (before.trimmed().isEmpty())
        return false; // an indented statement
    return declaredBefore.match(before).hasMatch();
}

// The text between the parenthesis at or after `at` and its partner.
QString argumentsAt(const QString &code, qsizetype at)
{
    const qsizetype open = code.indexOf(QLatin1Char('('), at);
    if (open < 0)
        return {};
    int depth = 0;
    for (qsizetype k = open; k < code.size(); ++k) {
        if (code[k] == QLatin1Char('('))
            ++depth;
        else if (code[k] == QLatin1Char(')') && --depth == 0)
            return code.mid(open + 1, k - open - 1);
    }
    return code.mid(open + 1);
}

// The closing brace of the block opened at `open`.
qsizetype blockEnd(const QString &code, qsizetype open)
{
    int depth = 0;
    for (qsizetype k = open; k < code.size(); ++k) {
        if (code[k] == QLatin1Char('{'))
            ++depth;
        else if (code[k] == QLatin1Char('}') && --depth == 0)
            return k;
    }
    return code.size();
}

// A wait is a question (an answer awaited: events run and the function goes
// on) or a message (a box with OK shown by the function itself; one that
// reports a failure before a return waits for nothing that follows).
enum class Kind { Write, Question, Message, Guard };
struct Event {
    qsizetype at;
    Kind kind;
    QString text;
    bool inLambda = false; // runs when the lambda is called, not the function
};
struct Definition;
struct Call {
    qsizetype at = 0;
    QString name;
    bool member = false; // called on an object (a.f(), p->f())
    bool inLambda = false;
    bool guard = false;                      // a call of a guard: its question does not count
    std::vector<const Definition *> callees; // the definitions of that name it reaches
};

// A definition at file level in the sources (a function, or a class with
// its inline members): its name, its code up to the next definition, what
// it does itself and whom it calls.
struct Definition {
    QString file, function, name; // name: the function's own, without its class
    size_t fileIndex = 0;
    QString code;
    int firstLine = 1;
    bool handed = false; // takes parameters
    std::vector<std::pair<qsizetype, qsizetype>> lambdas; // the bodies of its lambdas
    std::vector<Event> own;
    std::vector<Call> calls;
    // Whether a call of it writes (itself or through a callee, outside its
    // lambdas), asks a question, compares a stamp; whether its callers'
    // writes end in it (terminal).
    bool writes = false, asks = false, guards = false, terminal = false;
    bool inLambda(qsizetype at) const
    {
        return std::any_of(lambdas.begin(), lambdas.end(),
                           [at](const auto &l) { return at > l.first && at < l.second; });
    }
    int lineAt(qsizetype at) const { return firstLine + int(QStringView(code).left(at).count(QLatin1Char('\n'))); }
};

struct File {
    QString name, code;
    std::vector<Definition> definitions;
    std::vector<char> visible; // by index: the files whose functions its calls reach
};

std::vector<Definition> definitionsIn(const QString &file, const QString &code)
{
    std::vector<Definition> out(1);
    out.back().file = file;
    const QStringList lines = code.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString &line = lines[n], afterHead = withoutTemplateHead(line);
        const QString start =
            afterHead.size() != line.size() && !afterHead.trimmed().isEmpty() ? afterHead.trimmed() : line;
        if (!notDefinition.match(start).hasMatch()) {
            const QRegularExpressionMatch c = className.match(start), f = functionName.match(start);
            Definition d;
            d.file = file;
            d.function = c.hasMatch() ? c.captured(2) + QStringLiteral("::") : f.hasMatch() ? f.captured(1) : start;
            d.name = c.hasMatch() ? QString() : d.function.section(QStringLiteral("::"), -1);
            if (!identifier.match(d.name).hasMatch())
                d.name.clear();
            d.firstLine = n + 1;
            out.push_back(d);
        }
        out.back().code += line + QLatin1Char('\n');
    }
    return out;
}

// What a definition does itself: its writes and waits, its lambdas, and
// its calls of the functions defined in the sources.
void scanOwn(Definition &d, bool reaches, const QSet<QString> &defined)
{
    for (auto it = lambdaOpen.globalMatch(d.code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        d.lambdas.emplace_back(m.capturedStart(), blockEnd(d.code, m.capturedEnd() - 1));
    }
    if (!d.name.isEmpty()) {
        static const QRegularExpression open(QStringLiteral(R"(^\s*\()"));
        for (qsizetype at = d.code.indexOf(d.name); at >= 0; at = d.code.indexOf(d.name, at + 1))
            if (open.match(QStringView(d.code).mid(at + d.name.size())).hasMatch()) {
                const QString parameters = argumentsAt(d.code, at).trimmed();
                d.handed = !parameters.isEmpty() && parameters != QLatin1String("void");
                break;
            }
    }
    const auto add = [&d](const QRegularExpression &re, Kind kind) {
        for (auto it = re.globalMatch(d.code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            qsizetype name = m.capturedStart();
            while (name < m.capturedEnd() && !identifierChar(d.code[name]))
                ++name;
            QString text = m.captured().simplified();
            if (text.endsWith(QLatin1Char('(')))
                text += QLatin1Char(')');
            if (!isDeclaration(d.code, name))
                d.own.push_back({m.capturedStart(), kind, text});
        }
    };
    if (reaches)
        add(mutatorCall, Kind::Write);
    add(savedStateWrite, Kind::Write);
    add(questionCall, Kind::Question);
    add(messageCall, Kind::Message);
    for (auto it = anyCall.globalMatch(d.code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const qsizetype at = m.capturedStart(1);
        if (!defined.contains(m.captured(1)) || isDeclaration(d.code, at))
            continue;
        Call c;
        c.at = at;
        c.name = m.captured(1);
        const QStringView before = QStringView(d.code).left(at).trimmed();
        c.member = before.endsWith(QLatin1Char('.')) || before.endsWith(QLatin1String("->"));
        c.inLambda = d.inLambda(at);
        d.calls.push_back(std::move(c));
    }
    for (Event &e : d.own)
        e.inLambda = d.inLambda(e.at);
}

// The calls that compare a stamp: the functions (and classes, by their
// constructors) of the mechanism's headers each of whose declarations takes
// the stamp of what was read.
std::set<QString> guardNames(const std::vector<File> &files, const Rules &rules)
{
    std::map<QString, bool> stamped;
    for (const File &f : files) {
        if (!rules.mechanism.count(f.name) || !f.name.endsWith(QLatin1String(".h")))
            continue;
        for (auto it = anyCall.globalMatch(f.code); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (!isDeclaration(f.code, m.capturedStart(1)))
                continue;
            const bool stamp = stampParameter.match(argumentsAt(f.code, m.capturedEnd(1))).hasMatch();
            const auto [at, fresh] = stamped.emplace(m.captured(1), stamp);
            if (!fresh)
                at->second = at->second && stamp;
        }
    }
    std::set<QString> out;
    for (const auto &[name, stamp] : stamped)
        if (stamp)
            out.insert(name);
    return out;
}

// A guard named in code: the call (or a constructed object, CellWrites
// writes(read)), not handed a stamp taken on the spot.
void scanGuards(Definition &d, const QRegularExpression &use)
{
    for (auto it = use.globalMatch(d.code); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (isDeclaration(d.code, m.capturedStart()))
            continue;
        const QString arguments =
            m.captured().endsWith(QLatin1Char('(')) ? argumentsAt(d.code, m.capturedEnd() - 1) : QString();
        if (!freshStamp.match(arguments).hasMatch())
            d.own.push_back({m.capturedStart(), Kind::Guard, m.captured().simplified(), d.inLambda(m.capturedStart())});
    }
}

QString resolveInclude(const QString &from, const QString &name, const QHash<QString, int> &index)
{
    const QString rooted = QStringLiteral("src/") + name;
    if (index.contains(rooted))
        return rooted;
    const QString relative = QDir::cleanPath(QFileInfo(from).path() + QLatin1Char('/') + name);
    return index.contains(relative) ? relative : QString();
}

QString paired(const QString &file)
{
    const QString stem = file.left(file.lastIndexOf(QLatin1Char('.')));
    return file.endsWith(QLatin1String(".h")) ? stem + QStringLiteral(".cpp") : stem + QStringLiteral(".h");
}

// The files a file's calls reach: itself, its own header, what it includes
// (directly or through the headers it includes) and their sources.
void findVisible(std::vector<File> &files, const std::vector<Source> &sources)
{
    QHash<QString, int> index;
    for (size_t k = 0; k < files.size(); ++k)
        index.insert(files[k].name, int(k));
    std::vector<std::vector<int>> direct(files.size());
    std::vector<int> pair(files.size(), -1);
    for (size_t k = 0; k < files.size(); ++k) {
        pair[k] = index.value(paired(files[k].name), -1);
        for (auto it = include.globalMatch(sources[k].text); it.hasNext();)
            if (const QString to = resolveInclude(files[k].name, it.next().captured(1), index); !to.isEmpty())
                direct[k].push_back(index.value(to));
    }
    for (size_t k = 0; k < files.size(); ++k) {
        std::vector<char> &seen = files[k].visible;
        seen.assign(files.size(), 0);
        std::vector<int> todo{int(k), pair[k]};
        while (!todo.empty()) {
            const int f = todo.back();
            todo.pop_back();
            if (f < 0 || seen[size_t(f)])
                continue;
            seen[size_t(f)] = 1;
            todo.insert(todo.end(), direct[size_t(f)].begin(), direct[size_t(f)].end());
        }
        for (size_t f = 0; f < files.size(); ++f)
            if (seen[f] == 1 && pair[f] >= 0)
                seen[size_t(pair[f])] = seen[size_t(pair[f])] ? seen[size_t(pair[f])] : 2;
    }
}

// Each call's callees: the definitions of its name in the files its file
// reaches (members only, for a call on an object). Calls that reach none
// are dropped.
void resolveCalls(std::vector<File> &files, const std::set<QString> &guards)
{
    QHash<QString, std::vector<const Definition *>> byName;
    for (const File &f : files)
        for (const Definition &d : f.definitions)
            if (!d.name.isEmpty())
                byName[d.name].push_back(&d);
    for (File &f : files)
        for (Definition &d : f.definitions) {
            std::vector<Call> kept;
            for (Call &c : d.calls) {
                for (const Definition *callee : byName.value(c.name))
                    if (callee != &d && f.visible[callee->fileIndex] &&
                        (!c.member || callee->function.contains(QLatin1String("::"))))
                        c.callees.push_back(callee);
                // A guard's question is answered before it compares; a
                // message function reports (its own callers show it).
                c.guard = guards.count(c.name) || messageCall.match(c.name + QLatin1Char('(')).hasMatch();
                if (!c.callees.empty())
                    kept.push_back(std::move(c));
            }
            d.calls = std::move(kept);
        }
}

bool has(const std::vector<Event> &events, Kind kind, bool lambdas)
{
    return std::any_of(events.begin(), events.end(),
                       [&](const Event &e) { return e.kind == kind && (lambdas || !e.inLambda); });
}

bool writesThrough(const Call &c)
{
    return std::any_of(c.callees.begin(), c.callees.end(), [](const Definition *d) { return d->writes && !d->terminal; });
}

bool asksThrough(const Call &c)
{
    return !c.guard && std::any_of(c.callees.begin(), c.callees.end(), [](const Definition *d) { return d->asks; });
}

// A call of a check: a function that compares a stamp and writes nothing.
bool checks(const Call &c)
{
    return std::any_of(c.callees.begin(), c.callees.end(), [](const Definition *d) { return d->guards && !d->writes; });
}

// Every event of a definition in order: its own, and its calls of functions
// that write (the terminal ones excepted), ask, or check.
std::vector<Event> eventsOf(const Definition &d)
{
    std::vector<Event> out = d.own;
    for (const Call &c : d.calls) {
        const QString text = c.name + QStringLiteral("()");
        if (asksThrough(c))
            out.push_back({c.at, Kind::Question, text, c.inLambda});
        if (checks(c))
            out.push_back({c.at, Kind::Guard, text, c.inLambda});
        if (writesThrough(c))
            out.push_back({c.at, Kind::Write, text, c.inLambda});
    }
    std::stable_sort(out.begin(), out.end(), [](const Event &a, const Event &b) { return a.at < b.at; });
    return out;
}

bool calls(const Definition &caller, const Definition &callee)
{
    return std::any_of(caller.calls.begin(), caller.calls.end(), [&](const Call &c) {
        return std::find(c.callees.begin(), c.callees.end(), &callee) != c.callees.end();
    });
}

// The definitions of a file that write under the guard: those that compare
// a stamp (or call a check of the file's own that writes nothing), and
// those called from them.
std::set<const Definition *> guardedIn(const File &file)
{
    std::set<const Definition *> guarded;
    for (const Definition &d : file.definitions)
        if (d.guards || has(d.own, Kind::Guard, true))
            guarded.insert(&d);
    for (bool more = true; more;) {
        more = false;
        for (const Definition &d : file.definitions)
            if (!guarded.count(&d) &&
                std::any_of(guarded.begin(), guarded.end(), [&](const Definition *g) { return calls(*g, d); })) {
                guarded.insert(&d);
                more = true;
            }
    }
    return guarded;
}

// The first wait followed by a write with no guard between (a message with
// a return before the write reported a failure), as a finding.
QString waitBeforeWrite(const Definition &d, const std::vector<Event> &events)
{
    const Event *wait = nullptr;
    for (const Event &e : events) {
        if (e.kind == Kind::Guard) {
            wait = nullptr;
        } else if (e.kind == Kind::Question || e.kind == Kind::Message) {
            wait = wait ? wait : &e;
        } else if (wait && wait->kind == Kind::Message &&
                   returns.match(QStringView(d.code).mid(wait->at, e.at - wait->at)).hasMatch()) {
            wait = nullptr;
        } else if (wait) {
            return QStringLiteral("%1:%2 %3 waits (%4) before its write at line %5")
                .arg(d.file)
                .arg(d.lineAt(wait->at))
                .arg(d.function, wait->text)
                .arg(d.lineAt(e.at));
        }
    }
    return {};
}

} // namespace

Report audit(const std::vector<Source> &sources, const Rules &rules)
{
    Report report;
    std::vector<File> files(sources.size());
    QSet<QString> defined;
    for (size_t k = 0; k < sources.size(); ++k) {
        File &f = files[k];
        f.name = sources[k].file;
        f.code = codeOnly(sources[k].text);
        f.definitions = definitionsIn(f.name, f.code);
        for (Definition &d : f.definitions) {
            d.fileIndex = k;
            if (!d.name.isEmpty())
                defined.insert(d.name);
        }
    }
    for (File &f : files) {
        const bool reaches = reachesTable.match(f.code).hasMatch();
        for (Definition &d : f.definitions)
            scanOwn(d, reaches, defined);
    }
    findVisible(files, sources);
    report.guards = guardNames(files, rules);
    resolveCalls(files, report.guards);
    QStringList names;
    for (const QString &g : report.guards)
        names << QRegularExpression::escape(g);
    const QRegularExpression guardUse(QStringLiteral(R"(\b(%1)\s*(\w+\s*)?[({])").arg(names.join(QLatin1Char('|'))));
    std::set<std::pair<QString, QString>> reviewed;
    for (const Reviewed &r : rules.reviewed)
        reviewed.emplace(r.file, r.function);
    for (File &f : files)
        for (Definition &d : f.definitions) {
            if (!names.isEmpty())
                scanGuards(d, guardUse);
            d.writes = has(d.own, Kind::Write, false);
            d.asks = has(d.own, Kind::Question, false);
        }
    // A definition guards when it compares a stamp, or calls a check of its
    // file's own (one that compares and writes nothing). Calls of it write
    // nothing of the caller's when it guards, when it makes a new table (the
    // readers) or keeps what it writes with its table (checked elsewhere),
    // when it is reviewed for what it writes, and when it is a command of
    // the mechanism handed nothing (undo, redo, a new table: the table as a
    // whole, which moves every stamp).
    for (File &f : files) {
        const bool passes = rules.readers.count(f.name) || rules.elsewhere.count(f.name);
        std::set<const Definition *> checks;
        for (const Definition &c : f.definitions)
            if (!c.writes && has(c.own, Kind::Guard, true))
                checks.insert(&c);
        for (Definition &d : f.definitions) {
            d.guards = has(d.own, Kind::Guard, false) ||
                       std::any_of(d.calls.begin(), d.calls.end(), [&checks](const Call &c) {
                           return !c.inLambda && std::any_of(c.callees.begin(), c.callees.end(),
                                                             [&](const Definition *x) { return checks.count(x); });
                       });
            d.terminal = d.guards || passes || reviewed.count({d.file, d.function}) ||
                         (rules.mechanism.count(f.name) && !d.handed);
        }
    }
    // Writes and questions reach the callers.
    for (bool more = true; more;) {
        more = false;
        for (File &f : files)
            for (Definition &d : f.definitions) {
                const auto outside = [](const Call &c) { return !c.inLambda; };
                const bool writes = d.writes || std::any_of(d.calls.begin(), d.calls.end(), [&](const Call &c) {
                                        return outside(c) && writesThrough(c);
                                    });
                const bool asks = d.asks || std::any_of(d.calls.begin(), d.calls.end(), [&](const Call &c) {
                                      return outside(c) && asksThrough(c);
                                  });
                if (writes != d.writes || asks != d.asks) {
                    d.writes = writes;
                    d.asks = asks;
                    more = true;
                }
            }
    }

    std::set<std::pair<QString, QString>> reviewedWriters;
    for (const File &f : files) {
        const bool left = rules.mechanism.count(f.name) || rules.readers.count(f.name) || rules.elsewhere.count(f.name);
        const std::set<const Definition *> guarded =
            rules.cased.count(f.name) ? guardedIn(f) : std::set<const Definition *>{};
        for (const Definition &d : f.definitions) {
            if (!has(d.own, Kind::Write, true) && std::none_of(d.calls.begin(), d.calls.end(), writesThrough))
                continue;
            report.writers.emplace(d.file, d.function);
            if (left)
                continue;
            const std::vector<Event> events = eventsOf(d);
            const auto firstWrite =
                std::find_if(events.begin(), events.end(), [](const Event &e) { return e.kind == Kind::Write; });
            const bool isReviewed = reviewed.count({d.file, d.function});
            if (isReviewed)
                reviewedWriters.emplace(d.file, d.function);
            if (!guarded.count(&d) && !isReviewed)
                report.unguarded << QStringLiteral("%1:%2 %3").arg(d.file).arg(d.lineAt(firstWrite->at)).arg(d.function);
            if (const QString wait = waitBeforeWrite(d, events); !wait.isEmpty())
                report.waiting << wait;
        }
    }
    for (const Reviewed &r : rules.reviewed)
        if (!reviewedWriters.count({r.file, r.function}))
            report.stale << QStringLiteral("%1 %2 (%3) writes nothing").arg(r.file, r.function, r.why);
    return report;
}

std::vector<Source> sourcesUnder(const QString &root)
{
    std::vector<Source> out;
    const QString base = QDir(root).absolutePath() + QLatin1Char('/');
    for (QDirIterator it(base + QStringLiteral("src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            out.push_back({path.mid(base.size()), QString::fromUtf8(file.readAll())});
    }
    std::sort(out.begin(), out.end(), [](const Source &a, const Source &b) { return a.file < b.file; });
    return out;
}

} // namespace writebackaudit
