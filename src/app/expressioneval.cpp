#include "app/expressioneval.h"

#include "table/cellwrites.h"
#include "app/expressionparser.h"
#include "table/maindata.h"
#include "numlib/vurnlib.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "numlib/runningrange.h"

#include <QHash>
#include <cmath>
#include <vector>

namespace {

// The values a formula can name for the cell being computed.
struct CellVariables {
    double x = 0, l = 0, r = 0, u = 0, d = 0, i = 0, j = 0;
    double mean = 0, max = 0, min = 0, n = 0, integral = 0, stdev = 0, sum = 0;
};

class Evaluator {
public:
    // `writes` holds the results of the cells computed so far: the formula
    // reads them in place of the grid's old texts, as if each had been
    // written when computed.
    Evaluator(const TmainData &data, const CellWrites &writes)
        : data_(data), writes_(writes), parser_([this](QStringView name, double &value, QString &failure) {
              return getvar(name, value, failure);
          })
    {
        // Column references: the first column of each name, case ignored.
        const GridModel &g = data.MainGrid;
        for (int c = TmainData::FirstDataCol; c < g.colCount(); ++c) {
            const QString key = g.cell(c, 2).toUpper();
            if (!columnsByName_.contains(key))
                columnsByName_.insert(key, c);
        }
    }

    CellVariables vars;

    // Computes the formula for the cell at `row` of `col`; on failure,
    // `message` says what went wrong and where.
    bool evaluate(const QString &input, const Tcolumn &col, int row, double &value, QString &message);

private:
    bool getvar(QStringView name, double &value, QString &failure);
    bool getcolumnvalue(QStringView name, double &value, QString &failure);

    const TmainData &data_;
    const CellWrites &writes_;
    ExpressionParser parser_;
    QHash<QString, int> columnsByName_;
    QString referenceFailure_; // an unreadable cell named by "%"
};

bool Evaluator::evaluate(const QString &input, const Tcolumn &col, int row, double &value, QString &message)
{
    referenceFailure_.clear();
    if (parser_.Parse(input)) {
        value = parser_.value();
        return true;
    }
    message = parser_.message();
    // A math error names the cell being computed; an unreadable cell names itself.
    if (!parser_.syntaxError() && message != referenceFailure_)
        message += QStringLiteral(" in row %1 column %2").arg(data_.MainGrid.cell(3, row), col.name);
    message += QStringLiteral(" - aborting");
    return false;
}

bool Evaluator::getvar(QStringView name, double &value, QString &failure)
{
    if (name.startsWith(u'%'))
        return getcolumnvalue(name.mid(1), value, failure);
    static const struct {
        const char16_t *name;
        double CellVariables::*field;
    } named[] = {
        {u"X", &CellVariables::x},       {u"L", &CellVariables::l},       {u"R", &CellVariables::r},
        {u"U", &CellVariables::u},       {u"D", &CellVariables::d},       {u"I", &CellVariables::i},
        {u"J", &CellVariables::j},       {u"MEAN", &CellVariables::mean}, {u"MIN", &CellVariables::min},
        {u"MAX", &CellVariables::max},   {u"N", &CellVariables::n},       {u"INTEGRAL", &CellVariables::integral},
        {u"SUM", &CellVariables::sum},   {u"STDEV", &CellVariables::stdev},
    };
    for (const auto &v : named)
        if (name == QStringView(v.name)) {
            value = vars.*v.field;
            return true;
        }
    if (name == u"RANDOM") {
        value = runtimerandom();
        return true;
    }
    if (name == u"NORMAL") {
        value = randomnormal();
        return true;
    }
    return false;
}

// The cell of the named column in data row i, counted from the top of the
// table; an unknown name gives 0.
bool Evaluator::getcolumnvalue(QStringView name, double &value, QString &failure)
{
    const auto it = columnsByName_.constFind(name.toString());
    if (it == columnsByName_.constEnd()) {
        value = 0;
        return true;
    }
    const int row = static_cast<int>(std::trunc(vars.i)) + 2;
    const std::optional<std::string_view> waiting = writes_.pending(*it, row);
    const std::string_view cell = waiting ? *waiting : data_.MainGrid.cellView(*it, row);
    switch (TmainData::readNumber(cell, value)) {
    case CellValue::Number: break;
    case CellValue::Missing: value = missingcode; break;
    case CellValue::Invalid:
        failure = data_.invalidValueMessage(*it, row);
        if (referenceFailure_.isEmpty())
            referenceFailure_ = failure;
        break;
    }
    return true;
}

// Summaries of a column over its non-missing values.
void setColumnSummaries(CellVariables &vars, const TarrayD &v)
{
    vars.mean = meanvec(v);
    RunningRange range;
    int count = 0;
    for (size_t i = 1; i < v.size(); ++i)
        if (!ismissing(v[i])) {
            range.add(v[i]);
            ++count;
        }
    // A column without a number has no smallest or largest: both missing.
    vars.min = count > 0 ? range.lo : missingcode;
    vars.max = count > 0 ? range.hi : missingcode;
    vars.n = count;
    vars.stdev = stdevvec(v);
    vars.sum = vars.n * vars.mean;
    vars.integral = 0;
}

// Value i of a neighbouring column, 0 beyond its end.
double neighbour(const Tcolumn *col, int i) { return col && i <= col->nall ? col->vec[i] : 0; }

} // namespace

bool evaluateexpression(TmainData &data, const QString &formula)
{
    TcolumnsP cols;
    if (!data.getcolumns(cols))
        return false;
    // Text columns have no values to compute on.
    std::vector<const Tcolumn *> columns;
    for (const Tcolumn &c : cols->columnlist)
        if (!c.vec.empty())
            columns.push_back(&c);
    if (columns.empty()) {
        platform::showError(QStringLiteral("No numeric columns selected"));
        return false;
    }
    QString input = formula;
    input.replace(QLatin1Char(','), QLatin1Char('.'));

    CellWrites writes(*cols);
    Evaluator ev(data, writes);
    CellVariables &vars = ev.vars;
    const int N = static_cast<int>(columns.size());
    for (int j = 1; j <= N; ++j) {
        const Tcolumn &col = *columns[j - 1];
        const TarrayD &v = col.vec;
        const int M = col.nall;
        const Tcolumn *left = j > 1 ? columns[j - 2] : nullptr;
        const Tcolumn *right = j < N ? columns[j] : nullptr;
        setColumnSummaries(vars, v);
        for (int i = 1; i <= M; ++i) {
            if (ismissing(v[i]))
                continue;
            vars.integral += v[i];
            vars.x = v[i];
            vars.u = i > 1 ? v[i - 1] : 0;
            vars.d = i < M ? v[i + 1] : 0;
            vars.l = neighbour(left, i);
            vars.r = neighbour(right, i);
            vars.i = i;
            vars.j = j;
            const int row = col.firstrow + i - 1;
            double result = 0;
            QString message;
            if (!ev.evaluate(input, col, row, result, message)) {
                platform::showError(message);
                return false;
            }
            writes.add(col.colnum, row, ismissing(result) ? QStringLiteral("?") : numfmt::floattostr(result));
        }
    }
    return writes.apply(data);
}

// ---- History ----

void ExpressionHistory::add(const QString &formula)
{
    history << formula;
    historypos = static_cast<int>(history.size()) - 1;
}

bool ExpressionHistory::up(QString &text)
{
    if (history.isEmpty() || historypos <= 0)
        return false;
    text = history[--historypos];
    return true;
}

bool ExpressionHistory::down(QString &text)
{
    if (history.isEmpty() || historypos >= history.size())
        return false;
    ++historypos;
    text = historypos == history.size() ? QString() : history[historypos];
    return true;
}
