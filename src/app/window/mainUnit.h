#pragma once
// The main window: the data table with its toolbar and the main menu. Its
// data side (the table, the readers, undo) is TmainData, with its files
// TfileData; this class adds the widgets and maps them to it.

#include "files/filedata.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QCheckBox;
class QMenu;
class QComboBox;
class QPushButton;
class QRadioButton;
class QToolButton;
class MainGridView;

class TmainForm : public QMainWindow, public TfileData {
    Q_OBJECT
public:
    explicit TmainForm(QWidget *parent = nullptr);
    ~TmainForm() override;

    void setCaption(const QString &caption) override;
    void setRowAttributesShown(bool shown) override;
    void setColAttributesShown(bool shown) override;
    void setDecimalsShown(int decimals) override;
    void stopEdit() override;
    QWidget *formOwner() override { return this; }

    // Menu commands of this window (the other commands are launchers of
    // their dialogs, see menucommands.h).
    void MenuNewClick();
    void MenuExitClick();
    void MenuItemUndoClick();
    void MenuItemRedoClick();
    void MenuItemCutClick();
    void MenuItemCopyClick();
    void MenuItemPasteClick();
    void MenuItemStratchartClick();
    void MenuItemScript2Click();
    void MenuItemHelp2Click();

    // Toolbar.
    void rowAttribCheckChange();
    void colAttribCheckChange();
    void selectRadioChange();
    void dragRadioChange();
    void bandCheckChange();
    void squareCheckChange();
    void decimalComboChange();
    void recoverButtonClick();

    // The close question; true when the window may close.
    bool FormCloseQuery();

    // The menu item of a caption path ("Edit > Rearrange > Transpose"), or null.
    QAction *menuAction(const QString &path) const;
    // Runs the command a script names ("TRANSPOSE"); false for an unknown name
    // or a command that is not available.
    bool runScriptCommand(const QString &name);
    // Runs a menu command, as the menu's items and scripts do: one that runs
    // out of memory says so and leaves the table's cells as they were.
    void runcommand(void (*launch)(TmainForm &));

    MainGridView *gridView = nullptr; // component name "MainGrid"
    QCheckBox *rowAttribCheck = nullptr;
    QCheckBox *colAttribCheck = nullptr;
    QRadioButton *selectRadio = nullptr;
    QRadioButton *dragRadio = nullptr;
    QToolButton *cutButton = nullptr;
    QToolButton *copyButton = nullptr;
    QToolButton *pasteButton = nullptr;
    QToolButton *selectallButton = nullptr;
    QCheckBox *bandCheck = nullptr;
    QCheckBox *squareCheck = nullptr;
    QPushButton *recoverButton = nullptr;
    QComboBox *decimalCombo = nullptr;

signals:
    // The window has closed: the run ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    // The window opens inside the screen's available area, whatever size
    // and position it was given.
    void showEvent(QShowEvent *event) override;

private:
    // Copy of the selected cells: false when refused (too large for memory).
    bool copyselection();
    void buildToolbar();
    void buildMenu();
    static bool enableByCommands(QMenu *menu);

    QHash<QString, QAction *> menuActions_;
};
