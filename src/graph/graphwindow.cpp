#include "graph/graphwindow.h"

#include "platform/helpUnit.h"
#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"
#include "platform/resulttext.h"
#include "platform/resultview.h"
#include "platform/scene3dview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QToolButton>

namespace {

template <class W> W *findin(QWidget *page)
{
    if (auto *w = qobject_cast<W *>(page))
        return w;
    return page ? page->findChild<W *>() : nullptr;
}

} // namespace

void copyresultpage(QWidget *page)
{
    if (auto *graph = findin<TgraphView>(page)) {
        graph->copygraph();
        return;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    if (auto *grid = findin<platform::ResultGrid>(page)) {
        if (platform::gridcopyallowed(*grid))
            clipboard->setText(platform::gridtotext(*grid));
    }
    else if (auto *text = findin<platform::ResultText>(page))
        clipboard->setText(htmltotext(text->markup()));
    else if (auto *scene = findin<scene3d::SceneView>(page))
        clipboard->setImage(scene->snapshot());
}

using platform::ButtonImage;

TgraphWindow::TgraphWindow(QWidget *owner, int bitmapWidth, int bitmapHeight, const QString &helpPage,
                           int panelWidth)
    : TviewForm(owner, panelWidth), PaintBox1(new TgraphView(bitmapWidth, bitmapHeight)), grc(PaintBox1->grc),
      bitmap(PaintBox1->bitmap), helpPage_(helpPage)
{
    setview(PaintBox1);
    graphsetButton = addbutton("graphsetButton", QStringLiteral("Graph settings"), ButtonImage::Settings, printButton);
    connect(graphsetButton, &QToolButton::clicked, this, &TgraphWindow::graphsetButtonClick);
    if (!helpPage.isEmpty()) {
        helpButton = addbutton("helpButton", QStringLiteral("Help"), ButtonImage::Help);
        connect(helpButton, &QToolButton::clicked, this, &TgraphWindow::helpButtonClick);
    }
    resize(bitmapWidth + panelWidth, bitmapHeight + 40);
}

// The graph goes first: its re-plot callback and settings window belong to
// this window.
TgraphWindow::~TgraphWindow() { freegraph(); }

bool TgraphWindow::beginplot() { return PaintBox1->beginplot(this, [this] { columnsplot(); }); }

void TgraphWindow::copyButtonClick() { PaintBox1->copygraph(); }
void TgraphWindow::graphsetButtonClick() { PaintBox1->showsettings(); }
void TgraphWindow::helpButtonClick() { (new ThelpForm(this))->execute(helpPage_); }
