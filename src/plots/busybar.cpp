/*
 * Creates a hidden progress bar without text at index 0 of a button row, where it stays invisible
 * until a caller shows it.
 */
#include "plots/busybar.h"

#include <QHBoxLayout>
#include <QProgressBar>

QProgressBar *addbusybar(QWidget *buttonRow, const char *name, int width)
{
    auto *bar = new QProgressBar(buttonRow);
    bar->setObjectName(QLatin1String(name));
    bar->setTextVisible(false);
    bar->setFixedWidth(width);
    static_cast<QHBoxLayout *>(buttonRow->layout())->insertWidget(0, bar);
    bar->hide();
    return bar;
}
