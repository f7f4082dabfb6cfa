#include "analysis/graphpanel.h"

#include "platform/speedbutton.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

TgraphPanel::TgraphPanel(QWidget *dialog, int bitmapWidth, int bitmapHeight, int optionWidth)
    : PaintBox1(new TgraphView(bitmapWidth, bitmapHeight)), dialog_(dialog)
{
    setObjectName(QStringLiteral("graphPanel"));
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    optionPanel = new QWidget;
    optionPanel->setObjectName(QStringLiteral("graphOptions"));
    optionPanel->setFixedWidth(optionWidth);
    options_ = new QVBoxLayout(optionPanel);
    options_->setContentsMargins(6, 6, 6, 6);
    options_->addStretch();
    graphsetButton = platform::speedbutton(optionPanel, "graphsetButton", QStringLiteral("Graph settings"),
                                           platform::ButtonImage::Settings);
    graphsetButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    options_->addWidget(graphsetButton);
    connect(graphsetButton, &QToolButton::clicked, PaintBox1, &TgraphView::showsettings);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(PaintBox1);
    row->addWidget(optionPanel);
}

void TgraphPanel::addoptionwidget(QWidget *control)
{
    control->setParent(optionPanel);
    options_->insertWidget(options_->count() - 2, control);
}
