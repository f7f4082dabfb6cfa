#pragma once
// The window of a test or analysis dialog: its results (a result grid, a
// result text, a graph panel, or tabs of them) beside an optional options
// panel (Panel2), above the button row Close, Copy, Print and Help, all in
// Layout1, the part that Print prints. While the dialog's background task
// runs, the busy indicator AniIndicator1 turns at the left of the button
// row; closing the window stops the task (see BackgroundTask).
//
// Copy puts the showing result on the clipboard: a result grid as
// gridtotext, a result text as htmltotext of its markup, a graph as its
// bitmap. Help opens the dialog's page of the manual in a new help window
// owned by the dialog, one per press.

#include "platform/backgroundtask.h"
#include "platform/viewform.h"
#include "table/selection.h"

#include <QString>

class QProgressBar;
class QTabWidget;

class TtestForm : public TviewForm {
    Q_OBJECT
public:
    // helpPage: the dialog's manual page ("unisummary.html"); panelWidth:
    // the width of the options panel, 0 for a dialog without options.
    TtestForm(QWidget *owner, const QString &helpPage, int panelWidth = 0);
    ~TtestForm() override;

    void copyButtonClick() override;
    void helpButtonClick();

    QToolButton *helpButton = nullptr;
    QProgressBar *AniIndicator1 = nullptr;
    QTabWidget *TabControl1 = nullptr; // only in a dialog with tabs

protected:
    // The result area is one widget (setview) or a tab control of pages.
    using TviewForm::setview;
    // Adds content as a tab under caption and returns the tab page. With a
    // tabName the tab page is a widget of that name of its own, holding the
    // content, so that the content keeps its own name; without one the
    // content is the tab page.
    QWidget *addtab(QWidget *content, const QString &caption, const char *tabName = nullptr);
    // The page that Copy copies: the showing tab (the showing page of nested
    // tab widgets), else the view.
    QWidget *showingpage() const;
    // For a window made once at start-up: closing hides it, it is not freed.
    void keepwhenclosed();

    // The dialog's one background computation; closing the window stops it.
    platform::BackgroundTask task;
    // The selection's columns or groups for a new run; false (and nothing
    // taken) while the task runs or when the selection is refused.
    bool takecolumnsorgroups(TcolumnsP &taken);
    // The selection as one matrix for a new run (getarray, empty refused);
    // false (and nothing taken) while the task runs or when it is refused.
    bool takearray(TmyarrayP &taken);

private:
    QString helpPage_;
};
