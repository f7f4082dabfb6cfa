#include "univariate/onewayRepmeasUnit.h"

#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "table/selection.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace repmeasform {

// A page of a grid under a row holding one control.
QWidget *gridpage(const char *pageName, const char *gridName, QWidget *top, platform::ResultGrid *&grid)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(pageName));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    bar->addWidget(top);
    bar->addStretch(1);
    column->addLayout(bar);
    grid = new platform::ResultGrid;
    grid->setObjectName(QLatin1String(gridName));
    column->addWidget(grid, 1);
    return page;
}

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
    addtab(anova_HTMLText, QStringLiteral("Repeated-measures ANOVA"))->setObjectName(QStringLiteral("TabItemANOVA"));
    auto *label = new QLabel(
        QStringLiteral("Tukey's Q below the diagonal, p(same) above the diagonal. Significant comparisons are pink."));
    label->setObjectName(QStringLiteral("Label8"));
    addtab(gridpage("TabItemTukey", "TMSFMXGrid1", label, TMSFMXGrid1), QStringLiteral("Tukey's pairwise"));
    friedman_HTMLText = textview("friedman_HTMLText");
    addtab(friedman_HTMLText, QStringLiteral("Friedman test"))->setObjectName(QStringLiteral("TabItemFriedman"));
    mannwhitCombo = new QComboBox;
    mannwhitCombo->setObjectName(QStringLiteral("mannwhitCombo"));
    mannwhitCombo->addItems({QStringLiteral("Raw p values, uncorrected significance"),
                             QStringLiteral("Raw p values, sequential Bonferroni significance"),
                             QStringLiteral("Bonferroni corrected p values"), QStringLiteral("Wilcoxon W")});
    addtab(gridpage("TabItemWilcoxon", "TMSFMXGrid2", mannwhitCombo, TMSFMXGrid2), QStringLiteral("Wilcoxon pairwise"));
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
