/*
 * Tests samples for normality and lists the outcome in a grid, one sample per column and one
 * quantity per row. execute takes the samples, writes the headings and starts the first run;
 * compute reads the Monte Carlo count and hands testnormality to task, whose results go to
 * showresults. The row order is shared knowledge: RowLabels, ResultRows and the row numbers
 * written in showresults must change together. showresults also reads sample names back from the
 * heading row, so that row must be filled before a run.
 */
#include "association/normalityUnit.h"

#include "platform/colors.h"
#include "platform/entries.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Entry i labels grid row i + 1, because row 0 holds the sample names.
const char *const RowLabels[] = {"N",
                                 "Shapiro-Wilk W",
                                 "  p(normal)",
                                 "Anderson-Darling A",
                                 "  p(normal)",
                                 "  p(Monte Carlo)",
                                 "Lilliefors L",
                                 "  p(normal)",
                                 "  p(Monte Carlo)",
                                 "Jarque-Bera JB",
                                 "  p(normal)",
                                 "  p(Monte Carlo)"};
// The heading row plus the twelve labels above.
constexpr int ResultRows = 13;

} // namespace

TnormalityForm::TnormalityForm(QWidget *owner) : TtestForm(owner, QStringLiteral("normality.html"), 110)
{
    setObjectName(QStringLiteral("normalityForm"));
    setWindowTitle(QStringLiteral("Tests for normal distribution"));
    normGrid = new platform::ResultGrid;
    normGrid->setObjectName(QStringLiteral("normGrid"));
    normGrid->horizontalHeader()->setDefaultSectionSize(120);
    normGrid->setsize(1, ResultRows);
    setview(normGrid);

    addoption(new QLabel(QStringLiteral("Monte Carlo N:")))->setObjectName(QStringLiteral("Label1"));
    permEdit = addoption(new QLineEdit(QStringLiteral("9999")));
    permEdit->setObjectName(QStringLiteral("permEdit"));
    permEdit->setAlignment(Qt::AlignRight);
    Button1 = addoption(new QPushButton(QStringLiteral("Recompute")));
    Button1->setObjectName(QStringLiteral("Button1"));
    task.lock({Button1});
    connect(Button1, &QPushButton::clicked, this, &TnormalityForm::compute);
    resize(429, 370);
}

void TnormalityForm::execute()
{
    TcolumnsP taken;
    if (!takecolumnsorgroups(taken))
        return;
    columns = std::move(taken);
    normGrid->beginupdate();
    // One column more than there are samples, for the labels in column 0.
    normGrid->setsize(static_cast<int>(columns->columnlist.size()) + 1, ResultRows);
    for (int row = 1; row < ResultRows; ++row)
        normGrid->setcell(0, row, QString::fromLatin1(RowLabels[row - 1]));
    for (int i = 1; i < normGrid->colCount(); ++i)
        normGrid->setcell(i, 0, columns->columnlist[size_t(i - 1)].name);
    normGrid->endupdate();
    show();
    compute();
}

void TnormalityForm::compute()
{
    // The button can be pressed before execute has taken any samples, when columns is still null;
    // a run in progress is not joined by a second one.
    if (!columns || task.busy())
        return;
    int nmc = 0;
    if (!platform::readinteger(permEdit, nmc))
        return;
    // Zero is let through; only negative counts are refused.
    if (nmc < 0) {
        platform::showError(QStringLiteral("The Monte Carlo N must not be negative"));
        return;
    }
    // The job captures its own copy of the pointer and of the count, so replacing columns or
    // editing the box does not change the input of a run already started.
    task.start([samples = columns, nmc] { return testnormality(*samples, nmc); },
               [this](const std::vector<NormalityResult> &results) { showresults(results); });
}

namespace {

// Why a sample has no tests: the tests need two values or more, not all equal.
QString untestedreason(const QString &name, int n)
{
    // The last case is reached by elimination: a sample of two or more values that was not tested
    // is taken to have equal values.
    const QString why = n == 0   ? QStringLiteral("it has no values")
                        : n == 1 ? QStringLiteral("it has a single value")
                                 : QStringLiteral("its values are all equal");
    // Both texts go into one arg call, which substitutes them in a single pass; with chained calls
    // a sample name containing "%2" would itself be replaced.
    return QStringLiteral("No tests for \"%1\": %2. The tests need at least two values that are not all equal.")
        .arg(name, why);
}

} // namespace

// A sample without a test (no values, one value, or all equal) shows its
// name and N alone, and a message says why.
void TnormalityForm::showresults(const std::vector<NormalityResult> &results)
{
    platform::ResultGrid &grid = *normGrid;
    QStringList untested;
    grid.beginupdate();
    for (size_t s = 0; s < results.size(); ++s) {
        const NormalityResult &r = results[s];
        // Results are matched to headings by position alone, so they must come in the order of
        // columnlist.
        const int c = static_cast<int>(s) + 1;
        for (int row = 1; row < ResultRows; ++row) {
            // Recompute writes into the same cells, so old text and background are cleared first;
            // an untested sample fills only the N row and would otherwise keep values from an
            // earlier run.
            grid.setcell(c, row, QString());
            grid.setbackground(c, row, colors::White);
        }
        if (!r.tested) {
            grid.setcell(c, 1, QString::number(r.n));
            untested << untestedreason(grid.cell(c, 0), r.n);
            continue;
        }
        const auto number = [&](int row, double v) { grid.setcell(c, row, numfmt::statistic(v, 4)); };
        const auto p = [&](int row, double v) { grid.setp(c, row, v, 4); };
        grid.setcell(c, 1, QString::number(r.n));
        number(2, r.w);
        p(3, r.pw);
        number(4, r.a2);
        p(5, r.pa);
        // Prefixes the text that p(5, ...) has just written, so it must follow that call: a cell
        // reading 0.0001 becomes "< 0.0001".
        if (r.pabound)
            grid.setcell(c, 5, QStringLiteral("< ") + grid.cell(c, 5));
        p(6, r.pamc);
        number(7, r.l);
        p(8, r.pl);
        p(9, r.plmc);
        number(10, r.jb);
        p(11, r.pjb);
        // A chi-square p below the doubles (JB above 1400) is no 0 either.
        if (r.pjb < 1e-300)
            grid.setcell(c, 11, QStringLiteral("< 1E-300"));
        p(12, r.pjbmc);
    }
    grid.endupdate();
    // All untested samples share one message, a line each, raised after the grid update has ended.
    if (!untested.isEmpty())
        platform::showInformation(untested.join(QLatin1Char('\n')));
}
