/*
 * Builds the common frame of an analysis window, finds the result that is showing and decides
 * whether a new run may take its input. addtab collects the result pages and showingpage follows
 * them down to the widget that Copy needs. Input is fetched through takecolumnsorgroups or
 * takearray, which both refuse while the task is busy.
 */
#include "analysis/testframe.h"

#include "graph/graphview.h"
#include "graph/graphwindow.h"
#include "platform/helpUnit.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ButtonImage;

TtestForm::TtestForm(QWidget *owner, const QString &helpPage, int panelWidth)
    : TviewForm(owner, panelWidth), task(this), helpPage_(helpPage)
{
    Panel2->setVisible(panelWidth > 0);
    helpButton = addbutton("helpButton", QStringLiteral("Help"), ButtonImage::Help);
    connect(helpButton, &QToolButton::clicked, this, &TtestForm::helpButtonClick);
    AniIndicator1 = new QProgressBar(Panel1);
    AniIndicator1->setObjectName(QStringLiteral("AniIndicator1"));
    AniIndicator1->setFixedWidth(80);
    // The cast is unchecked, so the layout of Panel1 must remain a QHBoxLayout. Index 0 puts the
    // indicator before the buttons.
    static_cast<QHBoxLayout *>(Panel1->layout())->insertWidget(0, AniIndicator1);
    task.setindicator(AniIndicator1);
}

// The graphs go first: their re-plot callbacks and settings windows belong
// to this window.
TtestForm::~TtestForm()
{
    for (TgraphView *view : findChildren<TgraphView *>())
        view->freegraph();
}

namespace {

// A named tab page that holds one content widget, filling it.
class NamedTabPage : public QWidget {
public:
    NamedTabPage(QWidget *content, const char *name) : content_(content)
    {
        setObjectName(QLatin1String(name));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }
    QWidget *content() const { return content_; }

private:
    QWidget *content_;
};

} // namespace

QWidget *TtestForm::addtab(QWidget *content, const QString &caption, const char *tabName)
{
    // The tab control is created with the first tab, so a form that adds none keeps TabControl1
    // null, which showingpage tests.
    if (!TabControl1) {
        TabControl1 = new QTabWidget(Layout1);
        TabControl1->setObjectName(QStringLiteral("TabControl1"));
        setview(TabControl1);
    }
    QWidget *page = tabName ? new NamedTabPage(content, tabName) : content;
    TabControl1->addTab(page, caption);
    return page;
}

// A tab that is itself a tab widget shows its current page, down to the
// page that is visible; a named tab page shows its content.
QWidget *TtestForm::showingpage() const
{
    if (!TabControl1)
        return Layout1;
    QWidget *page = TabControl1->currentWidget();
    for (;;) {
        // NamedTabPage has no Q_OBJECT, hence dynamic_cast rather than qobject_cast. A named page
        // holding a tab widget takes two turns to reach the inner page. An empty tab widget yields
        // null, which fails both casts and is returned.
        if (const auto *named = dynamic_cast<NamedTabPage *>(page))
            page = named->content();
        else if (auto *tabs = qobject_cast<QTabWidget *>(page))
            page = tabs->currentWidget();
        else
            return page;
    }
}

void TtestForm::keepwhenclosed() { setAttribute(Qt::WA_DeleteOnClose, false); }

void TtestForm::copyButtonClick() { copyresultpage(showingpage()); }

void TtestForm::helpButtonClick() { (new ThelpForm(this))->execute(helpPage_); }

bool TtestForm::takecolumnsorgroups(TcolumnsP &taken) { return !task.busy() && getcolumnsorgroups(taken); }

// The busy test comes first, so during a run the selection is not even read and taken stays as it
// was.
bool TtestForm::takearray(TmyarrayP &taken) { return !task.busy() && getarray(taken, false); }
