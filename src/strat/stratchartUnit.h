#pragma once
// The stratigraphic chart window: one instance made at start-up and reused;
// closing only hides it. Stratigraphy > "Stratigraphic chart" (and the native
// file reader) call execute, which takes the table's column selection. The
// top bar holds the chart-wide settings, the middle shows the chart (zoomable)
// and the bottom the panels' controls, one Tspanel per panel from left to
// right. The chart itself is drawn by redrawchart (stratchartdraw.h) from the
// model in `chart`, which the controls keep up to date.

#include "files/chartlines.h"
#include "platform/forms.h"
#include "platform/graphexport.h"
#include "strat/stratchartmodel.h"

#include <QFrame>
#include <QImage>
#include <QWidget>
#include <vector>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QToolButton;

// The paint box: shows the chart's bitmap at the zoom factor.
class TchartView : public QWidget {
    Q_OBJECT
public:
    TchartView(const QImage &bitmap, QWidget *parent = nullptr);
    // Takes the bitmap's size times scale.
    void fit(double scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QImage &bitmap_;
    double scale_ = 1;
};

// The controls of one panel, named Tspanel1, Tspanel2, ... by position.
class Tspanel : public QFrame {
    Q_OBJECT
public:
    Tspanel(int index, const QStringList &columnnames, QWidget *parent);

    // The panel's position from 0; places and names the panel.
    int index() const { return index_; }
    void setindex(int index);
    // The choices of the controls that a redraw reads into the panel's model.
    void readinto(StratPanel &panel) const;
    // Shows the x range a reset found, without a redraw.
    void showxrange(const StratPanel &panel);

    QToolButton *deletebutton, *leftbutton, *rightbutton;
    QLabel *widthLabel, *titleLabel, *depthLabel, *dataLabel, *data2Label, *typeLabel, *xstartlabel, *xendlabel;
    QLineEdit *widthEdit, *titleEdit, *xstartEdit, *xendEdit;
    QComboBox *depthCombo, *dataCombo, *data2combo, *typecombo;
    QCheckBox *levelsCheck, *levelsrCheck;

private:
    int index_;
};

// The window is also the handler of the chart's lines in the native data
// file (installed at start-up): it writes its settings there and rebuilds
// itself from them.
class TstratchartForm : public Tform, public platform::ExportableGraph, public ChartFileLines {
    Q_OBJECT
public:
    explicit TstratchartForm(QWidget *owner = nullptr);
    ~TstratchartForm() override;

    // Takes the selected columns (cells that are not numbers become missing)
    // and shows the chart; the panels stay as they are, unless they were
    // drawn from a table that another one replaced since.
    void execute();
    // The same with the selection of table.
    void execute(TmainData &table);
    // Appends a panel (nothing while there is no selection).
    void addgraph();
    // Redraws the chart; with resetscale every panel's x range is taken from
    // its data and shown in its x edits.
    void redrawchart(bool resetscale);
    // The level range of all panels into the chart and its level edits.
    void bracketlevels();
    void extendlevels();

    // Removes every panel; the chart is as wide as its margins.
    void clearpanels();

    // The chart line and one line per panel (nothing without panels, or
    // when the panels were drawn from a table `data` replaced), with "." as
    // decimal separator.
    QStringList lines(const TmainData &data) const override;
    // Replaces the chart by the settings of the line, then takes the whole
    // table as the selection.
    void readChartLine(TmainData &data, const QString &line) override;
    // Adds a panel with the settings of the line (while there is a selection).
    void readPanelLine(TmainData &data, const QString &line) override;

    // Writes the chart by the file's extension (.svg, .pdf or an image).
    bool exportGraph(const QString &fileName) override;
    std::vector<platform::DrawnAxis> drawnAxes() override { return chart.drawnaxes; }

    // Handlers of the window.
    void addgraphButtonClick();
    void heightEditChange();
    void bottomlevelEditChange();
    void toplevelEditChange();
    void depthCheckChange();
    void zoominButtonClick();
    void zoomoutButtonClick();
    void copyButtonClick();
    void closeButtonClick();
    void expImageButtonClick();
    // Handlers of a panel.
    void widthEditChange(Tspanel *panel);
    void depthComboChange();
    void dataComboChange(Tspanel *panel);
    void xEditChange(QLineEdit *edit);
    void deleteButtonClick(Tspanel *panel);
    void leftButtonClick(Tspanel *panel);
    void rightButtonClick(Tspanel *panel);

    StratChart chart;
    QImage bitmap;
    double chartscale = 1;
    TcolumnsP columns;
    std::vector<Tspanel *> graphs;

    QPushButton *addgraphButton, *expImageButton;
    QLineEdit *heightEdit, *bottomlevelEdit, *toplevelEdit;
    QCheckBox *depthCheck;
    QSpinBox *leveltickSpinBox;
    QFontComboBox *FontNamePicker1;
    QComboBox *FontSizePicker1, *ComboBox1;
    QToolButton *copyButton, *closeButton, *zoominButton, *zoomoutButton;
    TchartView *PaintBox1;
    QScrollArea *ScrollBox1, *ScrollBox2;

private:
    QWidget *buildtopbar();
    // The panels' models take the choices of their controls.
    void syncpanels();
    void reportleftout() const;
    void connectpanel(Tspanel *panel);
    // The level range into bottomlevelEdit and toplevelEdit, without a redraw.
    void showlevels();
    // The bitmap and the paint box follow the chart's size and the zoom.
    void fitchart();
    // Panels take their places and names after a change of order.
    void placepanels();
    // The chart with its panels' current choices, into the bitmap; the
    // document of an export, else empty.
    std::string drawchart(int mode, bool resetscale);
    bool exportchart(const QString &fileName, int format);

    QWidget *panelbox_; // the panels' parent in ScrollBox2
    TableStamp drawnfrom_; // the table of the columns last taken
    // The x starts of the panels read from a file so far (empty where the
    // line held none): a later panel's reset would overwrite them.
    QStringList readxstarts_;
};

// The one chart window of the run (null before start-up and after the end).
extern TstratchartForm *stratchartForm;
