/*
 * Runs the repeated-measures tests on the selected columns and shows them in four tabs. The
 * constructor builds the tabs empty; execute then checks the selection, shows the window and hands
 * the data to the background task. Its results come back in one struct to showresults, which fills
 * the tabs. The pairwise Wilcoxon results also stay in the form, so that a new choice in the combo
 * box redraws that grid through fillwilcox without computing again.
 */
#include "univariate/onewayRepmeasUnit.h"

#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "table/selection.h"

#include <QComboBox>
#include <QLabel>
#include <memory>

namespace repmeasform {

platform::ResultText *textview(const char *name)
{
    auto *view = new platform::ResultText;
    view->setObjectName(QLatin1String(name));
    return view;
}

} // namespace repmeasform

using namespace repmeasform;

TonewayrepmeasForm::TonewayrepmeasForm(QWidget *owner) : TtestForm(owner, QStringLiteral("onewayrepmeas.html"))
{
    setObjectName(QStringLiteral("onewayrepmeasForm"));
    setWindowTitle(QStringLiteral("Several-sample repeated measures tests"));
    anova_HTMLText = textview("anova_HTMLText");
    addtab(anova_HTMLText, QStringLiteral("Repeated-measures ANOVA"), "TabItemANOVA");
    auto *label = new QLabel(
        QStringLiteral("Tukey's Q below the diagonal, p(same) above the diagonal. Significant comparisons are pink."));
    label->setObjectName(QStringLiteral("Label8"));
    addtab(pairgridpage("TMSFMXGrid1", label, TMSFMXGrid1), QStringLiteral("Tukey's pairwise"), "TabItemTukey");
    friedman_HTMLText = textview("friedman_HTMLText");
    addtab(friedman_HTMLText, QStringLiteral("Friedman test"), "TabItemFriedman");
    mannwhitCombo = new QComboBox;
    mannwhitCombo->setObjectName(QStringLiteral("mannwhitCombo"));
    mannwhitCombo->addItems(pairdisplayitems(QStringLiteral("Wilcoxon W")));
    addtab(pairgridpage("TMSFMXGrid2", mannwhitCombo, TMSFMXGrid2), QStringLiteral("Wilcoxon pairwise"),
           "TabItemWilcoxon");
    // Connected only after the items are in: adding the first one changes the current index, which
    // would otherwise call fillwilcox before there are results.
    connect(mannwhitCombo, &QComboBox::currentIndexChanged, this, &TonewayrepmeasForm::fillwilcox);
    resize(600, 409);
}

void TonewayrepmeasForm::execute()
{
    TmyarrayP arr;
    if (!takearray(arr))
        return;
    const int N = arr->numrows, k = arr->numcolumns;
    if (k < 2 || N < 3) {
        platform::showError(QStringLiteral("Need at least two columns and three rows for repeated-measures ANOVA"));
        return;
    }
    // One missing cell rejects the whole selection; no subject is dropped.
    for (int r = 1; r <= N; ++r)
        for (int j = 1; j <= k; ++j)
            if (ismissing(arr->arr[r][j])) {
                platform::showError(QStringLiteral("Missing values not supported for repeated measures ANOVA"));
                return;
            }
    // Taken before arr is moved into the task below, after which it must not be used. Columns
    // count from 1, colnames from 0.
    QStringList names;
    for (int j = 1; j <= k; ++j)
        names << arr->colnames.value(j - 1);
    // The permutation p takes long on many subjects: the window shows and
    // stays responsive (and closable) while the task computes.
    show();
    // The computing lambda owns the data and captures no form or widget; only the second one
    // touches the window.
    task.start(
        [data = std::shared_ptr<const Tmyarray>(std::move(arr)), N, k] {
            RepmeasResults r;
            r.anova = repmeasanova(data->arr, N, k);
            r.friedman = friedmantest(data->arr, N, k).markup;
            r.wilcox = pairwisewilcoxon(data->arr, N, k);
            return r;
        },
        [this, names](const RepmeasResults &r) { showresults(r, names); });
}

void TonewayrepmeasForm::showresults(const RepmeasResults &r, const QStringList &names)
{
    const RepmeasAnova &anova = r.anova;
    if (anova.ok) {
        anova_HTMLText->setmarkup(anova.markup);
        setpairgrid(*TMSFMXGrid1, names);
        filltukeygrid(*TMSFMXGrid1, anova.tukeyQ, anova.tukeyP);
    } else {
        // A failed ANOVA empties its own tab and Tukey's grid, while the Friedman and Wilcoxon
        // results are still shown.
        platform::showError(anova.error);
        anova_HTMLText->setmarkup(QString());
        TMSFMXGrid1->setsize(0, 0);
    }
    friedman_HTMLText->setmarkup(r.friedman);
    // Stored before fillwilcox, which reads the member and not r.
    wilcox = r.wilcox;
    setpairgrid(*TMSFMXGrid2, names);
    fillwilcox();
}

void TonewayrepmeasForm::fillwilcox()
{
    // Does nothing until results are stored or while no item is selected (index -1). The index is
    // cast straight to PairDisplay, so the combo's items must keep the order of that enum.
    if (wilcox.k > 0 && mannwhitCombo->currentIndex() >= 0)
        fillpairgrid(*TMSFMXGrid2, wilcox, PairDisplay(mannwhitCombo->currentIndex()), 4);
}
