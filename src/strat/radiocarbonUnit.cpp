/*
 * Turns rows of 14C ages and sigmas into calibrated dates, a result table and a stacked plot of
 * densities. execute takes the selected array and hands over to recompute, which reads the option
 * widgets, calls radiocarbon::calibrate row by row and then runs filltable and plotdensities.
 * Those two take the options from the members marine, levelset and format, not from the buttons,
 * so they keep matching the last calculation when a button changes without a Recompute. Element r
 * - 1 of results belongs to row r of arr, so results has to be filled before either of them runs.
 */
#include "strat/radiocarbonUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "platform/colors.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "table/selection.h"

#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace radiocarbonform {

// Opaque red, with the alpha byte first; plotdensities draws the range bars in it, so that they
// stand out from the blue densities.
constexpr TAlphaColor red = 0xFFFF0000u;

QString graphtitle(bool marine)
{
    return marine ? QStringLiteral("MarineCal20 (Heaton et al. 2020)") : QStringLiteral("IntCal20 (Reimer et al. 2020)");
}

// The text is markup with its line breaks placed by hand, so it has to go through setmarkup rather
// than a plain text setter.
QString reference(bool marine)
{
    if (marine)
        return QStringLiteral("Heaton, T.J., K\u00f6hler, P., Butzin, M.,<br>Bard, E., Reimer, R.W. et al.<br>2020. Marine20 - the marine<br>"
                              "radiocarbon age calibration<br>curve (0-55,000 cal BP).<br><i>Radiocarbon</i> 62.<br>"
                              "doi:10.1017/RDC.2020.68");
    return QStringLiteral("Reimer, P., Austin, W.E.N.,<br>Bard, E., Bayliss, A. et al.<br>2020. The IntCal20 Northern<br>"
                          "Hemisphere radiocarbon age<br>calibration curve (0-55 cal<br>kBP). <i>Radiocarbon</i> 62.<br>"
                          "doi:10.1017/RDC.2020.41");
}

QString axistitle(radiocarbon::Output format)
{
    switch (format) {
    case radiocarbon::Output::BP2000:
        return QStringLiteral("cal BP 2000");
    case radiocarbon::Output::CE:
        return QStringLiteral("cal CE/BCE");
    // BP1950 takes the default branch, so a format added to the enum would silently get this title
    // until it has a case of its own.
    default:
        return QStringLiteral("cal BP 1950");
    }
}

// An offset edit: empty or "-" alone is 0; text that is no number (or, for
// a sigma, a number below 0) is reported and gives the missing value.
double offsetvalue(const QLineEdit *edit, const QString &refusal, bool sigma)
{
    const QString text = edit->text();
    if (text.isEmpty() || text == QStringLiteral("-"))
        return 0;
    double v;
    // The sign test applies to a sigma only: "-25" is a valid delta R, since an offset may go
    // either way, but is refused as a delta R sigma.
    if (numfmt::parse(text, v) && (!sigma || v >= 0))
        return v;
    platform::showError(refusal);
    // The caller recognises a refusal by ismissing, which keeps it apart from the 0 that an empty
    // edit gives.
    return missingcode;
}

} // namespace radiocarbonform

using namespace radiocarbonform;

TradiocarbonForm::TradiocarbonForm(QWidget *owner) : TtestForm(owner, QStringLiteral("radiocarbon.html"), 170)
{
    setObjectName(QStringLiteral("radiocarbonForm"));
    setWindowTitle(QStringLiteral("Radiocarbon calibration"));
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    column->addWidget(TMSFMXGrid1, 1);
    notesLabel = named(new QLabel, "notesLabel");
    notesLabel->setWordWrap(true);
    column->addWidget(notesLabel);
    addtab(page, QStringLiteral("Calibration"));
    graphPanel = new TgraphPanel(this, 559, 303, 110);
    addtab(graphPanel, QStringLiteral("Plot"));
    buildoptions();
    resize(729, 399);
}

void TradiocarbonForm::buildoptions()
{
    // Finds a button by its object name within its group. The names looked up below must match
    // those given to radioGroup exactly: findChild returns null on a mismatch, and the buttons are
    // used without a further check.
    const auto radio = [](QGroupBox *box, const char *name) { return box->findChild<QRadioButton *>(QLatin1String(name)); };
    QGroupBox *curve = addoption(radioGroup(QStringLiteral("Curve"), {{"intcal20Radio", QStringLiteral("IntCal20")},
                                                                     {"marinecal20Radio", QStringLiteral("MarineCal20")}}));
    intcal20Radio = radio(curve, "intcal20Radio");
    marinecal20Radio = radio(curve, "marinecal20Radio");
    addoption(new QLabel(QStringLiteral("Delta R:")));
    deltaREdit = addoption(named(new QLineEdit(QStringLiteral("0")), "deltaREdit"));
    addoption(new QLabel(QStringLiteral("Delta R sigma:")));
    sigma_deltaREdit = addoption(named(new QLineEdit(QStringLiteral("0")), "sigma_deltaREdit"));
    QGroupBox *output = addoption(radioGroup(QStringLiteral("Output format"), {{"bp1950Radio", QStringLiteral("BP 1950")},
                                                                               {"bp2kRadio", QStringLiteral("BP 2000")},
                                                                               {"bceRadio", QStringLiteral("+/- CE")}}));
    bp1950Radio = radio(output, "bp1950Radio");
    bp2kRadio = radio(output, "bp2kRadio");
    bceRadio = radio(output, "bceRadio");
    QGroupBox *ci = addoption(radioGroup(QStringLiteral("Confidence int"), {{"percentileRadio", QStringLiteral("Percentile")},
                                                                            {"levelsetRadio", QStringLiteral("Level set")}}));
    percentileRadio = radio(ci, "percentileRadio");
    levelsetRadio = radio(ci, "levelsetRadio");
    computeButton = addoption(named(new QPushButton(QStringLiteral("Recompute")), "computeButton"));
    refText = addoption(named(new platform::ResultText, "refText"));
    QFont small = refText->font();
    small.setPointSize(10);
    refText->setFont(small);
    refText->setMinimumHeight(130);
    connect(computeButton, &QPushButton::clicked, this, &TradiocarbonForm::recompute);
    // One connection serves both curves: the two buttons exclude each other, so choosing either
    // one toggles the IntCal20 button.
    connect(intcal20Radio, &QRadioButton::toggled, this, &TradiocarbonForm::intcal20RadioChange);
    // Nothing has been toggled yet at this point, so the enabled state of the offset edits is set
    // once by hand.
    intcal20RadioChange();
}

// The reservoir offset belongs to the marine curve alone. The edits keep their text while
// disabled, and recompute ignores that text for IntCal20 and passes 0 for both values.
void TradiocarbonForm::intcal20RadioChange()
{
    const bool offsets = marinecal20Radio->isChecked();
    deltaREdit->setEnabled(offsets);
    sigma_deltaREdit->setEnabled(offsets);
}

void TradiocarbonForm::execute()
{
    TmyarrayP taken;
    if (!getarray(taken, false))
        return;
    // The array stays in a local until its shape is accepted, so a wrong selection leaves the
    // array of an earlier run in place.
    if (taken->numcolumns != 2) {
        platform::showError(QStringLiteral("Two columns required (14C ages and 1-sigma)"));
        return;
    }
    arr = std::move(taken);
    intcal20RadioChange();
    recompute();
    show();
}

double TradiocarbonForm::get_deltaR() { return offsetvalue(deltaREdit, QStringLiteral("Invalid numerical value for delta R"), false); }

double TradiocarbonForm::get_sigma_deltaR()
{
    return offsetvalue(sigma_deltaREdit, QStringLiteral("Invalid numerical value for delta R sigma"), true);
}

void TradiocarbonForm::recompute()
{
    if (!arr)
        return;
    graphPanel->beginplot([this] { plotdensities(); });
    const bool wantmarine = marinecal20Radio->isChecked();
    double deltaR = 0, sigmaR = 0;
    if (wantmarine) {
        deltaR = get_deltaR();
        if (ismissing(deltaR))
            return;
        sigmaR = get_sigma_deltaR();
        if (ismissing(sigmaR))
            return;
    }
    // From here on the choices are fixed in members. They are set only after both offsets have
    // been accepted, together with the results they belong to.
    marine = wantmarine;
    levelset = levelsetRadio->isChecked();
    format = bp2kRadio->isChecked() ? radiocarbon::Output::BP2000
             : bceRadio->isChecked() ? radiocarbon::Output::CE
                                     : radiocarbon::Output::BP1950;
    const CalCurve &curve = marine ? marine20() : intcal20();
    // Every row starts as a default Calibration, which is not valid. A row with a missing age or
    // sigma is never calibrated and simply keeps that state.
    results.assign(static_cast<std::size_t>(arr->numrows), {});
    QStringList skipped, nosigma, spanning, cutyoung, cutold;
    const auto share = [](double p) { return numfmt::gen(100 * p, 3) + QStringLiteral(" %"); };
    for (int r = 1; r <= arr->numrows; ++r) {
        // The array counts rows and columns from 1, with the age in column 1 and its sigma in
        // column 2, while results and rownames count from 0.
        const double age = arr->arr[r][1], sigma = arr->arr[r][2];
        radiocarbon::Calibration &c = results[static_cast<std::size_t>(r - 1)];
        const QString name = arr->rownames.value(r - 1);
        if (!ismissing(age) && !ismissing(sigma))
            c = radiocarbon::calibrate(curve, {age, sigma, deltaR, sigmaR}, format);
        // Sorts the failures by reason. A row with neither flag set had a missing value or found
        // no density on the curve, so it falls through to skipped.
        if (!c.valid)
            (c.sigmarefused ? nosigma : c.spanrefused ? spanning : skipped) << name;
        else if (c.cutyoung())
            cutyoung << name + QLatin1Char(' ') + share(c.youngend);
        else if (c.cutold())
            cutold << name + QLatin1Char(' ') + share(c.oldend);
    }
    refText->setmarkup(reference(marine));
    filltable();
    plotdensities();
    QStringList notes;
    const auto cutnote = [&](const QStringList &names, bool old) {
        if (!names.isEmpty())
            notes << QStringLiteral("Runs off the curve's %1 end (%2 cal BP), so the range is cut there; the density at "
                                    "that end, as a share of its peak: ")
                             .arg(old ? QStringLiteral("old") : QStringLiteral("young"),
                                  numfmt::floattostr(old ? radiocarbon::oldestyear(curve) : radiocarbon::youngestyear(curve))) +
                         names.join(QStringLiteral(", "));
    };
    cutnote(cutold, true);
    cutnote(cutyoung, false);
    // The label is written on each completed calculation, even with no notes, so that an earlier
    // run's warnings do not stay under the new table.
    notesLabel->setText(notes.join(QLatin1Char('\n')));
    QStringList refusals;
    if (!skipped.isEmpty())
        refusals << QStringLiteral("Not calibrated (missing age or sigma, or off the curve): ") +
                        skipped.join(QStringLiteral(", "));
    if (!nosigma.isEmpty())
        refusals << QStringLiteral("Not calibrated (1-sigma not above 0): ") + nosigma.join(QStringLiteral(", "));
    if (!spanning.isEmpty())
        refusals << QStringLiteral("Not calibrated (1-sigma spans the whole curve: the density stands high at both "
                                   "its ends): ") +
                        spanning.join(QStringLiteral(", "));
    // The refusals are gathered into one message, raised after the table and plot are filled,
    // instead of one message per bad row.
    if (!refusals.isEmpty())
        platform::showError(refusals.join(QLatin1Char('\n')));
}

void TradiocarbonForm::filltable()
{
    const int n = arr->numrows;
    // Four leading columns (name, age, mode, median) are followed by three columns for each of up
    // to three intervals, 4 + 3 * 3 = 13, or by the two percentile bounds, 4 + 2 = 6. The header
    // lists below must keep these lengths.
    const int cols = levelset ? 13 : 6;
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(cols, n + 1);
    const QStringList header =
        levelset ? QStringList{QString(), QStringLiteral("14C age"), QStringLiteral("cal age, mode"),
                               QStringLiteral("cal age, median"), QStringLiteral("CI lo"), QStringLiteral("CI hi"),
                               QStringLiteral("CI %"), QStringLiteral("CI lo"), QStringLiteral("CI hi"),
                               QStringLiteral("CI %"), QStringLiteral("CI lo"), QStringLiteral("CI hi"),
                               QStringLiteral("CI %")}
                 : QStringList{QString(), QStringLiteral("14C age"), QStringLiteral("cal age, mode"),
                               QStringLiteral("cal age, median"), QStringLiteral("95% CI low"), QStringLiteral("95% CI hi")};
    for (int c = 0; c < cols; ++c)
        TMSFMXGrid1->setcell(c, 0, header[c]);
    for (int r = 1; r <= n; ++r) {
        const radiocarbon::Calibration &cal = results[static_cast<std::size_t>(r - 1)];
        // Blanks the whole row first, because the code below skips cells: a sample with a single
        // interval writes nothing in columns 7 to 12, which might otherwise show text from an
        // earlier calculation.
        for (int c = 0; c < cols; ++c)
            TMSFMXGrid1->setcell(c, r, QString());
        TMSFMXGrid1->setcell(0, r, arr->rownames.value(r - 1));
        const double age = arr->arr[r][1];
        TMSFMXGrid1->setcell(1, r, ismissing(age) ? QString() : numfmt::floattostr(age));
        if (!cal.valid) {
            // NA fills the mode, the median and the first interval or the percentile range. In the
            // level-set layout columns 7 to 12 stay blank, as they do for a valid sample without a
            // second or third interval.
            for (int c = 2; c <= (levelset ? 6 : 5); ++c)
                TMSFMXGrid1->setcell(c, r, QStringLiteral("NA"));
            continue;
        }
        TMSFMXGrid1->setcell(2, r, numfmt::floattostr(cal.shown(cal.mode)));
        TMSFMXGrid1->setcell(3, r, numfmt::floattostr(cal.shown(cal.median)));
        if (!levelset) {
            TMSFMXGrid1->setcell(4, r, numfmt::gen(cal.shown(cal.low), 5));
            TMSFMXGrid1->setcell(5, r, numfmt::gen(cal.shown(cal.high), 5));
            continue;
        }
        const int found = static_cast<int>(cal.intervals.size());
        for (int k = 0; k < 3; ++k) {
            const int best = cal.best[static_cast<std::size_t>(k)];
            // calibrate fills best in order of falling probability and leaves -1 where no interval
            // remains, so the columns of that place stay blank.
            if (best < 0)
                continue;
            // The intervals start at columns 4, 7 and 10, each taking low, high and percent; for k
            // = 1 that is columns 7, 8 and 9.
            const int col = 4 + 3 * k;
            const auto text = [&](double v) { return k == 0 ? numfmt::floattostr(v) : numfmt::gen(v, 5); };
            TMSFMXGrid1->setcell(col, r, text(cal.bestvalue(k, false)));
            TMSFMXGrid1->setcell(col + 1, r, text(cal.bestvalue(k, true)));
            const double prob = cal.intervals[static_cast<std::size_t>(best)].prob;
            // A single interval holds the whole 95 % set, so the nominal 95 is shown. Its summed
            // share only comes near that, because whole grid years enter or leave the set. With
            // several intervals each shows its own share.
            TMSFMXGrid1->setcell(col + 2, r, k == 0 && found == 1 ? QStringLiteral("95") : numfmt::gen(prob, 4));
        }
    }
    TMSFMXGrid1->endupdate();
}

// Sample r's density fills the band from 1 - r to 1.9 - r, its ranges and
// median 0.1 below the band's base; its name stands at 1 - r.
void TradiocarbonForm::plotdensities()
{
    if (!arr)
        return;
    if (graphPanel->beginplot([this] { plotdensities(); }))
        graphPanel->graph()->ylabels = true;
    grcontextP grc = graphPanel->graph();
    grc->title = graphtitle(marine);
    grc->xlabeltext = axistitle(format);
    grc->absolutex = format != radiocarbon::Output::CE;
    const int n = arr->numrows;
    grc->N = n;
    grc->ylabelstringlist = arr->rownames;
    grsetscale(grc);
    for (int r = 1; r <= n; ++r) {
        const radiocarbon::Calibration &c = results[static_cast<std::size_t>(r - 1)];
        // A sample without a result leaves its band empty but keeps its name on the axis, so the
        // other samples do not move up.
        if (!c.valid)
            continue;
        TarrayD y(c.p.size());
        // The grid counts from 1 and the densities are scaled to a peak of 1. For r = 2 the curve
        // therefore runs from -1 to a peak at -0.1, just under the base of sample 1's curve at 0.
        for (std::size_t k = 1; k < c.p.size(); ++k)
            y[k] = 0.9 * c.p[k] - r + 1;
        addpolyline(grc, c.x, y, 1, colors::Blue, TStrokeDash::Solid, false);
        const double base = -r + 0.9;
        // Draws every interval found, whereas the table has room for the three most probable only,
        // so the plot can show more bars than the table has entries.
        if (levelset)
            for (const radiocarbon::Interval &iv : c.intervals)
                addline(grc, iv.start, base, iv.end, base, 2, red, TStrokeDash::Solid, 2);
        else
            addline(grc, c.low, base, c.high, base, 2, red, TStrokeDash::Solid, 2);
        addsymbol(grc, c.median, base, 2, QStringLiteral("Plus"), colors::Black);
    }
    grautoscale(grc, true, true);
    // BP coordinates are -T or -T - 50 with T at least 0, so no data lie above 0. Autoscaling may
    // still round the axis end past it, and this cuts it back.
    if (format != radiocarbon::Output::CE && grc->xscaleend > 0)
        grc->xscaleend = 0;
    // Leaves 0.1 below the lowest range bar: with n = 3 that bar lies at -2.1 and the axis starts
    // at -2.2. The limits are changed after autoscaling, which would otherwise replace them, and
    // grsetscale then runs again on the new values.
    grc->yscalestart = -n + 0.8;
    grsetscale(grc);
    graphPanel->endplot();
}
