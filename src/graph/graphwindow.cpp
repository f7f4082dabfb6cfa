/*
 * Builds the window around one graph view and puts shown results on the clipboard. The constructor
 * makes the paint box, gives it to the form and adds buttons whose clicks are passed on to it.
 * beginplot hands the view a callback into columnsplot, so a re-plot runs the derived dialog's own
 * drawing code. copyresultpage works apart from the window: it searches a page for a known kind of
 * view and copies the first kind it finds.
 */
#include "graph/graphwindow.h"

#include "numlib/parallel.h"
#include "platform/helpUnit.h"
#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"
#include "platform/resulttext.h"
#include "platform/resultview.h"
#include "platform/scene3dview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QToolButton>

namespace {

// The page itself is tried first, since findChild searches only below the widget it is called on.
// A null page gives null.
template <class W> W *findin(QWidget *page)
{
    if (auto *w = qobject_cast<W *>(page))
        return w;
    return page ? page->findChild<W *>() : nullptr;
}

} // namespace

// The order of the tests decides for a page with several views: a graph wins over a grid, a grid
// over a text, a text over a 3D view.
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
        // The text in UTF-8, made on the cores: a matrix of millions of
        // cells (a distance matrix) is copied in one byte per digit. A cell
        // is made in some hundreds of operations.
        if (platform::gridcopyallowed(*grid)) {
            // The leading 200.0 makes the whole product a double, so large cell counts do not
            // overflow; 1000 columns by 1000 rows cost 2e8.
            const double cost = 200.0 * grid->colCount() * grid->rowCount();
            auto *mime = new QMimeData;
            mime->setData(QStringLiteral("text/plain"),
                          platform::gridtoutf8(*grid, [cost](int count, const std::function<void(int)> &work) {
                              parallelpieces(count, cost, work);
                          }));
            clipboard->setMimeData(mime);
        }
    }
    else if (auto *text = findin<platform::ResultText>(page))
        clipboard->setText(htmltotext(text->markup()));
    else if (auto *scene = findin<scene3d::SceneView>(page))
        clipboard->setImage(scene->snapshot());
}

using platform::ButtonImage;

// PaintBox1 is declared before grc and bitmap, so it exists when these references bind to its
// fields; keep that order in the class.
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
