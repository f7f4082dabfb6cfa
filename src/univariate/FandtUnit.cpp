/*
 * Builds a small entry window for two samples and shows the test results as text beneath it.
 * Nothing is read from the table: execute only shows the window, and each press of the button
 * passes the six entries as typed to fandttext and replaces the text with the markup it returns.
 * No result is kept between presses.
 */
#include "univariate/FandtUnit.h"

#include "platform/resultview.h"
#include "univariate/fandttests.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFandtForm::TFandtForm(QWidget *owner) : TtestForm(owner, QStringLiteral("fandttest.html"))
{
    setObjectName(QStringLiteral("FandtForm"));
    setWindowTitle(QStringLiteral("F and t tests from entered parameters"));
    auto *area = new QWidget;
    auto *column = new QVBoxLayout(area);
    auto *entries = new QGridLayout;
    column->addLayout(entries);
    // Captions go in grid columns 0 and 2 and entries in 1 and 3, which puts the sample headings
    // in row 0 above their entries.
    auto label = [&](const char *name, const QString &text, int row, int col) {
        auto *l = new QLabel(text);
        l->setObjectName(QLatin1String(name));
        entries->addWidget(l, row, col);
    };
    auto edit = [&](const char *name, int row, int col) {
        auto *e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        entries->addWidget(e, row, col);
        return e;
    };
    label("Label1", QStringLiteral("Sample 1"), 0, 1);
    label("Label2", QStringLiteral("Sample 2"), 0, 3);
    label("Label3", QStringLiteral("Mean:"), 1, 0);
    mean1Edit = edit("mean1Edit", 1, 1);
    label("Label4", QStringLiteral("Mean:"), 1, 2);
    mean2Edit = edit("mean2Edit", 1, 3);
    label("Label5", QStringLiteral("Variance:"), 2, 0);
    var1Edit = edit("var1Edit", 2, 1);
    label("Label6", QStringLiteral("Variance:"), 2, 2);
    var2Edit = edit("var2Edit", 2, 3);
    label("Label7", QStringLiteral("N:"), 3, 0);
    N1Edit = edit("N1Edit", 3, 1);
    label("Label8", QStringLiteral("N:"), 3, 2);
    N2Edit = edit("N2Edit", 3, 3);
    // The entries are created row by row across both samples; this chain makes Tab run down sample
    // 1 (mean, variance, N) and then down sample 2.
    setTabOrder(mean1Edit, var1Edit);
    setTabOrder(var1Edit, N1Edit);
    setTabOrder(N1Edit, mean2Edit);
    setTabOrder(mean2Edit, var2Edit);
    setTabOrder(var2Edit, N2Edit);

    computeButton = new QPushButton(QStringLiteral("Compute"));
    computeButton->setObjectName(QStringLiteral("computeButton"));
    column->addWidget(computeButton, 0, Qt::AlignHCenter);
    // The stretch takes up spare height, keeping the fixed-height result text at the bottom.
    column->addStretch(1);
    p_HTMLText = new platform::ResultText;
    p_HTMLText->setObjectName(QStringLiteral("p_HTMLText"));
    p_HTMLText->setFixedHeight(84);
    column->addWidget(p_HTMLText);
    setview(area);
    connect(computeButton, &QPushButton::clicked, this, &TFandtForm::computeButtonClick);
    resize(388, 363);
}

void TFandtForm::execute() { show(); }

void TFandtForm::computeButtonClick()
{
    // The order is mean, variance and N of sample 1, then of sample 2. All six are plain strings,
    // so the compiler would not notice two of them swapped.
    p_HTMLText->setmarkup(fandttext({mean1Edit->text(), var1Edit->text(), N1Edit->text(), mean2Edit->text(),
                                     var2Edit->text(), N2Edit->text()}));
}
