/*
 * Builds a small window that passes three typed counts, unparsed, to countratiotext and shows the
 * markup it returns, be it a result or an error message. Nothing is computed until the button is
 * clicked, and the simulation then runs inside the click handler, so the window waits for it.
 */
#include "association/countratioUnit.h"

#include "association/countratio.h"
#include "platform/resultview.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TcountratioForm::TcountratioForm(QWidget *owner) : TtestForm(owner, QStringLiteral("countratio.html"))
{
    setObjectName(QStringLiteral("countratioForm"));
    setWindowTitle(QStringLiteral("Confidence interval on count ratio"));
    auto *area = new QWidget;
    auto *column = new QVBoxLayout(area);
    auto *title = new QLabel(QStringLiteral("<b>Confidence interval for ratio (a+c)/(b+c)</b>"));
    title->setObjectName(QStringLiteral("Label1"));
    column->addWidget(title);
    auto *entries = new QGridLayout;
    column->addLayout(entries);
    // Puts a label above its field in one grid column and returns the field, which the layout's
    // parent widget owns; the members only point to it.
    const auto entry = [&](const char *name, const QString &label, int col) {
        entries->addWidget(new QLabel(QStringLiteral("<b>") + label + QStringLiteral("</b>")), 0, col);
        auto *edit = new QLineEdit(QStringLiteral("50"));
        edit->setObjectName(QLatin1String(name));
        entries->addWidget(edit, 1, col);
        return edit;
    };
    aEdit = entry("aEdit", QStringLiteral("a:"), 0);
    bEdit = entry("bEdit", QStringLiteral("b:"), 1);
    cEdit = entry("cEdit", QStringLiteral("c:"), 2);
    computeButton = new QPushButton(QStringLiteral("Compute"));
    computeButton->setObjectName(QStringLiteral("computeButton"));
    entries->addWidget(computeButton, 1, 3);
    p_HTMLText = new platform::ResultText;
    p_HTMLText->setObjectName(QStringLiteral("p_HTMLText"));
    // The stretch of 1 gives spare height to the result area.
    column->addWidget(p_HTMLText, 1);
    setview(area);
    connect(computeButton, &QPushButton::clicked, this, &TcountratioForm::compute);
    resize(460, 260);
}

void TcountratioForm::execute() { show(); }

void TcountratioForm::compute() { p_HTMLText->setmarkup(countratiotext(aEdit->text(), bEdit->text(), cEdit->text())); }
