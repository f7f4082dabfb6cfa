/*
 * Runs the REDFIT dialog in two stages. Taking a selection only stores a prepared series, and
 * pressing Compute then reads the options and hands both to a background task. A complete result
 * is kept in the form, and the plot, the grid and the labels are filled from that stored copy. The
 * significance check boxes therefore redraw without computing again, and do nothing until the
 * first complete result exists.
 */
#include "timeseries/redfitUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "numlib/random.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "plots/busybar.h"
#include "table/selection.h"
#include "timeseries/captionrow.h"
#include "timeseries/seriesintake.h"
#include "timeseries/spectrumparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace redfitform {

QString redfitlabel(double v) { return numfmt::gen(v, 4, 2); }

// Black draws the spectrum, red the theoretical AR(1) curve and the Monte Carlo percentiles, green
// the chi-squared levels.
constexpr TAlphaColor Black = 0xFF000000u, Red = 0xFFFF0000u, Green = 0xFF008000u;

QSpinBox *spinbox(const char *name, int lo, int hi, int value)
{
    auto *spin = named(new QSpinBox, name);
    // The range goes first because setValue clips to the range in force, which is 0 to 99 in a new
    // QSpinBox.
    spin->setRange(lo, hi);
    spin->setValue(value);
    return spin;
}

// The product of a level factor and the theoretical spectrum.
TarrayD scaled(const TarrayD &v, double factor)
{
    // Copies the unused element 0 too, so the product keeps the 1-based indexing of the
    // frequencies it is drawn against. With a factor of 1.5, a spectrum value of 2 becomes 3.
    TarrayD out(v);
    for (size_t i = 1; i < out.size(); ++i)
        out[i] *= factor;
    return out;
}

} // namespace redfitform

using namespace redfitform;

TredfitForm::TredfitForm(QWidget *owner) : TtestForm(owner, QStringLiteral("redfit.html"))
{
    setObjectName(QStringLiteral("redfitForm"));
    setWindowTitle(QStringLiteral("REDFIT spectral analysis"));

    TabItemPlot = named(new TgraphPanel(this, 419, 380, 170), "TabItemPlot");
    // Needs TabItemPlot, to which it adds the option controls.
    buildoptions();
    TabItemPlot->graphsetButton->setEnabled(false); // until a spectrum is drawn
    addtab(TabItemPlot, QStringLiteral("Plot"));

    addtab(spectrumnumberspage(TMSFMXGrid1), QStringLiteral("Numbers"));

    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    // These pointers are null until buildoptions has run. The significance boxes are left out
    // because they only redraw the stored result.
    task.lock({computeButton, monteCheck, ofacSpinBox, winCombo, segSpinBox});
    resize(680, 560);
}

void TredfitForm::buildoptions()
{
    auto *settings = new QWidget;
    auto *grid = new QGridLayout(settings);
    grid->setContentsMargins(0, 0, 0, 0);
    winCombo = captionrow(grid, QStringLiteral("Window:"), named(new QComboBox, "winCombo"));
    // The items must stand in the order of redfit::Window, since compute passes the current index
    // on as iwin: index 2 has to be Hanning.
    winCombo->addItems({QStringLiteral("Rectangle"), QStringLiteral("Welch"), QStringLiteral("Hanning"),
                        QStringLiteral("Triangle"), QStringLiteral("Blackman-Harris")});
    ofacSpinBox = captionrow(grid, QStringLiteral("Oversample:"), spinbox("ofacSpinBox", 1, 64, 2));
    segSpinBox = captionrow(grid, QStringLiteral("Segments:"), spinbox("segSpinBox", 1, 10, 2));
    TabItemPlot->addoption(settings);
    monteCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("Monte Carlo")), "monteCheck"));
    computeButton = TabItemPlot->addoption(named(new QToolButton, "computeButton"));
    computeButton->setText(QStringLiteral("Compute"));
    connect(computeButton, &QToolButton::clicked, this, &TredfitForm::compute);

    // A collapsed group whose box shows or hides its check boxes.
    Expander1 = TabItemPlot->addoption(named(new QGroupBox(QStringLiteral("Significance lines")), "Expander1"));
    Expander1->setCheckable(true);
    Expander1->setChecked(false);
    auto *lines = new QWidget;
    // The group is unchecked before the connection below exists, so its toggled signal cannot hide
    // the boxes; they are hidden here by hand.
    lines->setVisible(false);
    auto *linesLayout = new QVBoxLayout(lines);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    (new QVBoxLayout(Expander1))->addWidget(lines);
    connect(Expander1, &QGroupBox::toggled, lines, &QWidget::setVisible);
    // Holds the addresses of the member pointers, so that the loop can store each new box in its
    // member. The captions below are matched by position: entry k of both arrays describes the
    // same box, and an insertion in one needs the same in the other and in the loop's count.
    const std::pair<const char *, QCheckBox **> checks[] = {
        {"AR1Check", &AR1Check},       {"chi80Check", &chi80Check},     {"chi90Check", &chi90Check},
        {"chi95Check", &chi95Check},   {"chi99Check", &chi99Check},     {"chicritCheck", &chicritCheck},
        {"mc80Check", &mc80Check},     {"mc90Check", &mc90Check},       {"mc95Check", &mc95Check},
        {"mc99Check", &mc99Check}};
    const char *captions[] = {"Theoretical AR(1)", "80% level chi2",   "90% level chi2",  "95% level chi2",
                              "99% level chi2",    "Critical level chi2", "80% Monte Carlo", "90% Monte Carlo",
                              "95% Monte Carlo",   "99% Monte Carlo"};
    for (int k = 0; k < 10; ++k) {
        auto *check = named(new QCheckBox(QString::fromLatin1(captions[k])), checks[k].first);
        *checks[k].second = check;
        linesLayout->addWidget(check);
        // Each toggle redraws the whole plot. Folding the group leaves the boxes' states alone, so
        // lines already chosen stay in the plot.
        connect(check, &QCheckBox::toggled, this, [this] { columnsplot(); });
    }

    auto *values = new QWidget;
    auto *rows = new QGridLayout(values);
    rows->setContentsMargins(0, 0, 0, 0);
    tauLabel = captionrow(rows, QStringLiteral("tau:"), named(new QLabel(QStringLiteral("-")), "tauLabel"));
    bwLabel = captionrow(rows, QStringLiteral("Bandwidth:"), named(new QLabel(QStringLiteral("-")), "bwLabel"));
    alLabel = captionrow(rows, QStringLiteral("False-alarm:"), named(new QLabel(QStringLiteral("-")), "alLabel"));
    auto *heading = new QLabel(QStringLiteral("Red-noise test:"));
    rows->addWidget(heading, rows->rowCount(), 0, 1, 2);
    QLabel *runsCaption = nullptr, *intervalCaption = nullptr;
    runsLabel = captionrow(rows, QStringLiteral("Runs:"), named(new QLabel(QStringLiteral("-")), "runsLabel"), &runsCaption);
    runsintLabel = captionrow(rows, QStringLiteral("5% interval:"), named(new QLabel(QStringLiteral("-")), "runsintLabel"),
                          &intervalCaption);
    // Kept so that showrunstest can grey the captions when the test does not apply.
    runsCaptions = {heading, runsCaption, intervalCaption};
    TabItemPlot->addoption(values);
}

void TredfitForm::execute()
{
    if (task.busy())
        return;
    // The intake works on locals, so a refused selection leaves the series of the form as it was.
    TcolumnsP columns;
    if (!getcolumns(columns))
        return;
    TimeSeries taken;
    redfit::Series prepared;
    QString message;
    // prepare runs only when takeseries has succeeded, so message holds the refusal of the step
    // that failed. Two columns mean that the times came from the data and not from row positions.
    if (!takeseries(*columns, taken, message) ||
        !redfit::prepare(taken, columns->columnlist.size() == 2, prepared, message)) {
        platform::showError(message);
        return;
    }
    series = std::move(prepared);
    show();
}

void TredfitForm::compute()
{
    // series.np stays 0 until execute has stored a series.
    if (task.busy() || series.np < 2)
        return;
    redfit::Settings settings;
    settings.iwin = winCombo->currentIndex();
    settings.ofac = ofacSpinBox->value();
    settings.n50 = segSpinBox->value();
    settings.montecarlo = monteCheck->isChecked();
    // Settings that cannot be computed are refused here, before a task is started.
    const QString refused = redfit::refusal(series, settings);
    if (!refused.isEmpty()) {
        platform::showError(refused);
        return;
    }
    // The task works on its own copies of the series and the settings, so it reads nothing from
    // the form. Only the second function, which receives the result, touches the form's members.
    task.start(
        [s = series, settings] {
            return redfit::compute(s, settings, runtimegenerator(),
                                   [](int percent) { platform::BackgroundTask::progress(percent); });
        },
        [this](redfit::Result computed) { showresult(std::move(computed)); });
}

void TredfitForm::showresult(redfit::Result computed)
{
    // Tau is estimated before the levels and may exist in an incomplete result, so it is shown on
    // its own test.
    if (!std::isnan(computed.tau))
        tauLabel->setText(redfitlabel(computed.tau));
    // Returning here keeps the last complete result for the plot and the grid.
    if (!computed.complete)
        return;
    // Stored before the check boxes change below: unchecking a ticked box calls columnsplot at
    // once, which must already see the new result.
    result = std::move(computed);
    hasresult = true;
    bwLabel->setText(redfitlabel(result.bandwidth));
    alLabel->setText(redfitlabel(result.falsealarm));
    showrunstest();
    for (QCheckBox *check : {mc80Check, mc90Check, mc95Check, mc99Check}) {
        // Without Monte Carlo the percentile arrays are not filled, so their boxes are cleared and
        // disabled.
        if (!result.settings.montecarlo)
            check->setChecked(false);
        check->setEnabled(result.settings.montecarlo);
    }
    columnsplot();
    fillgrid();
}

// The runs test holds for the raw periodogram of single frequencies only.
void TredfitForm::showrunstest()
{
    const redfit::Settings &s = result.settings;
    // Monte Carlo is required because the runs are counted on the bias-corrected spectrum, which
    // comes from the simulations. The spin boxes start at 2 and 2, so the test appears only after
    // both are set to 1.
    const bool valid = s.iwin == redfit::Rectangle && s.ofac == 1 && s.n50 == 1 && s.montecarlo;
    for (QLabel *caption : runsCaptions)
        caption->setEnabled(valid);
    // The numbers are hidden, not just greyed, because their text is not renewed when the test
    // does not apply.
    runsLabel->setVisible(valid);
    runsintLabel->setVisible(valid);
    if (valid) {
        runsLabel->setText(QString::number(result.runs));
        runsintLabel->setText(QStringLiteral("%1-%2").arg(result.runslow).arg(result.runshigh));
    }
}

void TredfitForm::columnsplot()
{
    if (!hasresult)
        return;
    grcontextP grc = beginspectrumplot(TabItemPlot, [this] { columnsplot(); });
    const redfit::Result &r = result;
    const auto line = [&](const TarrayD &y, TAlphaColor colour) {
        addpolyline(grc, r.freq, y, 2, colour, TStrokeDash::Solid, false);
    };
    line(r.power(), Black);
    if (AR1Check->isChecked())
        line(r.gredth, Red);
    // The chi-squared levels are stored as single factors; each curve is the theoretical spectrum
    // times its factor, so all run parallel to it in ratio.
    const std::pair<QCheckBox *, double> levels[] = {
        {chi80Check, r.fac80}, {chi90Check, r.fac90}, {chi95Check, r.fac95}, {chi99Check, r.fac99}, {chicritCheck, r.faccrit}};
    for (const auto &[check, factor] : levels)
        if (check->isChecked())
            line(scaled(r.gredth, factor), Green);
    // The percentiles are spectra in their own right, one value per frequency, and are drawn
    // unscaled.
    if (r.settings.montecarlo) {
        const std::pair<QCheckBox *, const TarrayD *> percentiles[] = {
            {mc80Check, &r.ci80}, {mc90Check, &r.ci90}, {mc95Check, &r.ci95}, {mc99Check, &r.ci99}};
        for (const auto &[check, values] : percentiles)
            if (check->isChecked())
                line(*values, Red);
    }
    // Follows the last line added, so that the scaling can take in every curve chosen.
    grautoscale(grc, false, true);
    TabItemPlot->endplot();
    TabItemPlot->graphsetButton->setEnabled(true);
}

void TredfitForm::fillgrid()
{
    const redfit::Result &r = result;
    const bool mc = r.settings.montecarlo;
    // The grid lists all the levels, whichever boxes are ticked.
    const TarrayD chi80 = scaled(r.gredth, r.fac80), chi90 = scaled(r.gredth, r.fac90),
                  chi95 = scaled(r.gredth, r.fac95), chi99 = scaled(r.gredth, r.fac99),
                  chicrit = scaled(r.gredth, r.faccrit);
    // The four Monte Carlo columns must stay last: without the simulations ncols stops at 8 and
    // their empty arrays are never read. power() returns a reference to a member of the result, so
    // its address stays valid here.
    const std::pair<const char *, const TarrayD *> columns[] = {
        {"Freq", &r.freq},         {"Power", &r.power()},     {"Theor.AR(1)", &r.gredth}, {"chi2 80%", &chi80},
        {"chi2 90%", &chi90},      {"chi2 95%", &chi95},      {"chi2 99%", &chi99},       {"chi2 crit.", &chicrit},
        {"MoCa 80%", &r.ci80},     {"MoCa 90%", &r.ci90},     {"Moca 95%", &r.ci95},      {"Moca 99%", &r.ci99}};
    const int ncols = mc ? 12 : 8;
    TMSFMXGrid1->beginupdate();
    // Row 0 takes the captions, which lets row i hold frequency i of the 1-based arrays.
    TMSFMXGrid1->setsize(ncols, r.nout + 1);
    for (int c = 0; c < ncols; ++c) {
        TMSFMXGrid1->setcell(c, 0, QString::fromLatin1(columns[c].first));
        for (int i = 1; i <= r.nout; ++i)
            TMSFMXGrid1->setcell(c, i, numfmt::gen((*columns[c].second)[i], 5, 2));
    }
    TMSFMXGrid1->endupdate();
    for (int c = 0; c < ncols; ++c)
        TMSFMXGrid1->setcolwidth(c, 90);
}
