#pragma once
// Edit > "Remove uninformative rows/columns ...": deletes the data rows and
// columns that are all zero, all missing, hold a single non-zero value or
// one constant value, as ticked.

#include "platform/forms.h"

class QCheckBox;
class TmainData;

struct UninformativeKinds {
    bool allZeroRows = false, allMissingRows = false, singletonRows = false, constantRows = false;
    bool allZeroColumns = false, allMissingColumns = false, singletonColumns = false, constantColumns = false;
};

// Columns first (group columns never), then rows; one undo step, also when
// nothing matched.
void removeUninformative(TmainData &d, const UninformativeKinds &kinds);

class TremovenodataForm : public Tform {
    Q_OBJECT
public:
    explicit TremovenodataForm(QWidget *owner = nullptr);
    void execute();

private:
    void computeButtonClick();

    QCheckBox *allzerorowCheck, *allmissrowCheck, *singletonrowCheck, *constantrowCheck;
    QCheckBox *allzerocolumnCheck, *allmisscolumnCheck, *singletoncolumnCheck, *constantcolumnCheck;
};
