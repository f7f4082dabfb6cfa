/*
 * Builds the radio buttons that ask at which grid column and row an imported table starts, and a
 * small dialog that shows them. TableLayoutChoice makes its two groups as children of a dialog,
 * and layOutImportDialog then places them above the buttons. firstcol and firstrow turn the
 * checked buttons into grid numbers, and choose goes the other way. The buttons themselves hold
 * the choice, so there is no second copy to keep in step.
 */
#include "files/importsettingsUnit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

TimportsettingsForm *importsettingsForm = nullptr;

QGroupBox *newRadioGroup(QWidget *parent, const char *name, const char *caption)
{
    auto *group = new QGroupBox(QString::fromLatin1(caption), parent);
    group->setObjectName(QString::fromLatin1(name));
    new QVBoxLayout(group);
    return group;
}

QRadioButton *addRadio(QGroupBox *group, const char *name, const char *caption, bool checked)
{
    // Radio buttons with the same parent exclude each other, so the group as parent keeps the
    // choice of rows apart from that of columns.
    auto *radio = new QRadioButton(QString::fromLatin1(caption), group);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setChecked(checked);
    // Needs the layout that newRadioGroup gave the group.
    group->layout()->addWidget(radio);
    return radio;
}

DialogButtons layOutImportDialog(QDialog *dialog, std::initializer_list<QWidget *> groups, const char *okCaption)
{
    auto *ok = new QPushButton(QString::fromLatin1(okCaption), dialog);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *row = new QHBoxLayout;
    for (QWidget *group : groups)
        row->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *main = new QVBoxLayout(dialog);
    // addLayout hands the row over to the dialog's main layout, so it needs no delete.
    main->addLayout(row);
    main->addLayout(buttons);
    return {ok, cancel};
}

TableLayoutChoice::TableLayoutChoice(QWidget *parent)
{
    auto *rows = newRadioGroup(parent, "rowsGroup", "Rows contain");
    norowRadio = addRadio(rows, "norowRadio", "Only data cells");
    rownameRadio = addRadio(rows, "rownameRadio", "Names, data", true);
    rowsymRadio = addRadio(rows, "rowsymRadio", "Symbols, names, data");
    rowcolorRadio = addRadio(rows, "rowcolorRadio", "Colors, symbols, names, data");
    auto *columns = newRadioGroup(parent, "columnsGroup", "Columns contain");
    nocolumnRadio = addRadio(columns, "nocolumnRadio", "Only data cells");
    columnnameRadio = addRadio(columns, "columnnameRadio", "Names, data", true);
    columntypeRadio = addRadio(columns, "columntypeRadio", "Types, names, data");
    rowsGroup_ = rows;
    columnsGroup_ = columns;
}

int TableLayoutChoice::firstcol() const
{
    if (norowRadio->isChecked())
        return 4;
    if (rowsymRadio->isChecked())
        return 2;
    if (rowcolorRadio->isChecked())
        return 1;
    return 3;
}

int TableLayoutChoice::firstrow() const
{
    if (nocolumnRadio->isChecked())
        return 3;
    if (columntypeRadio->isChecked())
        return 1;
    return 2;
}

void TableLayoutChoice::choose(int firstcol, int firstrow)
{
    // Index 0 stands for grid column 1, so firstcol 3 checks rownameRadio. Numbers out of range go
    // to the nearest end: 0 checks rowcolorRadio, 9 checks norowRadio.
    QRadioButton *const rows[] = {rowcolorRadio, rowsymRadio, rownameRadio, norowRadio};
    QRadioButton *const columns[] = {columntypeRadio, columnnameRadio, nocolumnRadio};
    rows[std::clamp(firstcol, 1, 4) - 1]->setChecked(true);
    columns[std::clamp(firstrow, 1, 3) - 1]->setChecked(true);
}

TimportsettingsForm::TimportsettingsForm(QWidget *owner) : Tform(owner), layout(this)
{
    setObjectName(QStringLiteral("importsettingsForm"));
    setWindowTitle(QStringLiteral("Form1"));
    const DialogButtons buttons = layOutImportDialog(this, {layout.rowsGroup(), layout.columnsGroup()}, "OK");
    connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TimportsettingsForm::~TimportsettingsForm()
{
    // Another form may be the shared one, so a form clears the pointer only when it is its own.
    if (importsettingsForm == this)
        importsettingsForm = nullptr;
}
