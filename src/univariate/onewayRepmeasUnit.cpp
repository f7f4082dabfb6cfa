#include "univariate/onewayRepmeasUnit.h"

#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "table/selection.h"

#include <QComboBox>
#include <QLabel>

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
    connect(mannwhitCombo, &QComboBox::currentIndexChanged, this, &TonewayrepmeasForm::fillwilcox);
    resize(600, 409);
}

void TonewayrepmeasForm::execute()
{
    TmyarrayP arr;
    if (!getarray(arr, false))
        return;
    const int N = arr->numrows, k = arr->numcolumns;
    if (k < 2 || N < 3) {
        platform::showError(QStringLiteral("Need at least two columns and three rows for repeated-measures ANOVA"));
        return;
    }
    for (int r = 1; r <= N; ++r)
        for (int j = 1; j <= k; ++j)
            if (ismissing(arr->arr[r][j])) {
                platform::showError(QStringLiteral("Missing values not supported for repeated measures ANOVA"));
                return;
            }
    QStringList names;
    for (int j = 1; j <= k; ++j)
        names << arr->colnames.value(j - 1);
    const RepmeasAnova anova = repmeasanova(arr->arr, N, k);
    if (anova.ok) {
        anova_HTMLText->setmarkup(anova.markup);
        setpairgrid(*TMSFMXGrid1, names);
        filltukeygrid(*TMSFMXGrid1, anova.tukeyQ, anova.tukeyP);
    } else {
        platform::showError(anova.error);
        anova_HTMLText->setmarkup(QString());
        TMSFMXGrid1->setsize(0, 0);
    }
    friedman_HTMLText->setmarkup(friedmantest(arr->arr, N, k).markup);
    wilcox = pairwisewilcoxon(arr->arr, N, k);
    setpairgrid(*TMSFMXGrid2, names);
    fillwilcox();
    show();
}

void TonewayrepmeasForm::fillwilcox()
{
    if (wilcox.k > 0 && mannwhitCombo->currentIndex() >= 0)
        fillpairgrid(*TMSFMXGrid2, wilcox, PairDisplay(mannwhitCombo->currentIndex()), 4);
}
