#pragma once
// Univariate > One-sample tests (t, Wilcoxon, single-case): one column of
// values against a given mean (t test), a given median (Wilcoxon
// signed-rank test), a single case, or a hypothetical proportion of non-zero
// values, each on its tab with its own entry and "Compute" button. Nothing is
// computed until a button is pressed; the values are those taken at execute.

#include "analysis/testframe.h"
#include "numlib/arrays.h"

class QLineEdit;
class QPushButton;
namespace platform {
class ResultText;
}

class TonesampleForm : public TtestForm {
    Q_OBJECT
public:
    explicit TonesampleForm(QWidget *owner = nullptr);

    void execute();
    void ttest();
    void wilcoxontest();
    void singletest();
    void binomtest();

    QLineEdit *meanEdit = nullptr, *medianEdit = nullptr, *singleEdit = nullptr, *binomEdit = nullptr;
    QPushButton *tcomputeButton = nullptr, *wilcox_computeButton = nullptr, *single_computeButton = nullptr,
                *binom_computeButton = nullptr;
    platform::ResultText *t_HTMLText = nullptr, *wilcox_HTMLText = nullptr, *single_HTMLText = nullptr,
                         *binom_HTMLText = nullptr;

private:
    // One tab: the result pane beside the entry and its "Compute" button.
    struct TestTab {
        QLineEdit *edit;
        QPushButton *button;
        platform::ResultText *pane;
    };
    TestTab addtesttab(const char *tabName, const QString &caption, const QString &label, const char *editName,
                       const char *buttonName, const char *paneName);

    TarrayD vec{0}; // the column's present values, [1..N]
};
