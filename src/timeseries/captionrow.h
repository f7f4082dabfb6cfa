#pragma once
// A caption and its control or value as the next row of a grid layout, the
// option rows of the time-series dialogs.

#include <QGridLayout>
#include <QLabel>
#include <QString>

template <class W> W *captionrow(QGridLayout *grid, const QString &caption, W *w, QLabel **captionLabel = nullptr)
{
    const int row = grid->rowCount();
    auto *label = new QLabel(caption);
    grid->addWidget(label, row, 0);
    grid->addWidget(w, row, 1);
    if (captionLabel)
        *captionLabel = label;
    return w;
}
