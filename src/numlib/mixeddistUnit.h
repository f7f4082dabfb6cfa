#pragma once
// The options dialog of the mixed-data distance: one measure per column
// type, each list enabled only when the data hold columns of that type. It
// is shown modally by distmixed and only read afterwards; there is no
// Cancel, so however it is closed the lists' current entries are used.

#include "numlib/distmixed.h"
#include "platform/forms.h"

class QComboBox;

class TmixeddistForm : public Tform {
    Q_OBJECT
public:
    explicit TmixeddistForm(QWidget *owner = nullptr);

    // Columns of each type counted by counttypes.
    int numcont = 0, numord = 0, numnom = 0, numbin = 0;

    // Counts the type strings and disables the lists of absent types.
    void counttypes(const QStringList &datatypes);

    int &count(mixedtype type);
    QComboBox *combo(mixedtype type) const;

    QComboBox *contCombo = nullptr;
    QComboBox *ordinalCombo = nullptr;
    QComboBox *nominalCombo = nullptr;
    QComboBox *binaryCombo = nullptr;

private:
    void closeButtonClick();
};
