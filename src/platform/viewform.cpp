/*
 * Builds the common frame of a view dialog and leaves the view, the extra options and the Copy
 * action to the derived class. The constructor sets up both panels and their layouts first, so a
 * derived constructor can add controls straight away. Each panel's layout ends in a stretch, and
 * new controls are inserted relative to it.
 */
#include "platform/viewform.h"

#include "platform/printing.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ButtonImage;

TviewForm::TviewForm(QWidget *owner, int panelWidth) : Tform(owner)
{
    // close() therefore leads to deletion, and a pointer kept to the form dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Layout1 = new QWidget(this);
    Layout1->setObjectName(QStringLiteral("Layout1"));
    outer->addWidget(Layout1);

    Panel2 = new QWidget(Layout1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(panelWidth);
    options_ = new QVBoxLayout(Panel2);
    options_->setContentsMargins(6, 6, 6, 6);
    // This stretch stays the last item and pushes the options to the top; addoptionwidget counts
    // on it.
    options_->addStretch();

    Panel1 = new QWidget(Layout1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(40);
    buttons_ = new QHBoxLayout(Panel1);
    buttons_->setContentsMargins(6, 4, 6, 4);
    // Must exist before the first addbutton call, which inserts at count() - 1.
    buttons_->addStretch();
    closeButton = addbutton("closeButton", QStringLiteral("Close"), ButtonImage::Close);
    copyButton = addbutton("copyButton", QStringLiteral("Copy"), ButtonImage::Copy);
    printButton = addbutton("printButton", QStringLiteral("Print"), ButtonImage::Print);
    connect(closeButton, &QToolButton::clicked, this, &TviewForm::closeButtonClick);
    connect(copyButton, &QToolButton::clicked, this, [this] { copyButtonClick(); });
    connect(printButton, &QToolButton::clicked, this, &TviewForm::printButtonClick);

    grid_ = new QGridLayout(Layout1);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(0);
    // Cell (0, 0) stays free for setview. The fixed panel width and height leave the remaining
    // space to the view, and the button row spans both columns.
    grid_->addWidget(Panel2, 0, 1);
    grid_->addWidget(Panel1, 1, 0, 1, 2);
}

void TviewForm::setview(QWidget *view) { grid_->addWidget(view, 0, 0); }

QToolButton *TviewForm::addbutton(const char *name, const QString &caption, ButtonImage image, QToolButton *before)
{
    QToolButton *button = platform::speedbutton(Panel1, name, caption, image);
    // indexOf also gives -1 for a button that is not in the row, so an unknown neighbour means the
    // end of the row, just ahead of the stretch.
    const int at = before ? buttons_->indexOf(before) : -1;
    buttons_->insertWidget(at >= 0 ? at : buttons_->count() - 1, button);
    return button;
}

void TviewForm::addoptionwidget(QWidget *control)
{
    control->setParent(Panel2);
    options_->insertWidget(options_->count() - 1, control);
}

void TviewForm::closeButtonClick() { close(); }
void TviewForm::printButtonClick() { printform(Layout1); }
