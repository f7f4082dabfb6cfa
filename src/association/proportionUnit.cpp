/*
 * Builds the entry window for one proportion and shows its result as markup. The button passes the
 * three entries as typed to singleproportiontext, which does the parsing and checking, so a
 * refused entry shows its message in place of the result. Nothing is computed until the button is
 * pressed.
 */
#include "association/proportionUnit.h"

#include "association/proportions.h"
#include "platform/numberformat.h"
#include "platform/resultview.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TproportionForm::TproportionForm(QWidget *owner) : TtestForm(owner, QStringLiteral("proportion.html"), 170)
{
    setObjectName(QStringLiteral("proportionForm"));
    setWindowTitle(QStringLiteral("Single proportion"));
    p_HTMLText = new platform::ResultText;
    p_HTMLText->setObjectName(QStringLiteral("p_HTMLText"));
    setview(p_HTMLText);
    // Adds a bold caption and then its edit, so the order of the calls is the order on screen.
    const auto entry = [this](const char *name, const QString &label, const QString &text) {
        auto *caption = addoption(new QLabel(QStringLiteral("<b>") + label + QStringLiteral("</b>")));
        caption->setTextFormat(Qt::RichText);
        auto *edit = addoption(new QLineEdit(text));
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    obsEdit = entry("obsEdit", QStringLiteral("Observed proportion:"), QStringLiteral("0"));
    nEdit = entry("nEdit", QStringLiteral("Total sample size N:"), QStringLiteral("0"));
    // The default goes through numfmt because the entry is read back with numfmt::parse.
    hypEdit = entry("hypEdit", QStringLiteral("Hypothetical proportion:"), numfmt::gen(0.5, 15));
    tcomputeButton = addoption(new QPushButton(QStringLiteral("Compute")));
    tcomputeButton->setObjectName(QStringLiteral("tcomputeButton"));
    connect(tcomputeButton, &QPushButton::clicked, this, &TproportionForm::tcomputeButtonClick);
    resize(520, 300);
}

void TproportionForm::execute()
{
    // Clears an earlier result; the entries keep what was typed.
    p_HTMLText->setmarkup(QString());
    show();
}

void TproportionForm::tcomputeButtonClick()
{
    p_HTMLText->setmarkup(singleproportiontext(obsEdit->text(), nEdit->text(), hypEdit->text()));
}
