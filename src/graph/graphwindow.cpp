#include "graph/graphwindow.h"

#include "platform/helpUnit.h"
#include "platform/printing.h"
#include "platform/speedbutton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ButtonImage;
using platform::speedbutton;

TgraphWindow::TgraphWindow(QWidget *owner, int bitmapWidth, int bitmapHeight, const QString &helpPage)
    : Tform(owner), PaintBox1(new TgraphView(bitmapWidth, bitmapHeight)), grc(PaintBox1->grc), bitmap(PaintBox1->bitmap),
      helpPage_(helpPage)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Layout1 = new QWidget(this);
    Layout1->setObjectName(QStringLiteral("Layout1"));
    outer->addWidget(Layout1);

    Panel2 = new QWidget(Layout1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(148);
    options_ = new QVBoxLayout(Panel2);
    options_->setContentsMargins(6, 6, 6, 6);
    options_->addStretch();

    Panel1 = new QWidget(Layout1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(40);
    auto *buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(6, 4, 6, 4);
    closeButton = speedbutton(Panel1, "closeButton", QStringLiteral("Close"), ButtonImage::Close);
    copyButton = speedbutton(Panel1, "copyButton", QStringLiteral("Copy"), ButtonImage::Copy);
    graphsetButton = speedbutton(Panel1, "graphsetButton", QStringLiteral("Graph settings"), ButtonImage::Settings);
    printButton = speedbutton(Panel1, "printButton", QStringLiteral("Print"), ButtonImage::Print);
    for (QToolButton *b : {closeButton, copyButton, graphsetButton, printButton})
        buttons->addWidget(b);
    if (!helpPage.isEmpty()) {
        helpButton = speedbutton(Panel1, "helpButton", QStringLiteral("Help"), ButtonImage::Help);
        buttons->addWidget(helpButton);
        connect(helpButton, &QToolButton::clicked, this, &TgraphWindow::helpButtonClick);
    }
    buttons->addStretch();
    connect(closeButton, &QToolButton::clicked, this, &TgraphWindow::closeButtonClick);
    connect(copyButton, &QToolButton::clicked, this, &TgraphWindow::copyButtonClick);
    connect(graphsetButton, &QToolButton::clicked, this, &TgraphWindow::graphsetButtonClick);
    connect(printButton, &QToolButton::clicked, this, &TgraphWindow::printButtonClick);

    auto *grid = new QGridLayout(Layout1);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(PaintBox1, 0, 0);
    grid->addWidget(Panel2, 0, 1);
    grid->addWidget(Panel1, 1, 0, 1, 2);
    resize(bitmapWidth + 148, bitmapHeight + 40);
}

// The graph goes first: its re-plot callback and settings window belong to
// this window.
TgraphWindow::~TgraphWindow() { freegraph(); }

bool TgraphWindow::beginplot() { return PaintBox1->beginplot(this, [this] { columnsplot(); }); }

void TgraphWindow::addoptionwidget(QWidget *control)
{
    control->setParent(Panel2);
    options_->insertWidget(options_->count() - 1, control);
}

void TgraphWindow::closeButtonClick() { close(); }
void TgraphWindow::copyButtonClick() { PaintBox1->copygraph(); }
void TgraphWindow::printButtonClick() { printform(Layout1); }
void TgraphWindow::graphsetButtonClick() { PaintBox1->showsettings(); }
void TgraphWindow::helpButtonClick() { (new ThelpForm(this))->execute(helpPage_); }
