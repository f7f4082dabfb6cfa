#pragma once
// The settings window of a graph ("Graph preferences"). Every graph made by
// grinit has its own, owned by the graph's dialog and freed with the graph.
// Its controls are made when it is first loaded (init) or shown: most
// graphs are never set, and the font list alone took longer to make than
// the graph's drawing.
// Each control writes one field of the graph (mygrc) and draws it again at
// once; the Export group saves the graph as SVG, PDF or a raster image, its
// confidence ellipses as text, or puts a copy in the graphics basket.

#include "graph/graphrecord.h"
#include "platform/graphexport.h"

#include <QPoint>
#include <QRect>
#include <QSize>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

// Where a window of `size` goes beside the window at `other` on `screen`:
// to its right, else to its left, else at the screen's right edge; level
// with its top as far as the screen allows.
QPoint besideWindow(const QRect &other, const QSize &size, const QRect &screen);

class TgraphprefForm : public GraphSettingsWindow, public platform::ExportableGraph {
    Q_OBJECT
public:
    explicit TgraphprefForm(QWidget *owner = nullptr);

    // Loads the graph's settings into the controls without drawing.
    void init();
    void setVisible(bool visible) override;
    void showviewport(const grcontext &grc) override;
    // The driver's export of the graph this window edits.
    bool exportGraph(const QString &fileName) override;
    std::vector<platform::DrawnAxis> drawnAxes() override;

    void logxCheckChange();
    void logyCheckChange();
    void widthNumberBoxChange();
    void heightNumberBoxChange();
    void equalButtonClick();
    void schemeComboChange();
    void expImageButtonClick();
    void basketButtonClick();
    void expEllipsButtonClick();
    void closeButtonClick();

    grcontextP mygrc = nullptr;

    QCheckBox *colorsCheck = nullptr, *thickCheck = nullptr, *filledregionsCheck = nullptr, *frameCheck = nullptr, *pointCheck = nullptr;
    QFontComboBox *FontNamePicker1 = nullptr;
    QComboBox *FontSizePicker1 = nullptr;
    QDoubleSpinBox *symbolsizeSpin = nullptr;
    QSpinBox *rotationSpin = nullptr, *ellipseSpin = nullptr;
    QLineEdit *xstartEdit = nullptr, *xendEdit = nullptr, *ystartEdit = nullptr, *yendEdit = nullptr;
    QPushButton *equalButton = nullptr;
    QCheckBox *axesCheck = nullptr, *centerAxCheck = nullptr, *gridCheck = nullptr, *logxCheck = nullptr, *logyCheck = nullptr;
    QSpinBox *xtickSpinBox = nullptr, *ytickSpinBox = nullptr;
    QLineEdit *xlabelEdit = nullptr, *ylabelEdit = nullptr;
    QSpinBox *widthNumberBox = nullptr, *heightNumberBox = nullptr;
    QComboBox *colorCombo = nullptr;
    QLineEdit *colorminEdit = nullptr, *colormaxEdit = nullptr;
    QComboBox *schemeCombo = nullptr;
    QPushButton *expImageButton = nullptr;
    QComboBox *ComboBox1 = nullptr;
    QPushButton *basketButton = nullptr, *expEllipsButton = nullptr;
    QToolButton *closeButton = nullptr;

private:
    // Draws the graph into its bitmap and repaints the dialog's paint box.
    void redraw();
    void logCheckChange(bool &field, const QCheckBox *check);
    // The dialog's window is resized so that its paint box gets this size.
    void resizepaintbox(int width, int height);
    QSize paintboxsize() const;
    // Makes the controls, once.
    void build();
    void buildAppearance(class QGridLayout *grid);
    void buildViewportAndAxes(QGridLayout *grid);
    void buildSizeAndColours(QGridLayout *grid);
    void buildExport(QGridLayout *grid);
    void connectControls();

    bool built_ = false;
};

// From now on every graph made by grinit gets its own settings window. The
// program calls it at start-up.
void usegraphprefforms();
