/*
 * Builds a dialog with one captioned list per column type, and finds the list and the count that
 * belong to a type. Its tables are indexed by the value of mixedtype, so captions, names, lists
 * and counts must all keep the same order. counttypes relies on the lists that the constructor
 * makes.
 */
#include "numlib/mixeddistUnit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

TmixeddistForm::TmixeddistForm(QWidget *owner) : Tform(owner)
{
    setObjectName("mixeddistForm");
    setWindowTitle("Mixed distance");
    setFixedSize(283, 276);
    const char *captions[mixedtypes] = {"Continuous or unspecified variables", "Ordinal variates", "Nominal variates",
                                        "Binary variates"};
    const char *names[mixedtypes] = {"contCombo", "ordinalCombo", "nominalCombo", "binaryCombo"};
    QComboBox **combos[mixedtypes] = {&contCombo, &ordinalCombo, &nominalCombo, &binaryCombo};
    for (int t = 0; t < mixedtypes; ++t) {
        auto *label = new QLabel(captions[t], this);
        label->setGeometry(40, 16 + 56 * t, 230, 17);
        auto *combo = new QComboBox(this);
        combo->setObjectName(names[t]);
        combo->addItems(mixedmeasureitems(mixedtype(t)));
        combo->setCurrentIndex(0);
        combo->setGeometry(40, 34 + 56 * t, 201, 24);
        *combos[t] = combo;
    }
    auto *closeButton = new QPushButton("Close", this);
    closeButton->setObjectName("closeButton");
    closeButton->setGeometry(108, 240, 80, 24);
    connect(closeButton, &QPushButton::clicked, this, &TmixeddistForm::closeButtonClick);
}

// Adds to the counts already there, so a second call accumulates; a string for which mixedtypeof
// returns false is skipped.
void TmixeddistForm::counttypes(const QStringList &datatypes)
{
    for (const QString &t : datatypes) {
        mixedtype type;
        if (mixedtypeof(t, type))
            ++count(type);
    }
    for (int t = 0; t < mixedtypes; ++t)
        combo(mixedtype(t))->setEnabled(count(mixedtype(t)) > 0);
}

// Hands out the member itself, so that counttypes can raise it through the reference.
int &TmixeddistForm::count(mixedtype type)
{
    int *counts[mixedtypes] = {&numcont, &numord, &numnom, &numbin};
    return *counts[int(type)];
}

QComboBox *TmixeddistForm::combo(mixedtype type) const
{
    QComboBox *const combos[mixedtypes] = {contCombo, ordinalCombo, nominalCombo, binaryCombo};
    return combos[int(type)];
}

void TmixeddistForm::closeButtonClick() { close(); }
