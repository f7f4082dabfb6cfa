/*
 * Builds a window of four test tabs and runs the test of a tab when its button is clicked. execute
 * has to come first: it takes the selected column, keeps its present values in vec and shows the
 * window. Each click then reads vec and the tab's entry afresh, so an entry can be changed and
 * computed again without a new selection. The routines of onesampletests check the entry and
 * return markup, either results or a message, which goes into the tab's pane as it is.
 */
#include "univariate/onesampleUnit.h"

#include "numlib/descriptive.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultview.h"
#include "table/selection.h"
#include "univariate/onesampletests.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TonesampleForm::TonesampleForm(QWidget *owner) : TtestForm(owner, QStringLiteral("onesample.html"))
{
    setObjectName(QStringLiteral("onesampleForm"));
    setWindowTitle(QStringLiteral("One-sample tests"));
    const TestTab t = addtesttab("ttestTabItem", QStringLiteral("t test"), QStringLiteral("Given mean:"), "meanEdit",
                                 "tcomputeButton", "t_HTMLText");
    const TestTab w = addtesttab("wilcoxonTabItem", QStringLiteral("Wilcoxon test"), QStringLiteral("Given median:"),
                                 "medianEdit", "wilcox_computeButton", "wilcox_HTMLText");
    const TestTab s = addtesttab("singleTabItem", QStringLiteral("Single-case"), QStringLiteral("Single case:"),
                                 "singleEdit", "single_computeButton", "single_HTMLText");
    const TestTab b = addtesttab("binomTabItem", QStringLiteral("Binomial prop."), QStringLiteral("Proportion:"),
                                 "binomEdit", "binom_computeButton", "binom_HTMLText");
    meanEdit = t.edit, tcomputeButton = t.button, t_HTMLText = t.pane;
    medianEdit = w.edit, wilcox_computeButton = w.button, wilcox_HTMLText = w.pane;
    singleEdit = s.edit, single_computeButton = s.button, single_HTMLText = s.pane;
    binomEdit = b.edit, binom_computeButton = b.button, binom_HTMLText = b.pane;
    connect(tcomputeButton, &QPushButton::clicked, this, &TonesampleForm::ttest);
    connect(wilcox_computeButton, &QPushButton::clicked, this, &TonesampleForm::wilcoxontest);
    connect(single_computeButton, &QPushButton::clicked, this, &TonesampleForm::singletest);
    connect(binom_computeButton, &QPushButton::clicked, this, &TonesampleForm::binomtest);
    resize(560, 330);
}

// The pane takes the spare width through its stretch of 1, while the entry column keeps to the
// right. The returned pointers are not owned by the caller: the widgets belong to the page once
// they are laid out.
TonesampleForm::TestTab TonesampleForm::addtesttab(const char *tabName, const QString &caption, const QString &label,
                                                   const char *editName, const char *buttonName, const char *paneName)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(tabName));
    auto *row = new QHBoxLayout(page);
    TestTab tab{new QLineEdit(QStringLiteral("0")), new QPushButton(QStringLiteral("Compute")),
                new platform::ResultText};
    tab.pane->setObjectName(QLatin1String(paneName));
    tab.pane->setContentsMargins(10, 10, 10, 10);
    row->addWidget(tab.pane, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(label));
    tab.edit->setObjectName(QLatin1String(editName));
    tab.edit->setFixedWidth(110);
    side->addWidget(tab.edit);
    tab.button->setObjectName(QLatin1String(buttonName));
    side->addWidget(tab.button);
    side->addStretch(1);
    // The widgets in side have no parent until this call, which joins their layout to the page's
    // and so makes the page their parent.
    row->addLayout(side);
    addtab(page, caption);
    return tab;
}

void TonesampleForm::execute()
{
    TcolumnsP taken;
    if (!getcolumns(taken))
        return;
    if (taken->numcolumns != 1) {
        platform::showError(QStringLiteral("One column must be selected"));
        return;
    }
    TarrayD values = presentvalues(taken->columnlist[0].vec);
    // Element 0 is not a value, so an array of size 2 holds one value and is refused.
    if (int(values.size()) - 1 < 2) {
        platform::showError(QStringLiteral("More than one value must be given"));
        return;
    }
    // vec changes only after every check has passed, so a refused selection leaves the earlier
    // values and results in place.
    vec = std::move(values);
    // Results still on show would belong to the previous column.
    for (platform::ResultText *pane : {t_HTMLText, wilcox_HTMLText, single_HTMLText, binom_HTMLText})
        pane->setmarkup(QString());
    // The entry is created as 0, which the binomial test refuses, so it is set to 0.5 here. The
    // other three entries keep what was last typed.
    binomEdit->setText(numfmt::gen(0.5, 15));
    show();
}

void TonesampleForm::ttest() { t_HTMLText->setmarkup(onesamplettext(vec, meanEdit->text())); }

void TonesampleForm::wilcoxontest() { wilcox_HTMLText->setmarkup(onesamplewilcoxontext(vec, medianEdit->text())); }

void TonesampleForm::singletest() { single_HTMLText->setmarkup(singlecasetext(vec, singleEdit->text())); }

void TonesampleForm::binomtest() { binom_HTMLText->setmarkup(onesamplebinomialtext(vec, binomEdit->text())); }
