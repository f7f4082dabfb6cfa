#pragma once
// Stratigraphy > "Unitary Associations": a zonation from the presence of
// taxa (columns) in the levels (rows) of sections (the first group column).
// The Run page picks the sections and options and starts a run; two pages
// hold the hard superpositions of taxa and the hard marker beds, loaded from
// and saved to text files; the Cliques page shows the maximal cliques and
// the UA table the unitary associations, which it also saves as SVG. The
// run itself (unitaryrun.h) goes on the window's task: while it runs,
// Compute is disabled, the views are not redrawn and a new execute is
// ignored; closing the window or quitting the program stops it.

#include "analysis/testframe.h"
#include "numlib/records.h"
#include "strat/unitaryrun.h"
#include "strat/unitaryz4.h"

#include <initializer_list>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TgraphPanel;

namespace platform {
class ResultGrid;
}

class TunitaryForm : public TtestForm {
    Q_OBJECT
public:
    explicit TunitaryForm(QWidget *owner = nullptr);
    ~TunitaryForm() override;

    void execute();
    void compute();
    bool running() const { return task.busy(); }

    void goButtonClick();
    void hardsuperpos_loadButtonClick();
    void hardsuperpos_saveButtonClick();
    void loadmarkerButtonClick();
    void savemarkerButtonClick();
    void maxcliq_dictCheckChange();
    void observedCheckChange();
    void dictCheckChange();
    void sortCheckChange();
    void transposeCheckChange();
    void uasaveButtonClick();

    void hardsuperposfillgrid();
    void markerfillgrid();
    void maxcliqfillgrid(int N);
    void prepareUA(int N);
    void drawUAtable();

    // Taxa views (unitarytaxapages.cpp)
    void graphbioplot();
    void cooccurfillgrid();
    void filltaxfreqgrid();
    void setupdistribution();
    void filldistributiongrid();
    void fillsecsimgrid();
    // Clique views (unitarycliquepages.cpp)
    void graphcliqplot();
    void longestfillgrid();
    void fillcherrygrid();
    void fillunmergedgrid();
    void fillcontrasgrid();
    void fillvirtualedges();
    void contrasGridCellAnchorClick(int ACol, int ARow, const QString &AAnchor);
    // The items "All", "1" .. n of the two "Show" combos.
    void fillshowcombos(int N, int M);

    QTabWidget *controlPages, *taxaPages, *cliquesPages, *cliquesgraphPages, *uaPages;
    // Run
    QListWidget *sectionListBox;
    QCheckBox *endemicCheck, *skipmaxCheck;
    QLineEdit *mergeEdit;
    QLabel *reshorLabel, *maxcliqLabel, *uaLabel, *contraLabel, *cyclesLabel, *virtuaLabel, *statusLabel;
    QPushButton *goButton;
    // Hard taxon superpositions, hard marker beds
    platform::ResultGrid *hardsuperposGrid, *markerGrid;
    QPushButton *hardsuperpos_loadButton, *hardsuperpos_saveButton, *loadmarkerButton, *savemarkerButton;
    // Maximal cliques
    platform::ResultGrid *maxcliqGrid;
    QCheckBox *maxcliq_dictCheck;
    // UA table
    platform::ResultGrid *uaGrid;
    QCheckBox *observedCheck, *dictCheck, *sortCheck, *transposeCheck;
    QPushButton *uasaveButton;
    // Graph of cliques and Biostrat graph (drawn by their pages)
    QComboBox *maxcliqCombo, *biostratCombo;
    QCheckBox *hardCheck;
    // Taxa views
    TgraphPanel *biostratPanel; // PaintBox3, graphsetButton3
    QCheckBox *biostratlabelCheck, *biostratedgeCheck, *biostratarcCheck, *biostratcycleCheck, *biostrats3Check;
    platform::ResultGrid *cooccurGrid, *taxfreqGrid, *distributionGrid, *secsimGrid;
    QSpinBox *taxdistribSpin;
    QLabel *taxLabel2, *taxLabel3;
    // Clique views
    TgraphPanel *cliquePanel; // PaintBox1, graphsetButton1
    QCheckBox *noncontraCheck, *contraCheck, *cycleCheck;
    platform::ResultGrid *longestGrid, *cherryGrid, *unmergedGrid, *contrasGrid, *virtualedgesGrid;

    // Z4 cycles, clique statistics and the UA result pages (unitaryresultpages.cpp)
    void computeZ4();
    void fillcorrtable();
    void uareprofillgrid();
    void filldiachrongrid();
    void fillstatsgrid();
    void fillrealarcsgrid();
    void graphreproplot();
    void cumulplot();
    void reprosuperCheckChange();
    void repromergeCheckChange();
    platform::ResultGrid *Z4Grid, *statsGrid, *corrGrid, *reproGrid, *realarcsGrid, *diachronGrid;
    QLabel *z4Label, *z4satLabel;
    TgraphPanel *reproPanel, *cumulPanel; // PaintBox2, PaintBox4
    QCheckBox *reprosuperCheck, *repromergeCheck;

protected:

private:
    QWidget *buildRunPage();
    QWidget *constraintPage(platform::ResultGrid *&grid, const QStringList &headers, int width, QPushButton *&load,
                            QPushButton *&save, const QString &note);
    void buildCliquesPage(QWidget *page);
    void buildUAtablePage(QWidget *page);
    void buildResultViewPages();
    void buildTaxaViews();
    void buildCliqueViews();
    // A circle graph on a page: PaintBoxN and graphsetButtonN beside its
    // check boxes and the "Show" combo, each redrawing it with plot.
    struct ViewCheck {
        QCheckBox **check;
        const char *name, *caption;
        bool on;
    };
    TgraphPanel *circlegraphpage(QWidget *page, int number, std::initializer_list<ViewCheck> checks,
                                 const QString &showCaption, QComboBox *&combo, const char *comboName,
                                 void (TunitaryForm::*plot)());
    // Calls the view's redraw unless no run has completed or one is under way.
    void refreshview(void (TunitaryForm::*view)());
    void showRunCounts();
    void redrawUAtable();
    UnitaryInput runInput() const;
    UnitaryHooks runHooks();
    struct FinishedRun {
        UnitaryRun run;
        UnitaryRunEnd end;
    };
    void showrun(FinishedRun finished);
    void clearOutputLabels();
    void loadConstraints(platform::ResultGrid *grid, int columns);
    void saveConstraints(platform::ResultGrid *grid, int columns, bool confirmOverwrite);

    TmyarrayP arr;
    UnitaryRun run_;
    bool computed = false;
    int numspecies = 0;
    // The UA table of the last run that produced one (uaM 0 before).
    int uaM = 0, uaN = 0;
    TarrayII uar2, uaarray;
    QStringList uaheaders; // the header texts of the taxon columns as shown
    Z4Cycles z4_;          // of the last completed run
    TarrayII reproBp_;     // the reproducibility graph's Bp of the last completed run
    // The contradictions as the grid lists them, with the superpositions and
    // cliques their details are read from: the grid and its links stay right
    // when a later run stops before its views are filled.
    struct ShownContradictions {
        std::vector<contraT> list;
        TarrayII BGD;
        std::vector<levelT> cliques;
        int N = 0;
    };
    std::shared_ptr<const ShownContradictions> contrasShown;
};
