/*
 * Lays a paint box beside a fixed-width option column and, on request, moves the paint box into a
 * scroll box. From then on the picture's size comes from the caller's rule, applied to the
 * viewport's size, and from the stored zoom. A resize of the viewport arrives through an event
 * filter, which sizes the picture first and then runs the caller's relayout.
 */
#include "analysis/graphpanel.h"

#include "platform/speedbutton.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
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

void TgraphPanel::clearplot()
{
    PaintBox1->freegraph();
    PaintBox1->bitmap.fill(Qt::white);
    PaintBox1->update();
}

void TgraphPanel::addoptionwidget(QWidget *control)
{
    control->setParent(optionPanel);
    // The column ends with the stretch and the settings button, so count() - 2 is the index of the
    // stretch: with one option present count() is 3, and the next goes in at 1, below the first.
    options_->insertWidget(options_->count() - 2, control);
}

void TgraphPanel::scrollable(std::function<QSize(QSize visible)> rule, std::function<void()> relayout)
{
    picturerule_ = std::move(rule);
    relayout_ = std::move(relayout);
    ScrollBox1 = new QScrollArea;
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *row = static_cast<QHBoxLayout *>(layout());
    // replaceWidget hands back the layout item that held the paint box, which must be deleted
    // here; the paint box itself lives on and moves into the scroll box.
    delete row->replaceWidget(PaintBox1, ScrollBox1);
    ScrollBox1->setWidget(PaintBox1);
    // The viewport is watched rather than the scroll box, since its size is what the rule takes.
    ScrollBox1->viewport()->installEventFilter(this);
}

void TgraphPanel::applypicture()
{
    if (ScrollBox1 && picturerule_)
        PaintBox1->setpicture(picturerule_(ScrollBox1->viewport()->size()), zoom_);
}

void TgraphPanel::sizepicture()
{
    if (ScrollBox1 && picturerule_)
        PaintBox1->sizepicture(picturerule_(ScrollBox1->viewport()->size()), zoom_);
}

// Before scrollable is called the factor is only stored; a later applypicture uses it.
void TgraphPanel::setzoom(double zoom)
{
    zoom_ = zoom;
    applypicture();
}

bool TgraphPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (ScrollBox1 && watched == ScrollBox1->viewport() && event->type() == QEvent::Resize) {
        applypicture();
        if (relayout_)
            relayout_();
    }
    return QWidget::eventFilter(watched, event);
}
