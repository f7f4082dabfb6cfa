#pragma once
// The layout of an imported table: where the first field of a line and the
// first line land in the grid. Both the text import dialog and the
// spreadsheet import settings window ask for it with the same two groups of
// radio buttons.

#include "platform/forms.h"

#include <initializer_list>

class QDialog;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QWidget;

// A titled group of radio buttons laid out one below the other, and one
// more button in it.
QGroupBox *newRadioGroup(QWidget *parent, const char *name, const char *caption);
QRadioButton *addRadio(QGroupBox *group, const char *name, const char *caption, bool checked = false);

// Lays out an import dialog: its groups side by side above the buttons
// okButton (with the given caption, the default) and cancelButton "Cancel".
struct DialogButtons {
    QPushButton *ok, *cancel;
};
DialogButtons layOutImportDialog(QDialog *dialog, std::initializer_list<QWidget *> groups, const char *okCaption);

// The "Rows contain" and "Columns contain" groups.
class TableLayoutChoice {
public:
    // Builds the two group boxes as children of parent.
    explicit TableLayoutChoice(QWidget *parent);
    QWidget *rowsGroup() const { return rowsGroup_; }
    QWidget *columnsGroup() const { return columnsGroup_; }

    // Grid column of a line's first field: 4 (data), 3 (name), 2 (symbol), 1 (colour).
    int firstcol() const;
    // Grid row of the first line: 3 (data), 2 (names), 1 (types).
    int firstrow() const;
    // Checks the buttons of a first column and row as above.
    void choose(int firstcol, int firstrow);

    QRadioButton *norowRadio, *rownameRadio, *rowsymRadio, *rowcolorRadio;
    QRadioButton *nocolumnRadio, *columnnameRadio, *columntypeRadio;

private:
    QWidget *rowsGroup_, *columnsGroup_;
};

// Asked before a spreadsheet is read; created once at start-up and keeps
// its choices for the whole run.
class TimportsettingsForm : public Tform {
    Q_OBJECT
public:
    explicit TimportsettingsForm(QWidget *owner = nullptr);
    ~TimportsettingsForm() override;
    TableLayoutChoice layout;
};

// The one instance (made at start-up, or on first use).
extern TimportsettingsForm *importsettingsForm;
