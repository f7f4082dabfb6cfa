/*
 * Lets the user pick a source and a target format and shows the selection converted in a grid.
 * execute takes and checks the selection, keeps it in arr and shows the window; goButtonClick
 * hands arr and the two chosen row numbers to convertcoordinates and shows its cells or its
 * message. Each press starts again from arr, so conversions do not build on one another.
 */
#include "spatial/coordtransUnit.h"

#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "spatial/coordtrans.h"

#include <QLabel>
#include <QListWidget>
#include <QToolButton>

namespace coordtransform {

QListWidget *formatlist(const char *name)
{
    auto *list = named(new QListWidget, name);
    // The items stand in the order of Coordformat, so a row number serves as the format value
    // without a lookup.
    list->addItems(coordformatnames());
    return list;
}

} // namespace coordtransform

TcoordtransForm::TcoordtransForm(QWidget *owner) : TtestForm(owner, QStringLiteral("coordtrans.html"), 200)
{
    setObjectName(QStringLiteral("coordtransForm"));
    setWindowTitle(QStringLiteral("Map coordinate transformation"));
    addoption(new QLabel(QStringLiteral("Convert from")));
    fromListBox = addoption(coordtransform::formatlist("fromListBox"));
    addoption(new QLabel(QStringLiteral("--->")));
    addoption(new QLabel(QStringLiteral("Convert to")));
    toListBox = addoption(coordtransform::formatlist("toListBox"));
    goButton = addoption(named(new QToolButton, "goButton"));
    goButton->setText(QStringLiteral("Convert"));
    connect(goButton, &QToolButton::clicked, this, &TcoordtransForm::goButtonClick);
    outGrid = named(new platform::ResultGrid, "outGrid");
    setview(outGrid);
    resize(720, 420);
}

void TcoordtransForm::execute()
{
    TmyarrayP taken;
    if (!getarray(taken, false))
        return;
    if (taken->numcolumns < 2) {
        platform::showError(QStringLiteral("At least two columns required"));
        return;
    }
    arr = std::move(taken);
    fromListBox->setCurrentRow(0);
    toListBox->setCurrentRow(0);
    show();
}

void TcoordtransForm::goButtonClick()
{
    if (!arr)
        return;
    // currentRow is -1 when nothing is chosen, which would index before the start of the table in
    // coordcolumns.
    if (fromListBox->currentRow() < 0 || toListBox->currentRow() < 0) {
        platform::showError(QStringLiteral("Please select source and target formats"));
        return;
    }
    const Coordconversion result = convertcoordinates(*arr, fromListBox->currentRow(), toListBox->currentRow());
    // A refusal carries no cells, so returning here leaves the earlier result in the grid.
    if (!result.error.isEmpty()) {
        platform::showError(result.error);
        return;
    }
    outGrid->beginupdate();
    outGrid->setcells(result.cells);
    outGrid->endupdate();
    if (!result.notice.isEmpty())
        platform::showInformation(result.notice);
}
