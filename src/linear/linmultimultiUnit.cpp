/*
 * Asks how many of the selected columns are dependents, runs the multivariate regression on them
 * and lays the results out in a top panel and one grid. Control runs from the selection through
 * the checks on the answer and the row count to the calculation, and only a successful fit reaches
 * the display. The grid is one table of three stacked sections whose row positions are all worked
 * out from the numbers of dependents and independents, so its size and the row formulas must
 * change together.
 */
#include "linear/linmultimultiUnit.h"

#include "platform/modal.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Shown in place of a statistic that could not be formed.
const QString error = QStringLiteral("error");

QLabel *caption(const QString &text)
{
    auto *label = new QLabel(text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The label stays empty until results arrive; the minimum width keeps its place in the panel
// meanwhile.
QLabel *value(const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(70);
    return label;
}

// A heading row: the text across all seven columns, centred and bold.
void heading(platform::ResultGrid &g, int row, const QString &text)
{
    g.setcell(0, row, text);
    g.setspan(0, row, 7);
    g.setalignment(0, row, Qt::AlignHCenter);
    g.setbold(0, row, true);
}

// Writes the texts rightwards from column first, leaving the columns before it free for row names.
void captions(platform::ResultGrid &g, int row, int first, std::initializer_list<const char *> texts)
{
    int c = first;
    for (const char *t : texts)
        g.setcell(c++, row, QLatin1String(t));
}

} // namespace

// The labels are made without a parent; adding them to the panel's layout hands them to the panel,
// which then owns them.
TlinmultimultiForm::TlinmultimultiForm(QWidget *owner) : TtestForm(owner, QStringLiteral("linearmod-multimulti.html"))
{
    setObjectName(QStringLiteral("linmultimultiForm"));
    setWindowTitle(QStringLiteral("Multivariate multiple linear regression"));
    auto *view = new QWidget;
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    TopPanel = new QWidget;
    TopPanel->setObjectName(QStringLiteral("TopPanel"));
    TopPanel->setFixedHeight(81);
    auto *top = new QGridLayout(TopPanel);
    top->addWidget(caption(QStringLiteral("Overall MANOVA")), 0, 0, 1, 8);
    lambdaLabel = value("lambdaLabel");
    FLabel = value("FLabel");
    df1Label = value("df1Label");
    df2Label = value("df2Label");
    pregLabel = value("pregLabel");
    int c = 0;
    // Each caption is followed by its value label, so the four pairs fill the eight columns that
    // the title above spans.
    for (auto [text, label] : {std::pair{"Wilks' lambda:", lambdaLabel}, {"F:", FLabel}, {"df1:", df1Label},
                               {"df2:", df2Label}}) {
        top->addWidget(caption(QLatin1String(text)), 1, c++);
        top->addWidget(label, 1, c++);
    }
    top->addWidget(caption(QStringLiteral("p(regression)")), 2, 0);
    top->addWidget(pregLabel, 2, 1);
    column->addWidget(TopPanel);
    TMSFMXGrid1 = new platform::ResultGrid;
    TMSFMXGrid1->setObjectName(QStringLiteral("TMSFMXGrid1"));
    TMSFMXGrid1->horizontalHeader()->setDefaultSectionSize(79);
    column->addWidget(TMSFMXGrid1);
    setview(view);
    resize(574, 480);
}

// The number of dependents is asked for after the selection is taken. A
// refusal leaves the window as it was.
void TlinmultimultiForm::execute()
{
    TmyarrayP arr;
    if (!getfilledarray(arr))
        return;
    // Cancelling the question and leaving it blank both end quietly, without an error message.
    QString answer;
    if (!platform::ui().inputQuery(QStringLiteral("Linear regression"), QStringLiteral("Number of dependent vars:"),
                                   answer) ||
        answer.trimmed().isEmpty())
        return;
    const int columns = arr->numcolumns;
    bool whole = false;
    // Text that is not a whole number, such as 2.5, clears the flag. The upper limit leaves at
    // least one column as an independent: five columns allow 1 to 4 dependents.
    const int d = answer.trimmed().toInt(&whole);
    if (!whole || d < 1 || d > columns - 1) {
        platform::showError(QStringLiteral("Number of dependent variables must be between 1 and %1").arg(columns - 1));
        return;
    }
    const int n = arr->numrows, q = columns - d;
    // n = q + 1 would leave no residual degree of freedom.
    if (n < q + 2) {
        platform::showError(QStringLiteral("Need more rows than independent variables"));
        return;
    }
    const MultiMultiRegression r = multimultiregression(arr->arr, n, d, q);
    if (!r.error.isEmpty()) {
        platform::showError(r.error);
        return;
    }
    // Too few rows for the MANOVA is not fatal: after the message the window still opens, with the
    // tests of the single dependents and the coefficients, while the lambda fields read "error".
    if (!r.manovaMessage.isEmpty())
        platform::showError(r.manovaMessage);
    showresults(r, arr->colnames);
    show();
}

// Fills the panel and the grid from r alone. The names count from 0 with the dependents first, so
// the first independent's name is at index d.
void TlinmultimultiForm::showresults(const MultiMultiRegression &r, const QStringList &names)
{
    const int d = r.d, q = r.q;
    const WilksTest &overall = r.overall.test;
    lambdaLabel->setText(r.overall.lambdaValid ? numfmt::result(overall.lambda, 4) : error);
    // Lambda may exist while F does not, so F and p need both conditions and lambda only the
    // first.
    FLabel->setText(r.overall.lambdaValid && !std::isnan(overall.F) ? numfmt::result(overall.F, 4) : error);
    pregLabel->setText(r.overall.lambdaValid && !std::isnan(overall.F) ? numfmt::result(overall.p, 4) : error);
    df1Label->setText(QString::number(int(overall.df1)));
    df2Label->setText(numfmt::result(overall.df2, 4));

    platform::ResultGrid &g = *TMSFMXGrid1;
    g.beginupdate();
    g.setsize(0, 0);
    // The terms are the coefficient rows, the q and d test rows, and a heading and a caption row
    // for each of the three sections. With d = 2 and q = 3 that is 8 + 3 + 2 + 6 = 19 rows,
    // numbered 0 to 18.
    g.setsize(7, (q + 1) * d + q + d + 6);
    heading(g, 0, QStringLiteral("Tests on independent variables"));
    captions(g, 1, 1, {"Wilks lambda", "F", "df1", "df2", "p"});
    for (int j = 1; j <= q; ++j) {
        const IndependentTest &t = r.independents[j - 1];
        const int row = 1 + j;
        g.setcell(0, row, names.value(d + j - 1));
        // Without a reduced model there is nothing to compare, so the row shows "error" under
        // lambda and its other result cells stay blank.
        if (t.reducedSingular) {
            g.setcell(1, row, error);
            continue;
        }
        // One independent is tested on all d dependents at once, which makes d the first degrees
        // of freedom.
        g.setcell(3, row, QString::number(d));
        g.setcell(4, row, numfmt::result(t.partial.test.df2, 4));
        const bool hasF = t.partial.lambdaValid && !std::isnan(t.partial.test.F);
        g.setcell(1, row, t.partial.lambdaValid ? numfmt::result(t.partial.test.lambda, 4) : error);
        g.setcell(2, row, hasF ? numfmt::result(t.partial.test.F, 4) : error);
        g.setcell(5, row, hasF ? numfmt::result(t.partial.test.p, 4) : error);
    }
    heading(g, q + 2, QStringLiteral("Tests on dependent variables"));
    captions(g, q + 3, 1, {"R^2", "F", "df1", "df2", "p"});
    for (int l = 1; l <= d; ++l) {
        const DependentTest &t = r.dependents[l - 1];
        const int row = q + 3 + l;
        g.setcell(0, row, names.value(l - 1));
        g.setcell(1, row, numfmt::result(t.R2, 4));
        // A missing F also means a missing p, so one check serves both cells; R^2 is written
        // regardless.
        g.setcell(2, row, std::isnan(t.F) ? error : numfmt::result(t.F, 4));
        g.setcell(3, row, QString::number(q));
        g.setcell(4, row, QString::number(int(r.nu)));
        g.setcell(5, row, std::isnan(t.F) ? error : numfmt::result(t.p, 4));
    }
    heading(g, q + d + 4, QStringLiteral("Regression coefficients and statistics"));
    // The captions start at column 2 because columns 0 and 1 hold the dependent's name and the
    // term's name.
    captions(g, q + d + 5, 2, {"Coeff.", "Std.err.", "t", "p", "R^2"});
    for (int j = 1; j <= d; ++j)
        for (int k = 1; k <= q + 1; ++k) {
            const CoefficientStats &c = r.coefficients[j - 1][k - 1];
            // Each dependent takes a block of q + 1 rows below the captions. With d = 2 and q = 3,
            // the second dependent's constant falls on row 3 + 2 + 5 + 4 + 1 = 15 and its last
            // coefficient on row 18, the last of the grid.
            const int row = q + d + 5 + (q + 1) * (j - 1) + k;
            // The dependent's name stands only on the first row of its block.
            if (k == 1)
                g.setcell(0, row, names.value(j - 1));
            g.setcell(1, row, k == 1 ? QStringLiteral("Constant") : names.value(d + k - 2));
            // The constant is formatted by a spread estimated from its dependent's standard
            // deviation and its own standard error, while slopes get the plain format.
            g.setcell(2, row, k == 1 ? numfmt::spreadresult(c.coef, numfmt::estimatespread(r.dependents[j - 1].yspread, c.se)) : numfmt::result(c.coef, 5));
            g.setcell(3, row, numfmt::result(c.se, 5));
            g.setcell(4, row, numfmt::result(c.t, 5));
            g.setcell(5, row, numfmt::result(c.p, 5));
            if (k > 1)
                g.setcell(6, row, numfmt::result(c.r2, 5));
        }
    g.endupdate();
}
