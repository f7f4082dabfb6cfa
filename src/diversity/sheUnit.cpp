/*
 * Runs the pooled diversity analysis on the selected columns and shows it as a table and as three
 * curves. execute works on local copies until the selection and its pools are accepted, so a
 * refusal leaves arr and pools as they were. Only then does it call restart, move both into the
 * window and fill the table and the plot. columnsplot reads nothing but pools and the two check
 * boxes.
 */
#include "diversity/sheUnit.h"

#include "graph/graphUnit.h"
#include "platform/colors.h"
#include "platform/modal.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QToolButton>

namespace sheform {

constexpr TAlphaColor Red = 0xFFFF0000u;

} // namespace sheform

TsheForm::TsheForm(QWidget *owner)
    : TtabbedplotForm(owner, 381, 345, QStringLiteral("Plot"), QStringLiteral("she.html"), 160)
{
    setObjectName(QStringLiteral("sheForm"));
    setWindowTitle(QStringLiteral("SHE analysis"));
    lognCheck = addcheck("lognCheck", QStringLiteral("Log n"));
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    addoption(graphsetButton);
    addnumberstab();
    TabItem2->setObjectName(QStringLiteral("TabItemNumbers"));
    TMSFMXGrid->setObjectName(QStringLiteral("TMSFMXGrid1"));
    resize(541, 409);
}

void TsheForm::execute()
{
    TmyarrayP taken;
    if (!getarray(taken, false))
        return;
    QString error;
    if (taken->numcolumns < 2)
        error = QStringLiteral("At least two columns must be selected");
    else if (taken->numrows < 2)
        error = QStringLiteral("At least two rows must be selected");
    // shepools runs only if the size checks passed; otherwise their message is wrapped in an empty
    // ShePools, so one test below handles both kinds of refusal.
    ShePools computed = error.isEmpty() ? shepools(*taken) : ShePools{error, {}, {}, {}, {}, {}};
    if (!computed.error.isEmpty()) {
        platform::showError(computed.error);
        return;
    }
    restart();
    arr = std::move(taken);
    pools = std::move(computed);
    shownumbers(shecells(pools));
    showplot();
}

void TsheForm::columnsplot()
{
    if (beginplot()) {
        grc->axes = true;
        grc->legend = true;
    }
    const bool flip = flipCheck->isChecked(), logn = lognCheck->isChecked();
    grc->xlabeltext.clear();
    grc->ylabeltext.clear();
    (flip ? grc->xlabeltext : grc->ylabeltext) = QStringLiteral("Diversity");
    grc->legendstringlist = {QStringLiteral("ln S"), QStringLiteral("ln E"), QStringLiteral("H")};
    // The colours start at element 1 while the legend texts start at 0: ln S is black, ln E blue
    // and H red. The series below are listed in another order but must keep these same colours, or
    // the legend would name the wrong curves.
    grc->legendcolors = {0, colors::Black, colors::Blue, sheform::Red};
    grsetscale(grc);
    (flip ? grc->ylabeltext : grc->xlabeltext) = logn ? QStringLiteral("ln N") : QStringLiteral("N");
    // Log n changes only the horizontal values; the three curves are logarithmic or entropy
    // figures already and stay the same.
    const TarrayD &x = logn ? pools.lnN : pools.N;
    const std::pair<const TarrayD *, TAlphaColor> series[] = {
        {&pools.lnS, colors::Black}, {&pools.H, sheform::Red}, {&pools.lnE, colors::Blue}};
    for (const auto &[y, colour] : series) {
        addpolyline(grc, x, *y, 2, colour, TStrokeDash::Solid, flip);
        plotxydots(grc, x, *y, colour, flip);
    }
    grautoscale(grc, flip, !flip);
    endplot();
}
