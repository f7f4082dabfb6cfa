#include "graph/graphwindow.h"

#include "platform/helpUnit.h"

#include <QToolButton>

using platform::ButtonImage;

TgraphWindow::TgraphWindow(QWidget *owner, int bitmapWidth, int bitmapHeight, const QString &helpPage)
    : TviewForm(owner, 148), PaintBox1(new TgraphView(bitmapWidth, bitmapHeight)), grc(PaintBox1->grc),
      bitmap(PaintBox1->bitmap), helpPage_(helpPage)
{
    setview(PaintBox1);
    graphsetButton = addbutton("graphsetButton", QStringLiteral("Graph settings"), ButtonImage::Settings, printButton);
    connect(graphsetButton, &QToolButton::clicked, this, &TgraphWindow::graphsetButtonClick);
    if (!helpPage.isEmpty()) {
        helpButton = addbutton("helpButton", QStringLiteral("Help"), ButtonImage::Help);
        connect(helpButton, &QToolButton::clicked, this, &TgraphWindow::helpButtonClick);
    }
    resize(bitmapWidth + 148, bitmapHeight + 40);
}

// The graph goes first: its re-plot callback and settings window belong to
// this window.
TgraphWindow::~TgraphWindow() { freegraph(); }

bool TgraphWindow::beginplot() { return PaintBox1->beginplot(this, [this] { columnsplot(); }); }

void TgraphWindow::copyButtonClick() { PaintBox1->copygraph(); }
void TgraphWindow::graphsetButtonClick() { PaintBox1->showsettings(); }
void TgraphWindow::helpButtonClick() { (new ThelpForm(this))->execute(helpPage_); }
