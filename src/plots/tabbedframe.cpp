#include "plots/tabbedframe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QTabBar>
#include <QTabWidget>

TtabbedplotForm::TtabbedplotForm(QWidget *owner, int bitmapWidth, int bitmapHeight, const QString &graphTab,
                                 const QString &helpPage, int panelWidth)
    : TplotForm(owner, bitmapWidth, bitmapHeight, helpPage, panelWidth)
{
    TabControl1 = new QTabWidget(Layout1);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));

    // The paint box and the options panel move from the frame's layout onto
    // the first tab.
    auto *frame = static_cast<QGridLayout *>(Layout1->layout());
    frame->removeWidget(PaintBox1);
    frame->removeWidget(Panel2);
    // The model and fitting dialogs call their graph's tab "Plot" and name it
    // TabItemPlot; the plots keep the name TabItem1 under their own caption.
    TabItem1 = new QWidget;
    TabItem1->setObjectName(graphTab == QLatin1String("Plot") ? QStringLiteral("TabItemPlot")
                                                               : QStringLiteral("TabItem1"));
    auto *page = new QHBoxLayout(TabItem1);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(PaintBox1);
    page->addWidget(Panel2);
    TabControl1->addTab(TabItem1, graphTab);

    frame->addWidget(TabControl1, 0, 0, 1, 2);
    resize(width(), height() + TabControl1->tabBar()->sizeHint().height());
}

QWidget *TtabbedplotForm::addresulttab(const QString &caption, const char *name, QWidget *page)
{
    auto *tab = new QWidget;
    tab->setObjectName(QLatin1String(name));
    auto *layout = new QHBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    TabControl1->addTab(tab, caption);
    return tab;
}

void TtabbedplotForm::addnumberstab()
{
    TMSFMXGrid = new platform::ResultGrid;
    TMSFMXGrid->setObjectName(QStringLiteral("TMSFMXGrid"));
    TabItem2 = addresulttab(QStringLiteral("Numbers"), "TabItem2", TMSFMXGrid);
}

void TtabbedplotForm::copyButtonClick() { copyresultpage(TabControl1->currentWidget()); }

void TtabbedplotForm::shownumbers(const CellStore &cells) { TMSFMXGrid->setcells(cells); }
