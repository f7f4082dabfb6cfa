/*
 * Lets the user choose a window and a window size for a series and shows its spectrogram as an
 * image and a table. execute takes and prepares the series, then calls compute, which the button
 * also calls to run again on the same series. compute hands copies of the inputs to the background
 * task, and the completion step stores the result before columnsplot and fillgrid read it. Both do
 * nothing while there is no result.
 */
#include "timeseries/stftUnit.h"

#include "analysis/columnintake.h"
#include "analysis/graphpanel.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"
#include "plots/busybar.h"
#include "timeseries/spectrumparts.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

#include <algorithm>
#include <cmath>

TstftForm::TstftForm(QWidget *owner) : TtestForm(owner, QStringLiteral("stft.html"))
{
    setObjectName(QStringLiteral("stftForm"));
    setWindowTitle(QStringLiteral("Short-time Fourier transform"));
    TabItemPlot = named(new TgraphPanel(this, 419, 380, 160), "TabItemPlot");
    TabItemPlot->addoption(new QLabel(QStringLiteral("Window")));
    winCombo = TabItemPlot->addoption(named(new QComboBox, "winCombo"));
    // The position in this list is passed to stft::compute as the window number, so the order must
    // stay that of taperweight, with the multitaper entries from FirstMultitaper on.
    winCombo->addItems({QStringLiteral("Rectangle"), QStringLiteral("Welch"), QStringLiteral("Hanning"),
                        QStringLiteral("Hamming"), QStringLiteral("Blackman-Harris"), QStringLiteral("Multitaper 3"),
                        QStringLiteral("Multitaper 4"), QStringLiteral("Multitaper 5")});
    TabItemPlot->addoption(new QLabel(QStringLiteral("Window size")));
    winsizeCombo = TabItemPlot->addoption(named(new QComboBox, "winsizeCombo"));
    // Entry k must stay 32 * 2^k, because compute gets the size back by shifting 32 by the index:
    // entry 3 is 256.
    for (int size = 32; size <= 1024; size *= 2)
        winsizeCombo->addItem(QString::number(size));
    computeButton = TabItemPlot->addoption(named(new QToolButton, "computeButton"));
    computeButton->setText(QStringLiteral("Recompute"));
    connect(computeButton, &QToolButton::clicked, this, [this] { compute(); });
    addtab(TabItemPlot, QStringLiteral("Plot"));
    addtab(spectrumnumberspage(TMSFMXGrid1), QStringLiteral("Numbers"));

    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({computeButton, winCombo, winsizeCombo});
    resize(640, 460);
}

void TstftForm::execute()
{
    if (task.busy())
        return;
    const TcolumnsP columns = takeonecolumn();
    if (!columns)
        return;
    QString message;
    TarrayD series;
    if (!takefilledseries(columns->columnlist[0], series, message)) {
        platform::showError(message);
        return;
    }
    vec = std::move(series);
    npoints = columns->columnlist[0].nall;
    show();
    compute();
}

void TstftForm::compute()
{
    if (task.busy() || npoints < 32)
        return;
    const int chosen = 32 << winsizeCombo->currentIndex();
    // A size above the series length is reported, and the run goes on with the size last accepted,
    // 32 at first.
    if (npoints < chosen)
        platform::showError(QStringLiteral("Window size must be <= N"));
    else
        winsize = chosen;
    if (!stft::fitsinmemory(npoints, winsize)) {
        platform::showError(QStringLiteral("Series too long for this window size"));
        return;
    }
    // The work step captures the series and the settings by value and not the form, so later
    // changes to vec or the lists do not reach a run under way.
    task.start(
        [series = vec, n = npoints, window = winCombo->currentIndex(), W = winsize] {
            return std::make_shared<const stft::Spectrogram>(stft::compute(
                series, n, window, W, [](int percent) { platform::BackgroundTask::progress(percent); },
                [] { return platform::BackgroundTask::cancelled(); }));
        },
        [this](std::shared_ptr<const stft::Spectrogram> computed) {
            result = std::move(computed);
            columnsplot();
            fillgrid();
        });
}

// Time across, frequency up to 0.5, in octaves below the largest power
// (8 at most); a series without power shows the floor everywhere.
void TstftForm::columnsplot()
{
    if (!result)
        return;
    const stft::Spectrogram &s = *result;
    if (TabItemPlot->beginplot([this] { columnsplot(); })) {
        grcontextP g = TabItemPlot->graph();
        g->axes = true;
        g->xlabeltext = QStringLiteral("i");
        g->ylabeltext = QStringLiteral("Frequency");
        g->negativey = false;
    }
    grcontextP grc = TabItemPlot->graph();
    grsetscale(grc);
    const int n = s.n, bins = 2 * s.W;
    // max_element needs at least one power to point at; compute starts nothing under 32 points, so
    // there is one.
    const float largest = *std::max_element(s.power.begin(), s.power.end());
    TarrayDD D(bins + 1, n + 1);
    // Row 1 is the top of the image and takes the highest bin: with W = 32, row 1 reads bin 63 and
    // row 64 reads bin 0.
    for (int r = 1; r <= bins; ++r)
        for (int i = 1; i <= n; ++i)
            D[r][i] = largest > 0 ? s.at(i, bins - r) / largest : 0.0;
    log2belowlargest(D, 8);
    addcolourmap(grc, D, 0, 0, n, 0.5, true);
    grsetscale(grc);
    TabItemPlot->endplot();
}

// Row i is sample i; column c holds bin c - 1 under its frequency.
void TstftForm::fillgrid()
{
    if (!result)
        return;
    // The grid gets its cells through the function below, so the captured pointer must keep this
    // spectrogram alive after a later run replaces result.
    std::shared_ptr<const stft::Spectrogram> s = result;
    const int W = s->W;
    platform::setcellsource(*TMSFMXGrid1, 2 * W + 1, s->n + 1, [s, W](int c, int r) -> QString {
        // With W = 32, column 2 is headed 1/128 and the last column, 64, is headed 63/128.
        if (r == 0)
            return c == 0 ? QStringLiteral("Frequency") : numfmt::gen((c - 1) / (4.0 * W), 5, 2);
        if (c == 0)
            return QString::number(r);
        return numfmt::gen(s->at(r, c - 1), 5, 2);
    });
}
