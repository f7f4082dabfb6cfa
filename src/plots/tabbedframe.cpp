#include "plots/tabbedframe.h"

#include "platform/resulttext.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QTabBar>
#include <QTabWidget>

TtabbedplotForm::TtabbedplotForm(QWidget *owner, int bitmapWidth, int bitmapHeight, const QString &graphTab,
                                 const QString &helpPage)
    : TplotForm(owner, bitmapWidth, bitmapHeight, helpPage)
{
    TabControl1 = new QTabWidget(Layout1);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));

    // The paint box and the options panel move from the frame's layout onto
    // the first tab.
    auto *frame = static_cast<QGridLayout *>(Layout1->layout());
    frame->removeWidget(PaintBox1);
    frame->removeWidget(Panel2);
    TabItem1 = new QWidget;
    TabItem1->setObjectName(QStringLiteral("TabItem1"));
    auto *page = new QHBoxLayout(TabItem1);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(PaintBox1);
    page->addWidget(Panel2);
    TabControl1->addTab(TabItem1, graphTab);

    TabItem2 = new QWidget;
    TabItem2->setObjectName(QStringLiteral("TabItem2"));
    TMSFMXGrid = new platform::ResultGrid(TabItem2);
    TMSFMXGrid->setObjectName(QStringLiteral("TMSFMXGrid"));
    auto *numbers = new QHBoxLayout(TabItem2);
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->addWidget(TMSFMXGrid);
    TabControl1->addTab(TabItem2, QStringLiteral("Numbers"));

    frame->addWidget(TabControl1, 0, 0, 1, 2);
    resize(width(), height() + TabControl1->tabBar()->sizeHint().height());
}

void TtabbedplotForm::copyButtonClick()
{
    if (TabControl1->currentWidget() != TabItem2) {
        TplotForm::copyButtonClick();
        return;
    }
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(gridtotext(TMSFMXGrid->cells()));
}

void TtabbedplotForm::shownumbers(const CellStore &cells) { TMSFMXGrid->setcells(cells); }
