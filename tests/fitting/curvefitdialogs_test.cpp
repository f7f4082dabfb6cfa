// The curve fit dialogs on a table: the nonlinear fit's labels, title,
// refusals and bootstrap; the sum-of-sinusoids fit in the background with
// its refusal and the plot of the last fit; the spiral's text and checks.
#include "../linear/modeldialogtest.h"
#include "fitting/logspiralUnit.h"
#include "fitting/nonlinearUnit.h"
#include "fitting/sinusoidalUnit.h"
#include "platform/numberformat.h"
#include "platform/resultview.h"
#include "printedequation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace curvefitdialogs_test {

using namespace tabletest;

namespace {

using NonlinearDialog = ModelDialog<TnonlinearForm>;
using SinusoidalDialog = ModelDialog<TsinusoidalForm>;
using SpiralDialog = ModelDialog<TlogspiralForm>;

int polylinecount(const TnonlinearForm &f)
{
    int polylines = 0;
    for (const grobject &o : f.PaintBox1->grc->grobjects)
        polylines += o.otyp == otype::Polyline;
    return polylines;
}

} // namespace

// Figures: scipy's curve_fit(method="lm") on the same six pairs.
TEST_F(NonlinearDialog, FitsTheChosenModelAndClearsItOnARefusal)
{
    load(data, {{"1", "2.1"}, {"2", "3.4"}, {"3", "4.0"}, {"4", "4.6"}, {"5", "4.8"}, {"6", "5.1"}});
    TnonlinearForm &f = run(1, 1, 2, 6);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.TMSFMXTableView1->currentRow(), 0);
    EXPECT_EQ(f.TMSFMXTableView1->count(), 10);

    f.TMSFMXTableView1->setCurrentRow(curvemodel::Michaelis);
    EXPECT_EQ(f.aLabel->text(), "7.0123");
    EXPECT_EQ(f.bLabel->text(), "2.2197");
    EXPECT_EQ(f.R2Label->text(), "0.996");
    EXPECT_EQ(f.aicLabel->text(), "8.0245");
    EXPECT_TRUE(f.Label3->isHidden());
    EXPECT_TRUE(f.cLabel->isHidden());

    // New data with a negative x: the linear fit first; the power model
    // refuses them, and no fit stays on screen under its name.
    put(data, 1, 1, "-1");
    run(1, 1, 2, 6);
    EXPECT_EQ(f.TMSFMXTableView1->currentRow(), 0);
    EXPECT_FALSE(f.aLabel->text().isEmpty());
    EXPECT_FALSE(f.PaintBox1->grc->title.isEmpty());
    EXPECT_EQ(polylinecount(f), 1);
    f.TMSFMXTableView1->setCurrentRow(curvemodel::Power);
    EXPECT_EQ(messages().last(), "Negative values not accepted for this equation");
    EXPECT_TRUE(f.aLabel->text().isEmpty());
    EXPECT_TRUE(f.R2Label->text().isEmpty());
    EXPECT_FALSE(f.currentfit().ok);
    EXPECT_EQ(f.currentfit().model, curvemodel::Power);
    EXPECT_TRUE(f.PaintBox1->grc->title.isEmpty());
    EXPECT_EQ(polylinecount(f), 0);
}

// Every model's caption and description stands whole beside its picture
// ("with slope, interce" was cut), and no label of the options is cut once
// the values fill them.
TEST_F(NonlinearDialog, ModelTextsAndValuesShownWhole)
{
    load(data, {{"1", "2.1"}, {"2", "3.4"}, {"3", "4.0"}, {"4", "4.6"}, {"5", "4.8"}, {"6", "5.1"}});
    TnonlinearForm &f = run(1, 1, 2, 6);
    f.TMSFMXTableView1->setCurrentRow(curvemodel::Hill);
    QCoreApplication::processEvents();
    const QListWidget &list = *f.TMSFMXTableView1;
    const int textroom = list.viewport()->width() - list.iconSize().width();
    for (int row = 0; row < list.count(); ++row)
        for (const QString &line : list.item(row)->text().split('\n'))
            EXPECT_LE(list.fontMetrics().horizontalAdvance(line), textroom) << line.toStdString();
    for (const QLabel *l : f.findChildren<QLabel *>())
        if (l->isVisible() && !l->text().isEmpty()) {
            EXPECT_GE(l->width(), l->minimumSizeHint().width()) << l->text().toStdString();
        }
}

// Over the years 1990-2014 the terms of a line or a quadratic are thousands
// of times the spread of y and cancel: the parameters as shown must give
// the fitted curve back to a thousandth of that spread (5 digits gave the
// quadratic 7 units off). y = 0.04 (x - 2002)^2 + 0.1 (x - 2002) + 3 + 0.3
// sin 1.7x to 2 decimals. Reference: the least-squares line and quadratic in
// exact fractions (python), at 1990 and 2014.
TEST_F(NonlinearDialog, LineAndQuadraticOverYearsReproduceTheFit)
{
    const char *const ys[] = {"7.70", "6.46", "5.93", "5.64", "4.75", "3.96", "3.92", "3.78", "3.09",
                              "2.82", "3.17", "3.12", "2.74", "3.03", "3.65", "3.70", "3.74", "4.54",
                              "5.33", "5.55", "6.10", "7.32", "8.21", "8.70", "9.81"};
    for (int r = 1; r <= 25; ++r) {
        put(data, 1, r, QByteArray::number(1989 + r).constData());
        put(data, 2, r, ys[r - 1]);
    }
    saveAsLoaded(data);
    TnonlinearForm &f = run(1, 1, 2, 25);
    const double spread = 2.021644297760283; // sd(y)
    struct Case {
        int model;
        double at1990, at2014;
    };
    for (const Case &c : {Case{curvemodel::Linear, 3.8872, 6.2536},
                          Case{curvemodel::Quadratic, 7.529627350427351, 9.896027350427351}}) {
        f.TMSFMXTableView1->setCurrentRow(c.model);
        ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
        std::vector<long double> shown; // the highest power first
        for (const QLabel *l : {f.aLabel, f.bLabel, f.cLabel})
            if (l->isVisibleTo(&f))
                shown.push_back(l->text().toDouble());
        const auto value = [&](long double x) {
            long double v = 0;
            for (long double p : shown)
                v = v * x + p;
            return double(v);
        };
        EXPECT_NEAR(value(1990), c.at1990, spread / 1000) << c.model;
        EXPECT_NEAR(value(2014), c.at2014, spread / 1000) << c.model;
        EXPECT_TRUE(f.PaintBox1->grc->title.contains(f.bLabel->text().remove('-'))) << c.model;
        QCoreApplication::processEvents();
        for (const QLabel *l : {f.aLabel, f.bLabel, f.cLabel}) {
            EXPECT_GE(l->width(), l->minimumSizeHint().width()) << l->text().toStdString();
        }
    }
}

// A Gaussian centred on a time in Unix seconds: its centre to a thousandth
// of the spread of x (4589 s), not 1.7027E09. x = 1702700000 + 600 i, i =
// 0..25, y = 5 exp(-(x - 1702707651.8)^2 / (2 3000^2)) + 0.03 sin i to 3
// decimals. Reference: scipy 1.10 curve_fit(method="lm") on x - 1702700000:
// b = 1702707651.077.
TEST_F(NonlinearDialog, GaussianCentreInUnixSeconds)
{
    const char *const ys[] = {"0.193", "0.341", "0.522", "0.750", "1.057", "1.474", "2.000", "2.599", "3.212",
                              "3.785", "4.280", "4.672", "4.928", "5.007", "4.877", "4.539", "4.041", "3.457",
                              "2.860", "2.295", "1.776", "1.308", "0.904", "0.587", "0.371", "0.245"};
    for (int r = 1; r <= 26; ++r) {
        put(data, 1, r, QByteArray::number(1702700000 + 600 * (r - 1)).constData());
        put(data, 2, r, ys[r - 1]);
    }
    saveAsLoaded(data);
    TnonlinearForm &f = run(1, 1, 2, 26);
    f.TMSFMXTableView1->setCurrentRow(curvemodel::Gaussian);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.bLabel->text(), "1702707651");
    EXPECT_TRUE(f.PaintBox1->grc->title.contains("(x - 1702707651)")) << f.PaintBox1->grc->title.toStdString();
}

// Every model of the window on a rise to a plateau far from x = 0, as Julian
// days and at 4.4e11 + x: its title, read as a reader would, gives the drawn
// curve back at each of its points to a thousandth of the spread of y, or
// the model is refused with a message (a fit at the evaluation limit is
// shown with its warning). The curve itself is the fit: for the
// von Bertalanffy curve R^2 is 0.9996 as at x = 1..25 (scipy 1.10
// curve_fit, method "lm": 0.99964139).
TEST_F(NonlinearDialog, EveryTitleGivesItsCurveBackFarFromZero)
{
    const char *const ys[] = {"4.62",  "6.43",  "8.28",  "10.04", "11.47", "12.6",  "13.68", "14.87", "15.99",
                              "16.82", "17.43", "18.08", "18.88", "19.6",  "20.05", "20.35", "20.76", "21.32",
                              "21.78", "22.0",  "22.12", "22.4",  "22.81", "23.11", "23.16"};
    const double spread = 5.525382339711887; // sd(y)
    for (const double offset : {2460000.5, 4.4e11}) {
        for (int r = 1; r <= 25; ++r) {
            put(data, 1, r, QByteArray::number(offset + r, 'f', 1).constData());
            put(data, 2, r, ys[r - 1]);
        }
        saveAsLoaded(data);
        TnonlinearForm &f = run(1, 1, 2, 25);
        for (int model = 0; model < curvemodel::NonlinearCount; ++model) {
            const qsizetype said = messages().size();
            f.TMSFMXTableView1->setCurrentRow(model);
            const QString title = f.PaintBox1->grc->title;
            SCOPED_TRACE(testing::Message() << "model " << model << " at x + " << offset << ": " << title.toStdString());
            if (title.isEmpty()) {
                EXPECT_GT(messages().size(), said);
                continue;
            }
            if (model == curvemodel::Bertalanffy)
                EXPECT_EQ(f.R2Label->text(), "0.9996");
            const grobject *curve = nullptr;
            for (const grobject &o : f.PaintBox1->grc->grobjects)
                if (o.otyp == otype::Polyline && !curve)
                    curve = &o;
            ASSERT_NE(curve, nullptr);
            const std::vector<double> &cx = *curve->pointlistx, &cy = *curve->pointlisty;
            ASSERT_EQ(cx.size(), cy.size());
            for (size_t k = 0; k < cx.size(); k += 19)
                EXPECT_NEAR(double(printedequation::evaluate(title, cx[k])), cy[k], spread / 1000) << cx[k];
        }
    }
}

TEST_F(NonlinearDialog, BootstrapShowsIntervalsOfTheShownParameters)
{
    load(data, {{"1", "2.1"}, {"2", "3.4"}, {"3", "4.0"}, {"4", "4.6"}, {"5", "4.8"}, {"6", "5.1"}, {"7", "5.5"},
                {"8", "5.4"}});
    TnonlinearForm &f = run(1, 1, 2, 8);
    f.zeroCheck->setChecked(true);
    f.confCheck->setChecked(true);
    ASSERT_TRUE(waitWhileBusy(f));
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    // The line through the origin shows a alone, with its interval.
    EXPECT_TRUE(f.aconfLabel->isVisibleTo(&f));
    EXPECT_TRUE(f.aconfLabel->text().startsWith("("));
    EXPECT_FALSE(f.bconfLabel->isVisibleTo(&f));
    EXPECT_FALSE(f.bLabel->isVisibleTo(&f));
}

TEST_F(SinusoidalDialog, FitsInTheBackgroundAndPlotsTheLastFit)
{
    std::vector<std::vector<const char *>> rows;
    static const char *const ys[] = {"4.1", "5.2", "4.4", "2.6", "1.2", "1.9", "3.8", "5.3",
                                     "4.6", "2.9", "1.0", "1.7", "3.9", "5.1", "4.8", "3.0"};
    static const char *const xs[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"};
    for (int i = 0; i < 16; ++i)
        rows.push_back({xs[i], ys[i]});
    loadSelected(data, rows);
    TsinusoidalForm &f = run(1, 1, 2, 16);
    ASSERT_TRUE(waitWhileBusy(f));
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.periodEdits[1]->text(), "15");
    EXPECT_EQ(f.periodEdits[2]->text(), "7.5");
    EXPECT_TRUE(f.periodEdits[2]->isHidden());

    // Eight sinusoids need 17 pairs: refused, nothing changes.
    const QString chi2 = f.chi2Label->text();
    f.nCombo->setCurrentIndex(7);
    EXPECT_FALSE(f.periodEdits[8]->isHidden());
    f.Button1->click();
    EXPECT_EQ(messages().last(), "Need at least 17 data points");
    EXPECT_EQ(f.chi2Label->text(), chi2);

    // A new phase mode without Compute: the plot keeps the last fit's.
    f.phaseCombo->setCurrentIndex(1);
    f.plotCombo->setCurrentIndex(2);
    EXPECT_EQ(f.lastfit().mode, PhaseMode::Free);
    EXPECT_EQ(f.lastfit().count, 1);

    // Fit periods finds a period; it is written back to its edit.
    f.nCombo->setCurrentIndex(0);
    f.periodCheck->setChecked(true);
    f.Button1->click();
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_EQ(f.lastfit().mode, PhaseMode::Cosines);
    EXPECT_EQ(f.periodEdits[1]->text(), numfmt::gen(f.lastfit().periods[1], 4, 2));
    EXPECT_NE(f.periodEdits[1]->text(), "15");
}

TEST_F(SpiralDialog, FitsAndRefusesBadSelections)
{
    std::vector<std::vector<std::string>> cells;
    for (int i = 0; i <= 30; ++i) {
        const double t = 3 * 3.14159265358979323846 * i / 30, r = 2 * std::exp(0.2 * t);
        cells.push_back({numfmt::floattostr(1 + r * std::cos(t)).toStdString(),
                         numfmt::floattostr(1 + r * std::sin(t)).toStdString()});
    }
    std::vector<std::vector<const char *>> rows;
    for (const auto &c : cells)
        rows.push_back({c[0].c_str(), c[1].c_str()});
    loadSelected(data, rows);
    TlogspiralForm &f = run(1, 1, 2, 31);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.wLabel->text(), "3.5136");
    EXPECT_TRUE(f.stat_HTMLText->markup().contains("<b>Angle (degrees):</b><ind x=\"130\">540<br>"));

    f.archimedesRadioButton->setChecked(true);
    EXPECT_TRUE(f.stat_HTMLText->markup().startsWith("<b>Inner radius <i>a</i>:</b>"));

    run(1, 1, 2, 2);
    EXPECT_EQ(messages().last(), "Need at least 3 rows");
    for (int r = 1; r <= 5; ++r)
        put(data, 3, r, "1");
    run(1, 1, 3, 5);
    EXPECT_EQ(messages().last(), "Two columns must be selected");
    EXPECT_EQ(f.currentfit().spirtype, SpiralType::Archimedes);
}

} // namespace curvefitdialogs_test
