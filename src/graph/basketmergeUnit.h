#pragma once
// The merged view of the graphics basket: one basket graph on its own, or the
// objects of all of them drawn together in one graph. It builds a graph of
// its own from copies of the basket's objects, so the basket never changes.

#include "graph/graphwindow.h"

class TbasketmergeForm : public TgraphWindow {
    Q_OBJECT
public:
    explicit TbasketmergeForm(QWidget *owner = nullptr);

    // index: a basket index, or -1 for all graphs merged. Builds the graph
    // anew from the basket's current contents and shows the window.
    void execute(int index);
    void columnsplot() override;

private:
    int indx = -1;
};
