/*
 * Lists proportions with their confidence limits in a grid and plots them as dots with bars.
 * execute computes into a local vector and replaces rows and names only if nothing was refused,
 * then fills the grid, shows the window and draws. columnsplot works from those stored members and
 * the check boxes, so toggling an option redraws without a new computation. Element 0 of rows is
 * unused while names starts at 0, so row i belongs to name i - 1.
 */
#include "association/multiplepropUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "platform/colors.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QHeaderView>

TmultiplepropForm::TmultiplepropForm(QWidget *owner) : TtestForm(owner, QStringLiteral("multipleprop.html"))
{
    setObjectName(QStringLiteral("multiplepropForm"));
    setWindowTitle(QStringLiteral("Multiple proportion CIs"));
    graphPanel = new TgraphPanel(this, 381, 346);
    graphPanel->setObjectName(QStringLiteral("TabItemPlot"));
    const auto check = [this](const char *name, const QString &caption, bool checked) {
        auto *box = graphPanel->addoption(new QCheckBox(caption));
        box->setObjectName(QLatin1String(name));
        box->setChecked(checked);
        // Connected after setChecked, so that setting the initial state does not call columnsplot
        // while the window is still being built.
        connect(box, &QCheckBox::toggled, this, &TmultiplepropForm::columnsplot);
        return box;
    };
    confidenceCheck = check("confidenceCheck", QStringLiteral("95% confidence"), true);
    flipCheck = check("flipCheck", QStringLiteral("Flip axes"), false);
    fenceCheck = check("fenceCheck", QStringLiteral("Connecting line"), false);
    addtab(graphPanel, QStringLiteral("Plot"));
    TMSFMXGrid1 = new platform::ResultGrid;
    TMSFMXGrid1->setObjectName(QStringLiteral("TMSFMXGrid1"));
    TMSFMXGrid1->horizontalHeader()->setDefaultSectionSize(103);
    TMSFMXGrid1->verticalHeader()->setDefaultSectionSize(20);
    addtab(TMSFMXGrid1, QStringLiteral("Numbers"), "TabItemScores");
    resize(560, 440);
}

void TmultiplepropForm::execute()
{
    TmyarrayP arr;
    if (!getarray(arr, false))
        return;
    std::vector<ProportionRow> computed;
    const QString refused = multipleproportions(*arr, computed);
    if (!refused.isEmpty()) {
        platform::showError(refused);
        return;
    }
    rows = std::move(computed);
    names = arr->rownames;
    filltable();
    show();
    columnsplot();
}

void TmultiplepropForm::filltable()
{
    const int M = int(rows.size()) - 1;
    const QString missing = QStringLiteral("?");
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(5, M + 1);
    const QStringList headings{QStringLiteral("Name"), QStringLiteral("Percent"), QStringLiteral("95% CI, lower"),
                               QStringLiteral("95% CI, upper"), QStringLiteral("N")};
    for (int c = 0; c < 5; ++c)
        TMSFMXGrid1->setcell(c, 0, headings[c]);
    for (int i = 1; i <= M; ++i) {
        const ProportionRow &row = rows[size_t(i)];
        // The lower limit alone decides for both limits; a row without it shows a question mark in
        // each of the two cells.
        const bool limits = row.lower != missingcode;
        // value() returns an empty string when there are fewer names than rows, where plain
        // indexing would be out of range.
        TMSFMXGrid1->setcell(0, i, names.value(i - 1));
        TMSFMXGrid1->setcell(1, i, row.percent == missingcode ? missing : numfmt::gen(row.percent, 15));
        TMSFMXGrid1->setcell(2, i, limits ? numfmt::gen(row.lower, 6, 2) : missing);
        TMSFMXGrid1->setcell(3, i, limits ? numfmt::gen(row.upper, 6, 2) : missing);
        TMSFMXGrid1->setcell(4, i, row.n == missingint ? missing : QString::number(row.n));
    }
    TMSFMXGrid1->endupdate();
}

void TmultiplepropForm::columnsplot()
{
    // The size is cast to int before the subtraction, so an empty vector gives -1 and the test
    // below returns; unsigned arithmetic would wrap to a huge number.
    const int M = int(rows.size()) - 1;
    if (M < 1)
        return;
    graphPanel->beginplot([this] { columnsplot(); });
    grcontextP grc = graphPanel->graph();
    const bool flip = flipCheck->isChecked();
    grc->flipaxes = flip;
    grc->xlabels = true;
    grc->M = M;
    grc->xlabelstringlist = names.mid(0, M);
    // The engine draws the value axis's text from ylabeltext on whichever
    // side flipaxes puts that axis.
    grc->xlabeltext.clear();
    grc->ylabeltext = QStringLiteral("Proportion");
    // One element more than there are rows, to keep the numbering from 1 that rows uses.
    TarrayD percents(size_t(M + 1));
    for (int i = 1; i <= M; ++i)
        percents[i] = rows[size_t(i)].percent;
    plotseriesdots(grc, percents, 1, colors::Black, flip);
    if (fenceCheck->isChecked())
        plotseriesline(grc, percents, 1, colors::Black, TStrokeDash::Solid, flip);
    if (confidenceCheck->isChecked())
        for (int i = 1; i <= M; ++i) {
            const ProportionRow &row = rows[size_t(i)];
            // No bar without limits, nor for an interval of zero length.
            if (row.lower == missingcode || row.lower == row.upper)
                continue;
            // The limits are held as fractions but the dots as percentages, hence the factor: a
            // lower limit of 0.25 is drawn at 25. With flipped axes the interval runs horizontally
            // at height i.
            if (flip)
                addhoribarline(grc, 100 * row.lower, 100 * row.upper, i, 1, colors::Black, TStrokeDash::Solid);
            else
                addvertbarline(grc, 100 * row.lower, 100 * row.upper, i, 1, colors::Black, TStrokeDash::Solid);
        }
    // The axis that carries the row numbers is overwritten after the autoscale and before
    // grsetscale, so that its fixed range stands. Five rows give 0 to 6, which leaves one unit
    // free before the first dot and after the last.
    grautoscale(grc, true, true);
    (flip ? grc->yscalestart : grc->xscalestart) = 0;
    (flip ? grc->yscaleend : grc->xscaleend) = M + 1;
    grsetscale(grc);
    graphPanel->endplot();
}
