#pragma once
// The graphics basket: one window for the whole run, made at start-up and
// shown by Plot > "Graphics basket". It keeps its own copies of the graphs
// put into it (from a graph's settings window, or loaded from a basket file)
// and shows their thumbnails; a graph can be shown again on its own, all of
// them together in one merged graph, and the whole basket saved to a file.

#include "graph/basketfile.h"
#include "platform/forms.h"

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

class TbasketForm : public Tform {
    Q_OBJECT
public:
    explicit TbasketForm(QWidget *owner = nullptr);
    ~TbasketForm() override;

    // Shows the window.
    void execute();
    // Keeps a copy of gr under its name; the caller keeps gr.
    void add(grcontextP gr);

    void showButtonClick();
    void deleteButtonClick();
    void mergeButtonClick();
    void loadButtonClick();
    void saveButtonClick();
    void closeButtonClick();

    // The basket file; false after a message. A file that cannot be read
    // leaves the basket as it was.
    bool savebasket(const QString &fileName);
    bool loadbasket(const QString &fileName);

    // The graphs, in the order of the thumbnails.
    TbasketList basket;

    QListWidget *TMSFMXBitmapSelector1 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *showButton = nullptr;
    QPushButton *deleteButton = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *mergeButton = nullptr;
    QPushButton *loadButton = nullptr;
    QPushButton *saveButton = nullptr;
    QToolButton *closeButton = nullptr;

private:
    // The merged view of the basket graph at index, or of all for -1.
    void showmerged(int index);
};

// The one basket window of the run (null before start-up and after the end).
extern TbasketForm *basketForm;
