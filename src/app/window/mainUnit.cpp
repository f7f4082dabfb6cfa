/*
 * Builds the main window around one grid view and ties its menu, toolbar and close handling to the
 * table data it inherits. Menu items and the toolbar's edit buttons end a running edit and go
 * through runcommand, which can put the table's cells back when memory runs out; scripts enter at
 * runcommand too. Display settings travel both ways: a toolbar slot calls the TmainData method
 * directly, while a change from the data side arrives through the virtual setter, which also
 * updates the widget with its signals blocked. The constructor needs the view first, then the
 * toolbar, then the menu, because buildMenu connects the buttons that buildToolbar made.
 */
#include "app/window/mainUnit.h"

#include "table/gridclipboard.h"
#include "app/window/maingrid.h"
#include "app/window/menucommands.h"
#include "platform/backgroundtask.h"
#include "platform/formparts.h"
#include "platform/forms.h"
#include "platform/helpUnit.h"
#include "platform/memoryfailure.h"
#include "platform/modal.h"
#include "script/scriptUnit.h"
#include "strat/stratchartUnit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QGroupBox *groupBox(const char *name, const QString &title, QWidget *parent)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

} // namespace

TmainForm::TmainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("mainForm"));
    setCaption(caption());
    // The callback reports later changes of the flag only, so the line after it passes on the
    // state the flag has now.
    dirtyflag.changed = [this](bool unsaved) { setWindowModified(unsaved); };
    setWindowModified(dirtyflag);
    gridView = new MainGridView(*this, this);
    setCentralWidget(gridView);
    connect(gridView, &MainGridView::fileDropped, this, [this](const QString &file) { openfile(file); });
    buildToolbar();
    buildMenu();
    // The added 73 equals the fixed height of the toolbar strip, so the window starts at 768 by
    // 649.
    resize(768, 576 + 73);
}

TmainForm::~TmainForm()
{
    // The callback captures this window, and the flag belongs to a base class that is destroyed
    // after this body. Clearing it keeps a late change from calling into a window that is half
    // gone.
    dirtyflag.changed = nullptr;
    // The view goes first: it listens to the table that TmainData owns.
    delete gridView;
    // stopEdit and setDecimalsShown test this pointer, so null makes them skip the deleted view.
    gridView = nullptr;
}

// Qt replaces [*] in a title by its unsaved mark while windowModified is set, which the dirtyflag
// callback does. A title set without this placeholder would have no place for the mark.
void TmainForm::setCaption(const QString &caption)
{
    TmainData::setCaption(caption);
    // The desktop marks the title while the table has unsaved changes.
    setWindowTitle(caption + QLatin1String("[*]"));
}

// The data side calls this override, while the check box's own slot calls the TmainData version.
// The blocker keeps setChecked from running that slot, which would scroll the table and set the
// same state a second time.
void TmainForm::setRowAttributesShown(bool shown)
{
    TmainData::setRowAttributesShown(shown);
    if (rowAttribCheck) {
        const QSignalBlocker block(rowAttribCheck);
        rowAttribCheck->setChecked(shown);
    }
}

void TmainForm::setColAttributesShown(bool shown)
{
    TmainData::setColAttributesShown(shown);
    if (colAttribCheck) {
        const QSignalBlocker block(colAttribCheck);
        colAttribCheck->setChecked(shown);
    }
}

void TmainForm::stopEdit()
{
    if (gridView)
        gridView->stopEdit();
}

// The combo's entries start with "-" for -1, so the index is the number of decimals plus one: 2
// decimals select index 3, the entry "2". Cells are formatted when they are painted, so a redraw
// is enough to show the change.
void TmainForm::setDecimalsShown(int decimals)
{
    TmainData::setDecimalsShown(decimals);
    if (decimalCombo) {
        const QSignalBlocker block(decimalCombo);
        decimalCombo->setCurrentIndex(decimals + 1);
    }
    if (gridView)
        gridView->redrawCells();
}

// ---- Layout ----

void TmainForm::buildToolbar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    auto *strip = new QWidget(bar);
    strip->setFixedHeight(73);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(4, 0, 4, 0);

    QGroupBox *show = groupBox("gridGroupBox", QStringLiteral("Show"), strip);
    auto *showLayout = new QVBoxLayout(show);
    rowAttribCheck = named(new QCheckBox(QStringLiteral("Row attributes"), show), "rowAttribCheck");
    colAttribCheck = named(new QCheckBox(QStringLiteral("Column attributes"), show), "colAttribCheck");
    showLayout->addWidget(rowAttribCheck);
    showLayout->addWidget(colAttribCheck);

    QGroupBox *click = groupBox("selGroup", QStringLiteral("Click mode"), strip);
    auto *clickLayout = new QVBoxLayout(click);
    selectRadio = named(new QRadioButton(QStringLiteral("Select"), click), "selectRadio");
    dragRadio = named(new QRadioButton(QStringLiteral("Drag rows/columns"), click), "dragRadio");
    selectRadio->setChecked(true);
    clickLayout->addWidget(selectRadio);
    clickLayout->addWidget(dragRadio);

    QGroupBox *edit = groupBox("editGroupBox", QStringLiteral("Edit"), strip);
    auto *editLayout = new QHBoxLayout(edit);
    auto editButton = [&](const char *name, const char *caption, const char *icon) {
        auto *button = named(new QToolButton(edit), name);
        button->setText(QLatin1String(caption));
        button->setIcon(QIcon::fromTheme(QLatin1String(icon)));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        editLayout->addWidget(button);
        return button;
    };
    cutButton = editButton("cutButton", " Cut", "edit-cut");
    copyButton = editButton("copyButton", " Copy", "edit-copy");
    pasteButton = editButton("pasteButton", " Paste", "edit-paste");
    selectallButton = editButton("selectallButton", " Select all", "edit-select-all");

    QGroupBox *view = groupBox("viewGroupBox", QStringLiteral("View"), strip);
    auto *viewLayout = new QHBoxLayout(view);
    auto *checks = new QVBoxLayout;
    bandCheck = named(new QCheckBox(QStringLiteral("Bands"), view), "bandCheck");
    squareCheck = named(new QCheckBox(QStringLiteral("Binary"), view), "squareCheck");
    checks->addWidget(bandCheck);
    checks->addWidget(squareCheck);
    viewLayout->addLayout(checks);
    recoverButton = named(new QPushButton(QStringLiteral("Recover windows"), view), "recoverButton");
    viewLayout->addWidget(recoverButton);
    viewLayout->addWidget(new QLabel(QStringLiteral("Decimals:"), view));
    decimalCombo = named(new QComboBox(view), "decimalCombo");
    // The order of these entries is fixed by the arithmetic in setDecimalsShown and
    // decimalComboChange: index 0 stands for -1, index 1 for no decimals, and so on up to index 5
    // for 4.
    decimalCombo->addItems({"-", "0", "1", "2", "3", "4"});
    viewLayout->addWidget(decimalCombo);

    for (QWidget *box : {show, click, edit, view})
        row->addWidget(box);
    row->addStretch();
    bar->addWidget(strip);
    addToolBar(Qt::TopToolBarArea, bar);

    // The signals are connected last, so checking selectRadio and filling decimalCombo above do
    // not run slots that would change the grid while the toolbar is being built.
    connect(rowAttribCheck, &QCheckBox::toggled, this, &TmainForm::rowAttribCheckChange);
    connect(colAttribCheck, &QCheckBox::toggled, this, &TmainForm::colAttribCheckChange);
    connect(selectRadio, &QRadioButton::toggled, this, &TmainForm::selectRadioChange);
    connect(dragRadio, &QRadioButton::toggled, this, &TmainForm::dragRadioChange);
    connect(bandCheck, &QCheckBox::toggled, this, &TmainForm::bandCheckChange);
    connect(squareCheck, &QCheckBox::toggled, this, &TmainForm::squareCheckChange);
    connect(decimalCombo, &QComboBox::currentIndexChanged, this, &TmainForm::decimalComboChange);
    connect(recoverButton, &QPushButton::clicked, this, &TmainForm::recoverButtonClick);
}

// Builds the menu tree from caption paths. "Edit > Rearrange > Transpose" gives the menus "Edit"
// and "Edit > Rearrange" and the item "Transpose" in the second. Each path needs at least one menu
// caption before the item's own, since the item is added to the last menu found.
void TmainForm::buildMenu()
{
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    QHash<QString, QMenu *> menus;
    for (const MenuCommand &command : menuCommands()) {
        const QStringList captions = QString::fromUtf8(command.path).split(QStringLiteral(" > "));
        QMenu *menu = nullptr;
        QString path;
        for (qsizetype k = 0; k + 1 < captions.size(); ++k) {
            path += (k ? QStringLiteral(" > ") : QString()) + captions[k];
            // The key is the whole path so far, so equal captions under different menus stay
            // separate menus. Indexing inserts a null pointer for a new path, and the reference
            // lets the new menu be stored in its place.
            QMenu *&found = menus[path];
            if (!found)
                found = menu ? menu->addMenu(captions[k]) : bar->addMenu(captions[k]);
            menu = found;
        }
        QAction *action = menu->addAction(captions.last());
        action->setObjectName(QString::fromUtf8(command.name));
        if (*command.shortcut)
            action->setShortcut(QKeySequence(QString::fromUtf8(command.shortcut)));
        action->setEnabled(command.launch != nullptr);
        // A command works on the table as shown: an edit in progress ends first.
        if (command.launch)
            connect(action, &QAction::triggered, this, [this, launch = command.launch] {
                stopEdit();
                runcommand(launch);
            });
        menuActions_.insert(QString::fromUtf8(command.path), action);
    }
    // This runs after all items exist, because a menu's state is worked out from the items below
    // it.
    for (QAction *top : bar->actions())
        if (top->menu())
            enableByCommands(top->menu());
    // The toolbar's edit buttons do what the Edit menu does.
    const std::pair<QToolButton *, const char *> buttons[] = {{cutButton, "Edit > Cut"},
                                                             {copyButton, "Edit > Copy"},
                                                             {pasteButton, "Edit > Paste"},
                                                             {selectallButton, "Edit > Select all"}};
    // A click triggers the menu's action, so the button also gets the end of a running edit and
    // the protection of runcommand. The enabled state is copied once here, and the four paths must
    // match menu paths exactly, since the action found is used without a null test.
    for (const auto &[button, path] : buttons) {
        QAction *action = menuAction(QLatin1String(path));
        button->setEnabled(action->isEnabled());
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
    }
}

// A command that runs out of memory ends with "Not enough memory for this
// command", the table's cells as they were before it: the snapshot shares
// its columns with the table until the command writes them. A table that
// replaced this one during the command (a file it opened) is left as it is.
void TmainForm::runcommand(void (*launch)(TmainForm &))
{
    const TableStamp read = stamp();
    const CellStore before = MainGrid.snapshot();
    // A command that fails between beginUpdate and endUpdate leaves the grid's updates nested
    // deeper than before. If the depth was 0 and is 2 at the failure, two endUpdate calls bring it
    // back to 0 before the cells are restored.
    const int updates = MainGrid.updateDepth();
    const bool undoing = doundo;
    platform::withinmemory([&] { launch(*this); }, QStringLiteral("this command"), [&] {
        while (MainGrid.updateDepth() > updates)
            MainGrid.endUpdate();
        doundo = undoing;
        // Cells are put back only into the table the command started with, and only if they differ
        // from the snapshot, so a command that failed before writing causes no restore.
        if (replacedSince(read).isEmpty() && !MainGrid.cells().sameCells(before))
            MainGrid.restoreCells(before);
    });
}

// A menu none of whose commands can run is shown disabled; true when one can.
bool TmainForm::enableByCommands(QMenu *menu)
{
    bool any = false;
    for (QAction *action : menu->actions()) {
        // The recursive call stands before "|| any" on purpose. The other way round, the first
        // runnable item would cut the evaluation short and later submenus would not have their own
        // state set.
        if (action->menu())
            any = enableByCommands(action->menu()) || any;
        else if (!action->isSeparator() && action->isEnabled())
            any = true;
    }
    menu->menuAction()->setEnabled(any);
    return any;
}

QAction *TmainForm::menuAction(const QString &path) const { return menuActions_.value(path); }

bool TmainForm::runScriptCommand(const QString &name)
{
    // The name must match exactly, including case. The test for a non-empty scriptName keeps an
    // empty name from matching a command that scripts cannot call.
    for (const MenuCommand &command : menuCommands())
        if (name == QLatin1String(command.scriptName) && *command.scriptName) {
            if (!command.launch)
                return false;
            runcommand(command.launch);
            return true;
        }
    return false;
}

// ---- Life of the window ----

bool TmainForm::FormCloseQuery()
{
    return settleUnsavedChanges(QStringLiteral("quitting"));
}

void TmainForm::closeEvent(QCloseEvent *event)
{
    // A running script stops first; the question comes once it has ended.
    if (scriptForm && scriptForm->running()) {
        // This close is refused for now. When the script has ended, close() sends a new close
        // event, which finds no running script and goes on to the question about unsaved changes.
        scriptForm->stopThen([this] { close(); });
        event->ignore();
        return;
    }
    stopEdit(); // a value still being typed counts as a change
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Nothing is shut down before this point, so a user who answers the question by staying keeps
    // the background computations running.
    event->accept();
    platform::BackgroundTask::stopall(); // no window's computation outlives the quit
    emit closed();
}

void TmainForm::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Those leave the window where the user put it.
    if (!event->spontaneous())
        keepwithinscreen(this);
    QMainWindow::showEvent(event);
}

void TmainForm::MenuNewClick()
{
    // The question comes before anything is changed, so a refusal leaves the table, its path and
    // its undo history as they are.
    if (!settleUnsavedChanges(QStringLiteral("starting a new table")))
        return;
    initializeGrid();
    PathName = QStringLiteral("Untitled");
    setCaption(PathName);
    startundohistory();
    // A new, empty table counts as unsaved.
    markneversaved();
}

void TmainForm::MenuExitClick() { close(); }

// ---- Edit ----

void TmainForm::MenuItemUndoClick() { undo(); }
void TmainForm::MenuItemRedoClick() { redo(); }

void TmainForm::MenuItemCopyClick() { copyselection(); }

// Copy and Cut share this. The size is checked before the text is built, so a refused copy leaves
// the clipboard's contents alone, and the result tells Cut whether it may empty the cells.
bool TmainForm::copyselection()
{
    gridView->setFocus(); // ends a running edit
    if (!selectedCellsFit(*this))
        return false;
    QApplication::clipboard()->setText(selectedCellsText(*this));
    return true;
}

// Cells whose copy was refused are not emptied.
void TmainForm::MenuItemCutClick()
{
    if (!copyselection())
        return;
    clearSelectedCells(*this);
}

void TmainForm::MenuItemPasteClick()
{
    // Taking the focus ends a running edit first, so a half-typed value cannot be entered later
    // over the pasted cells.
    gridView->setFocus();
    const QString text = QApplication::clipboard()->text();
    if (!text.isEmpty())
        pasteCells(*this, text);
}

// ---- Windows made at start-up, help ----

void TmainForm::MenuItemStratchartClick()
{
    if (stratchartForm)
        stratchartForm->execute();
}

void TmainForm::MenuItemScript2Click()
{
    if (scriptForm)
        scriptForm->execute();
}

void TmainForm::MenuItemHelp2Click() { (new ThelpForm(this))->execute(QStringLiteral("index.html")); }

// ---- Toolbar ----

// Shown attribute columns (rows) come into view; hidden ones leave the first
// data column (row) at the left (top).
void TmainForm::rowAttribCheckChange()
{
    const bool shown = rowAttribCheck->isChecked();
    // With FirstDataCol as the limit, hiding moves a left column that lies among the attributes to
    // the first data column, while one further right stays. This is set before the columns change,
    // because applyLayout scrolls to the grid's own top left cell.
    MainGrid.setTopLeft(shown ? 1 : std::max(MainGrid.leftCol(), FirstDataCol), MainGrid.topRow());
    TmainData::setRowAttributesShown(shown);
    gridView->redrawCells();
}

void TmainForm::colAttribCheckChange()
{
    const bool shown = colAttribCheck->isChecked();
    MainGrid.setTopLeft(MainGrid.leftCol(), shown ? 1 : std::max(MainGrid.topRow(), FirstDataRow));
    TmainData::setColAttributesShown(shown);
    gridView->redrawCells();
}

void TmainForm::selectRadioChange()
{
    // Switching between the two radio buttons makes both emit toggled. The one being switched off
    // returns here, so only the newly chosen mode is applied.
    if (!selectRadio->isChecked())
        return;
    gridView->setDragging(false);
    MainGrid.setSelectionMode(SelectionMode::DisjunctColumns);
}

void TmainForm::dragRadioChange()
{
    if (!dragRadio->isChecked())
        return;
    gridView->setDragging(true);
    // In mode None applySelection marks no cells, and the headers' dragging flag makes a press
    // start a move instead of a pick.
    MainGrid.setSelectionMode(SelectionMode::None);
}

void TmainForm::bandCheckChange() { gridView->setAlternatingRowColors(bandCheck->isChecked()); }

void TmainForm::squareCheckChange()
{
    // The delegate reads this flag each time it paints a cell; the stored values do not change, so
    // no model signal is needed.
    gridView->gridModel().binarySquares = squareCheck->isChecked();
    gridView->redrawCells();
}

void TmainForm::decimalComboChange()
{
    // This is the inverse of setDecimalsShown: index 0 gives -1 and index 3 gives 2. The TmainData
    // version is called because the combo already shows the new choice.
    TmainData::setDecimalsShown(decimalCombo->currentIndex() - 1);
    gridView->redrawCells();
}

// Dialogs lost behind the main window come to the front, in creation order.
void TmainForm::recoverButtonClick()
{
    // Each raise puts a form above those raised before it, so the last visible form in the list
    // ends on top.
    for (Tform *form : Tform::screenForms())
        if (form->isVisible())
            form->raise();
}
