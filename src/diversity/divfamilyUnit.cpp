/*
 * Shows the diversity profile of each selected column over a range of orders, as curves and as a
 * grid, with optional bootstrap bands. execute computes the profiles at once and stores them with
 * the samples they came from. The bands are made only on demand: columnsplot starts the bootstrap
 * when the box is ticked and no bands exist, and its completion fills the grid and draws again.
 * dxy, samples, bands and names share the order of the columns.
 */
#include "diversity/divfamilyUnit.h"

#include "diversity/alphadiversity.h"
#include "graph/graphUnit.h"
#include "numlib/geometry.h"
#include "platform/modal.h"
#include "plots/busybar.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>
#include <cmath>

TdivfamilyForm::TdivfamilyForm(QWidget *owner)
    : TtabbedplotForm(owner, 381, 345, QStringLiteral("Plot"), QStringLiteral("diversityprofiles.html"), 160),
      task(this)
{
    setObjectName(QStringLiteral("divfamilyForm"));
    setWindowTitle(QStringLiteral("Diversity profiles"));
    bootCheck = addcheck("bootCheck", QStringLiteral("95% confidence"));
    addoption(graphsetButton);
    addnumberstab();
    TabItem2->setObjectName(QStringLiteral("TabItemNumbers"));
    TMSFMXGrid->setObjectName(QStringLiteral("TMSFMXGrid1"));
    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    resize(541, 409);
}

void TdivfamilyForm::execute()
{
    if (task.busy())
        return;
    TmyarrayP taken;
    if (!getarray(taken, false))
        return;
    if (taken->numrows < 2) {
        platform::showError(QStringLiteral("At least two rows must be selected"));
        return;
    }
    // Missing cells take their column's mean, so the profiles have no gaps. The mean need not be
    // whole: 3, missing, 4 becomes 3, 3.5, 4, which is drawn as a profile but refused by the
    // bootstrap.
    fillcolmeans(taken->arr);
    // A negative count lowers the total, and the proportions would exceed 1.
    if (const QString negative = negativecountsrefusal(*taken); !negative.isEmpty()) {
        platform::showError(negative);
        return;
    }
    // The table is stored by row and the profiles need columns, so each column is copied into its
    // own one-based array with element 0 left at 0.
    std::vector<TarrayD> columnsof(size_t(taken->numcolumns), TarrayD(size_t(taken->numrows) + 1, 0));
    std::vector<TarrayD> profiles;
    for (int i = 1; i <= taken->numcolumns; ++i) {
        TarrayD &x = columnsof[size_t(i - 1)];
        for (int j = 1; j <= taken->numrows; ++j)
            x[size_t(j)] = taken->arr[j][i];
        profiles.push_back(hillprofile(x));
        // A NaN at the first order marks a column without a usable total. One such column refuses
        // the whole selection, and as the members are not yet changed, the earlier plot stays
        // valid.
        if (std::isnan(profiles.back()[1])) {
            platform::showError(QStringLiteral("A column contains all zero or negative values"));
            return;
        }
    }
    restart();
    arr = std::move(taken);
    samples = std::move(columnsof);
    dxy = std::move(profiles);
    names = arr->colnames;
    // Bands of the earlier samples must not be drawn around the new curves. With haveboot false,
    // the next columnsplot with the box ticked starts a new bootstrap.
    bands.clear();
    haveboot = false;
    fillgrid();
    showplot();
}

// Called from columnsplot when bands are wanted and none exist. It either unticks the box with a
// message or starts the task and returns at once; the bands arrive later through the callback.
void TdivfamilyForm::bootdivfamily()
{
    // The bootstrap draws every individual: decimal abundances (a cell
    // filled with its column's mean among them), which hold no number of
    // individuals, and a sum beyond exact integers are refused once.
    QString refusal;
    if (!std::all_of(samples.begin(), samples.end(), wholecounts))
        refusal = notwholecounts();
    else if (!std::all_of(samples.begin(), samples.end(), countsfit))
        refusal = countstoolarge();
    if (!refusal.isEmpty()) {
        // Without the blocker, unticking would send toggled while columnsplot, the caller, is
        // still at work. The box has to go off, or each redraw would try again and repeat the
        // message.
        QSignalBlocker quiet(bootCheck);
        bootCheck->setChecked(false);
        platform::showError(refusal);
        return;
    }
    task.start(
        [samples = samples] {
            return profilebootstrap(samples, &platform::BackgroundTask::progress,
                                    &platform::BackgroundTask::cancelled);
        },
        [this](std::vector<ProfileBand> computed) {
            // bands is indexed by sample, so a result of any other length is dropped. haveboot
            // then stays false, and a later redraw with the box ticked starts over.
            if (computed.size() != samples.size())
                return;
            bands = std::move(computed);
            // Set before columnsplot is called, which would otherwise take the bands as still
            // missing.
            haveboot = true;
            fillgrid();
            columnsplot();
        });
}

void TdivfamilyForm::fillgrid() { shownumbers(profilecells(dxy, names, bands)); }

void TdivfamilyForm::columnsplot()
{
    const bool band = bootCheck->isChecked();
    // The busy check keeps redraws during a bootstrap from starting a second one. The curves are
    // drawn without bands in the meantime.
    if (band && !haveboot && !task.busy())
        bootdivfamily();
    if (beginplot()) {
        grc->axes = true;
        grc->xlabeltext = QStringLiteral("alpha");
        grc->ylabeltext = QStringLiteral("Diversity");
        grc->legend = true;
        grc->mintick = 10;
    }
    const int n = int(dxy.size());
    const TarrayCol colours = seriescolors(n);
    grsetscale(grc);
    grc->legendstringlist = names.mid(0, n);
    grc->legendcolors.assign(size_t(n) + 1, 0);
    // All curves share these orders. Element k belongs to element k of each profile and band, with
    // element 0 unused.
    TarrayD alphas(ProfileOrders + 1, 0);
    for (int k = 1; k <= ProfileOrders; ++k)
        alphas[size_t(k)] = profileorder(k);
    for (int i = 0; i < n; ++i) {
        // legendcolors counts from 1 and colours from 0, hence the shift. The band's dashed lines
        // below take the same colour, which ties them to their curve.
        grc->legendcolors[size_t(i) + 1] = colours[size_t(i)];
        addpolyline(grc, alphas, dxy[size_t(i)], 2, colours[size_t(i)], TStrokeDash::Solid, false);
        if (!band || !haveboot || bands[size_t(i)].lo.empty())
            continue;
        addpolyline(grc, alphas, bands[size_t(i)].lo, 2, colours[size_t(i)], TStrokeDash::Dash, false);
        addpolyline(grc, alphas, bands[size_t(i)].hi, 2, colours[size_t(i)], TStrokeDash::Dash, false);
    }
    grautoscale(grc, false, true);
    endplot();
}
