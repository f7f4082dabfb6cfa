/*
 * Shows a small form with three entries and a result text. Building the window fills in starting
 * values and connects the button; each click sends the three texts as typed to
 * rangeconf::parametrictext and displays the markup it returns. No result is stored, so the text
 * shown can be older than the entries.
 */
#include "strat/rangeconfUnit.h"

#include "platform/resultview.h"
#include "strat/rangeintervals.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TrangeconfForm::TrangeconfForm(QWidget *owner) : TtestForm(owner, QStringLiteral("rangeconf.html"))
{
    setObjectName(QStringLiteral("rangeconfForm"));
    setWindowTitle(QStringLiteral("Confidence interval on stratigraphic range"));
    auto *area = new QWidget;
    auto *column = new QVBoxLayout(area);
    auto *entries = new QFormLayout;
    column->addLayout(entries);
    // Makes one labelled entry row and returns its edit, named so that it can be found by object
    // name.
    const auto edit = [&](const char *name, const QString &label, const QString &text) {
        auto *e = new QLineEdit(text);
        e->setObjectName(QLatin1String(name));
        entries->addRow(label, e);
        return e;
    };
    NEdit = edit("NEdit", QStringLiteral("Number of fossiliferous horizons:"), QStringLiteral("5"));
    x1Edit = edit("x1Edit", QStringLiteral("Oldest occurrence datum:"), QStringLiteral("0"));
    x2Edit = edit("x2Edit", QStringLiteral("Youngest occurrence datum:"), QStringLiteral("1"));
    computeButton = new QPushButton(QStringLiteral("Compute"));
    computeButton->setObjectName(QStringLiteral("computeButton"));
    column->addWidget(computeButton, 0, Qt::AlignHCenter);
    p_HTMLText = new platform::ResultText;
    p_HTMLText->setObjectName(QStringLiteral("p_HTMLText"));
    column->addWidget(p_HTMLText, 1);
    setview(area);
    connect(computeButton, &QPushButton::clicked, this, &TrangeconfForm::computeButtonClick);
    resize(360, 460);
}

// The input is typed into the window, so no table selection is read and nothing is computed until
// the button is clicked.
void TrangeconfForm::execute() { show(); }

void TrangeconfForm::computeButtonClick()
{
    p_HTMLText->setmarkup(rangeconf::parametrictext(NEdit->text(), x1Edit->text(), x2Edit->text()));
}
