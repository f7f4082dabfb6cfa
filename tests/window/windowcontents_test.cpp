// What the windows of the menu commands show: the component names that
// scripts, the test driver and the manual find their results by (tab pages,
// result grids and result texts each under its own name), and results that
// fit their window at its first size.
#include "app/window/mainUnit.h"
#include "app/window/menucommands.h"
#include "app/window/startup.h"
#include "menuwalk.h"
#include "poollatch.h"
#include "platform/backgroundtask.h"
#include "platform/forms.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "platform/scene3dview.h"
#include "table/maindata.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QPointer>
#include <QPolygonF>
#include <QScrollBar>
#include <QTabWidget>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace windowcontents_test {

namespace {

// The names each menu command's window carries, as its description lists
// them: tab pages, result grids and texts, and the option controls. Every
// command that shows a window on an empty selection has a row.
const std::map<std::string_view, std::vector<const char *>> &windowNames()
{
    // The table is built on the first call and kept for the whole run. A row matters twice: its
    // key says that the command shows a window on an empty selection, its list says what to find
    // there. A row with an empty list, such as "Edit > Find ...", therefore still checks that a
    // window appears. Object names are compared letter for letter, so "graphsetbutton2" and
    // "graphsetButton2" are different names. If a key is entered twice, std::map keeps the first
    // row and drops the second without a word.
    static const std::map<std::string_view, std::vector<const char *>> names = {
    {"Edit > Remove uninformative rows/columns ...",
     {"allzerorowCheck", "allmissrowCheck", "singletonrowCheck", "constantrowCheck", "allzerocolumnCheck",
      "allmisscolumnCheck", "singletoncolumnCheck", "constantcolumnCheck", "closeButton", "computeButton"}},
    {"Edit > Row colors/symbols ...",
     {"symGrid", "colorCheck", "autocolorButton", "schemeCombo", "autosymbolButton", "imageButton1", "imageButton8",
      "closeButton"}},
    {"Edit > Find ...", {}},
    {"Edit > Replace ...", {}},
    {"Edit > Counter ...", {"closeButton", "beepCheck", "beep10Check", "Label1", "Edit1", "ScrollBox1", "Memo1"}},
    {"Transform > Box-Cox", {"lambdaEdit", "loglikeLabel", "closeButton", "helpButton", "computeButton"}},
    {"Transform > Compositional data transforms",
     {"alrRadio", "clrRadio", "ilrRadio", "zeroEdit", "closeButton", "helpButton", "computeButton"}},
    {"Transform > Evaluate expression",
     {"colListBox", "valListBox", "funListBox", "opsListBox", "Edit1", "closeButton", "computeButton"}},
    {"Plot > Graph",
     {"Label1", "typeComboBox", "silhouetteCheck", "logCheck", "avgCheck", "xlabelsCheck", "flipCheck", "rowsCheck",
      "PaintBox1"}},
    {"Plot > XY graph",
     {"Label1", "pointsCheck", "lineCheck", "silhouetteCheck", "logCheck", "avgCheck", "ellipseCheck",
      "convexCheck", "mstCheck", "labelsCheck", "grouplabelsCheck", "vankrevelenCheck", "flipCheck", "columnCheck",
      "PaintBox1"}},
    {"Plot > XY with error bars",
     {"styleGroupBox", "lineRadioButton", "pointsRadioButton", "ellipseCheck", "convexCheck", "mstCheck",
      "labelsCheck", "grouplabelsCheck", "flipCheck", "PaintBox1"}},
    {"Plot > Histogram",
     {"TabControl1", "TabItem1", "PaintBox1", "TabItem2", "TMSFMXGrid1", "Label1", "binsSpin", "Label2",
      "startEdit", "Label3", "endEdit", "confidenceCheck", "normalCheck", "kernelCheck", "flipCheck",
      "bihistogramCheck", "graphsetButton"}},
    {"Plot > Barchart/Boxplot",
     {"Label1", "typeComboBox", "GroupBox1", "stderrCheck", "stdevCheck", "GroupBox2", "onesigmaRadio",
      "conf95Radio", "notchCheck", "outlierCheck", "roundingButton", "interpolButton", "jitterTrack", "jitterLabel",
      "widthTrack", "widthLabel", "flipCheck", "xposCheck", "PaintBox1"}},
    {"Plot > Pie chart",
     {"PaintBox1", "rowlabelsCheck", "doughCheck", "explodeCheck", "Label1", "explodeCombo", "legendCheck",
      "graphsetButton", "copyButton", "printButton", "closeButton"}},
    {"Plot > Stacked chart", {"PaintBox1", "Label1", "typeComboBox", "percCheck", "flipCheck"}},
    {"Plot > Percentiles",
     {"closeButton", "copyButton", "printButton", "TabControl1", "TabItem1", "PaintBox1", "graphsetButton",
      "TabItem2", "TMSFMXGrid", "GroupBox1", "roundingRadio", "interpolRadio", "flipCheck"}},
    {"Plot > Normal probability plot",
     {"closeButton", "copyButton", "graphsetButton", "printButton", "TabControl1", "TabItemPlot", "PaintBox1",
      "TMSFMXHTMLText1", "TabItemNumbers", "TMSFMXGrid"}},
    {"Plot > Ternary plot",
     {"PaintBox1", "finegridCheck", "labelsCheck", "grouplabelsCheck", "convexCheck", "densityCheck", "GroupBox1",
      "bubblesRadio", "mapRadio", "Label1", "bubbleComboTrackBar", "subtractCheck"}},
    {"Plot > Bubble plot",
     {"PaintBox1", "labelsCheck", "ellipseCheck", "mstCheck", "flipCheck", "colorCheck", "Label1",
      "bubbleComboTrackBar", "subtractCheck"}},
    {"Plot > Matrix plot", {"interCheck", "contoursCheck", "xlabelsCheck", "ylabelsCheck", "PaintBox1"}},
    {"Plot > Mosaic plot",
     {"spacingTrack", "Label1", "GroupBox1", "noneRadio", "givenRadio", "percentRadio", "hidezeroCheck", "PaintBox1"}},
    {"Plot > Venn diagram", {"PaintBox1", "proportionalCheck", "outsideboxCheck", "numbersCheck"}},
    {"Plot > Radar chart",
     {"GroupBox1", "typeNonebutton", "typeRadarbutton", "typePolarbutton", "GroupBox2", "densityCoarsebutton",
      "densityFinebutton", "pointsCheck", "PaintBox1"}},
    {"Plot > Polar plot",
     {"pointsCheck", "lineCheck", "arrowCheck", "labelsCheck", "convexCheck", "geoCheck", "columnCheck",
      "GroupBox2", "noneRadio", "coarseRadio", "fineRadio", "radvalsCheck", "PaintBox1"}},
    {"Plot > Network plot",
     {"Label19", "corrCombo", "Label1", "algoCombo", "Label2", "cutoffEdit", "redrawButton", "labelsCheck",
      "scalenodesCheck", "edgelengthCheck", "PaintBox1"}},
    {"Plot > 3D plots > Scatter/bubble/line",
     {"Viewport3D1", "AziDial", "eleTrack", "eLabel", "zoomTrack", "zoomLabel", "lightelTrack", "lightelLabel",
      "sizeTrack", "sizeLabel", "typeComboBox", "linesCheck", "savejpgButton"}},
    {"Plot > 3D plots > Surface plot",
     {"Viewport3D1", "AziDial", "eleTrack", "eLabel", "exaTrack", "exaLabel", "ComboBox1", "lightelTrack",
      "lightelLabel", "savejpgButton"}},
    {"Plot > 3D plots > Parametric surface",
     {"AziDial", "eleTrack", "eLabel", "ComboBox1", "lightelTrack", "lightelLabel", "savejpgButton"}},
    {"Plot > Graphics basket",
     {"showButton", "deleteButton", "mergeButton", "loadButton", "saveButton", "closeButton"}},
    {"Univariate > Summary statistics",
     {"bootCheck", "bootnEdit", "Button1", "univarGrid", "TMSFMXProgressBar1", "closeButton", "copyButton",
      "printButton", "helpButton"}},
    {"Univariate > One-sample tests (t, Wilcoxon, single-case)",
     {"TabControl1", "ttestTabItem", "meanEdit", "tcomputeButton", "t_HTMLText", "wilcoxonTabItem", "medianEdit",
      "wilcox_computeButton", "wilcox_HTMLText", "singleTabItem", "singleEdit", "single_computeButton",
      "single_HTMLText", "binomTabItem", "binomEdit", "binom_computeButton", "binom_HTMLText"}},
    {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)",
     {"closeButton", "copyButton", "printButton", "helpButton", "AniIndicator1", "TabControl1", "tTabItem",
      "t_HTMLText", "Label2", "bootEdit", "Label1", "permEdit", "computeButton", "FTabItem", "F_HTMLText", "Label3",
      "F_permEdit", "F_computeButton", "MWTabItem", "mann_HTMLText", "Label4", "mann_permEdit",
      "mann_computeButton", "moodTabItem", "mood_HTMLText", "KSTabItem", "ks_HTMLText", "Label5", "ks_permEdit",
      "ks_computeButton", "andersonTabItem", "ad_HTMLText", "eppsTabItem", "es_HTMLText", "cvarTabItem",
      "cvar_HTMLText", "Label6", "CV_bootEdit", "cvar_computeButton"}},
    {"Univariate > Two-sample tests > Two-sample paired tests",
     {"closeButton", "copyButton", "printButton", "helpButton", "AniIndicator1", "TMSFMXHTMLText1"}},
    {"Univariate > Two-sample tests > F and t tests from parameters",
     {"Label1", "Label2", "Label3", "mean1Edit", "Label4", "mean2Edit", "Label5", "var1Edit", "Label6", "var2Edit",
      "Label7", "N1Edit", "Label8", "N2Edit", "computeButton", "p_HTMLText"}},
    {"Univariate > ANOVA etc. (several samples) > Several-sample tests (ANOVA, Kruskal-Wallis)",
     {"anova_HTMLText", "TMSFMXGrid4", "TMSFMXGrid1", "ComboBox2", "kruskal_HTMLText", "TMSFMXGrid2",
      "mannwhitCombo", "TMSFMXGrid3", "dunnsCombo"}},
    {"Univariate > ANOVA etc. (several samples) > Several-sample repeated measures tests",
     {"closeButton", "copyButton", "printButton", "helpButton", "TabControl1", "TabItemANOVA", "anova_HTMLText",
      "TabItemTukey", "TMSFMXGrid1", "Label8", "TabItemFriedman", "friedman_HTMLText", "TabItemWilcoxon",
      "TMSFMXGrid2", "mannwhitCombo"}},
    {"Univariate > ANOVA etc. (several samples) > Two-way ANOVA",
     {"TabControl1", "closeButton", "copyButton", "printButton", "helpButton", "anovaCombo", "TabItemANOVA",
      "anova_HTMLText", "TabItemGraph", "PaintBox1", "flipCheck", "graphsetButton", "ARadio", "BRadio",
      "TabItemPosthoc", "TMSFMXGrid2", "posthocCombo"}},
    {"Univariate > ANOVA etc. (several samples) > Two-way ANOVA without replication", {"anova_HTMLText"}},
    {"Univariate > ANOVA etc. (several samples) > Two-way repeated measures ANOVA",
     {"closeButton", "copyButton", "printButton", "helpButton", "TabControl1", "TabItemANOVA", "anova_HTMLText",
      "TabItemGraph", "PaintBox1", "flipCheck", "ARadio", "BRadio", "graphsetButton"}},
    {"Univariate > ANOVA etc. (several samples) > One-way ANCOVA",
     {"closeButton", "copyButton", "printButton", "helpButton", "TabControl1", "TabItemANCOVA", "ancova_HTMLText",
      "TabItemPlot", "PaintBox1", "labelsCheck", "graphsetButton", "TabItemGroups", "TMSFMXGrid1"}},
    {"Univariate > Correlation",
     {"closeButton", "copyButton", "printButton", "helpButton", "TabControl1", "TabItemTable", "corrGrid",
      "pearsonRadio", "spearmanDRadio", "spearmanRSRadio", "kendallRadio", "polyserialRadio", "partialRadio",
      "phiRadio", "stat_and_pRadio", "statisticRadio", "pRadio", "permutRadio", "bonfCheck", "TabItemPlot"}},
    {"Univariate > Intraclass correlation",
     {"anova_HTMLText", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Univariate > Normality tests",
     {"normGrid", "copyButton", "printButton", "closeButton", "helpButton", "Label1", "permEdit", "Button1"}},
    {"Univariate > Outlier tests",
     {"TabControl1", "closeButton", "copyButton", "printButton", "helpButton", "TabItem1", "TMSFMXHTMLText1",
      "TabItem2", "TMSFMXGrid1", "Label1"}},
    {"Univariate > Contingency table (chi^2 etc.)",
     {"TabControl1", "TabItemTests", "TabItemResiduals", "contingency_HTMLText", "expectedCheck", "Label1",
      "permEdit", "computeButton", "residCombo", "TMSFMXGrid1", "closeButton", "copyButton", "printButton",
      "helpButton", "AniIndicator1"}},
    {"Univariate > Mantel-Cochran-Haenszel test", {"TMSFMXHTMLText1"}},
    {"Univariate > Risk/odds", {"TMSFMXHTMLText1"}},
    {"Univariate > Single proportion test",
     {"p_HTMLText", "obsEdit", "nEdit", "hypEdit", "tcomputeButton", "closeButton", "copyButton", "printButton",
      "helpButton"}},
    {"Univariate > Multiple proportion CIs",
     {"TabControl1", "TabItemPlot", "PaintBox1", "confidenceCheck", "flipCheck", "fenceCheck", "graphsetButton",
      "TabItemScores", "TMSFMXGrid1", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Univariate > Ratios of counts CI",
     {"Label1", "aEdit", "bEdit", "cEdit", "computeButton", "p_HTMLText", "closeButton", "copyButton",
      "printButton", "helpButton"}},
    {"Univariate > Survival analysis",
     {"TabControl1", "TabItemPlot", "PaintBox1", "censorCheck", "graphsetButton", "TabItemTable", "TMSFMXGrid1",
      "TabItemTests", "survival_HTMLText", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Univariate > Combine errors",
     {"PaintBox1", "binsSpin", "startEdit", "endEdit", "flipCheck", "meanLabel", "stdLabel", "graphsetButton",
      "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Multivariate > Ordination > Principal components (PCA)",
     {"TabControl1", "closeButton", "copyButton", "printButton", "helpButton", "TMSFMXProgressBar1",
      "TabItemSummary", "summaryGrid", "matrixCombo", "groupsCombo", "missingCombo", "envirEdit", "bootEdit",
      "recomputeButton", "TabItemScatter", "PaintBox1", "TabItemScores", "TMSFMXGrid1", "TabItemLoadingsplot",
      "PaintBox2", "coeffRadio", "corrRadio", "compoCombo", "graphsetButton2", "TabItemLoadings", "TMSFMXGrid2",
      "TabItemScree", "PaintBox3", "brstickCheck", "graphsetButton3", "TabItemSphericity", "sphericityHTMLText",
      "TabItem3d", "Viewport3D1", "triplotCheck", "pc1Combo", "pc2Combo", "scaleCheck", "ellipseCheck",
      "convexCheck", "mstCheck", "labelsCheck", "grouplabelsCheck", "biplotCheck", "graphsetButton", "AziDial",
      "eleTrack", "eLabel", "zoomTrack", "zoomLabel", "lightelTrack", "lightelLabel", "sizeTrack", "sizeLabel",
      "typeComboBox", "linesCheck", "savejpgButton"}},
    {"Multivariate > Ordination > Principal coordinates (PCoA)",
     {"corrCombo", "exponentCombo", "recomputeButton", "summaryGrid", "pc1Combo", "pc2Combo", "ellipseCheck",
      "convexCheck", "mstCheck", "labelsCheck", "grouplabelsCheck", "scaleCheck", "graphsetButton", "PaintBox1",
      "TMSFMXGrid1", "closeButton", "copyButton", "printButton", "helpButton", "AniIndicator1"}},
    {"Multivariate > Ordination > Non-metric MDS",
     {"corrCombo", "recomputeButton", "dim2DRadio", "dim3DRadio", "ax12Radio", "ax23Radio", "GroupBox2",
      "envirEdit", "ellipseCheck", "convexCheck", "mstCheck", "labelsCheck", "grouplabelsCheck", "speciesCheck",
      "graphsetButton", "graphsetButton2", "dataCombo", "TMSFMXGrid1", "stressLabel", "R2Label1", "R2Label2",
      "R2Label3", "TMSFMXGrid2", "TMSFMXProgressBar1", "closeButton", "copyButton", "printButton", "helpButton",
      "PaintBox1", "PaintBox2"}},
    {"Multivariate > Ordination > Correspondence (CA)",
     {"TabControl1", "closeButton", "copyButton", "printButton", "helpButton", "AniIndicator1", "TabItemSummary",
      "summaryGrid", "TabItemScatter", "PaintBox1", "pc1Combo", "pc2Combo", "scaleCombo", "rowsCheck",
      "columnsCheck", "labelsCheck", "grouplabelsCheck", "convexCheck", "ellipseCheck", "graphsetButton",
      "TabItemRowscores", "TMSFMXGrid1", "TabItemColscores", "TMSFMXGrid2"}},
    {"Multivariate > Ordination > Detrended correspondence (DCA)",
     {"TabControl1", "closeButton", "copyButton", "printButton", "helpButton", "AniIndicator1", "TabItemScatter",
      "PaintBox1", "detrendCheck", "Label1", "MKSpin", "e1Label", "e4Label", "axisCheck", "rowsCheck",
      "columnsCheck", "labelsCheck", "grouplabelsCheck", "convexCheck", "ellipseCheck", "graphsetButton",
      "TabItemRowScores", "TMSFMXGrid1", "TabItemColScores", "TMSFMXGrid2"}},
    {"Multivariate > Ordination > Canonical correspondence (CCA)",
     {"closeButton", "permButton", "TMSFMXProgressBar1", "pc1Combo", "pc2Combo", "copyButton", "printButton",
      "helpButton", "TabItemScatter", "PaintBox1", "rowCheck", "rowlabelsCheck", "grouplabelsCheck", "ellipseCheck",
      "convexCheck", "dotCheck", "labelCheck", "triplotCheck", "scalingCheck", "triplotSpin", "graphsetButton",
      "TabItemScores", "TMSFMXGrid1", "TabItemEigenvals", "TMSFMXGrid2", "TabItemPermutation", "TMSFMXGrid3",
      "Label6", "permEdit", "Label4", "traceLabel", "Label5", "tracepLabel"}},
    {"Multivariate > Ordination > Seriation",
     {"seriGrid", "constrainedRadio", "unconstrainedRadio", "critLabel", "meanLabel", "stdLabel", "zLabel",
      "pLabel", "saveButton", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Multivariate > Ordination > Discriminant analysis (LDA)",
     {"e1Label", "e4Label", "p1Label", "p4Label", "Label7", "Label8", "Label9", "e2Label", "p2Label", "e3Label",
      "p3Label", "closeButton", "copyButton", "printButton", "helpButton", "TabItemScatter", "pc1Combo", "pc2Combo",
      "binsSpin", "ellipseCheck", "convexCheck", "labelsCheck", "grouplabelsCheck", "biplotCheck", "Label1",
      "Label4", "Label5", "Label6", "graphsetButton", "PaintBox1", "TabItemScores", "TMSFMXGrid1",
      "TabItemLoadings", "TMSFMXGrid2", "GroupBox1", "matCRadio", "matWCRadio", "TabItemClassifier", "TMSFMXGrid3",
      "TabItemConfuse", "TMSFMXGrid4", "Label10", "Label11", "jackCheck", "Label12", "percLabel"}},
    {"Multivariate > Ordination > Partial Least Squares (PLS)",
     {"TabControl1", "closeButton", "copyButton", "printButton", "helpButton", "TabItemSummary", "summaryGrid",
      "Label19", "matrixCombo", "Label4", "permutEdit", "recomputeButton", "Label18", "sqcovarLabel",
      "TabItemScatter", "PaintBox1", "Label2", "xaxisCombo", "xblockCombo", "Label3", "yaxisCombo", "yblockCombo",
      "ellipseCheck", "convexCheck", "mstCheck", "labelsCheck", "biplotCheck", "graphsetButton", "TabItemScores",
      "TMSFMXGrid1", "TabItemLoadingsplot", "PaintBox2", "GroupBox1", "block1Radio", "block2Radio", "Label1",
      "axisCombo", "graphsetButton2", "TabItemLoadings", "TMSFMXGrid2"}},
    {"Multivariate > Ordination > Factor analysis (CABFAC)",
     {"TabControl1", "closeButton", "copyButton", "printButton", "summaryTab", "summaryGrid", "factorsSpin",
      "saveButton", "scatterTab", "PaintBox1", "pc1Combo", "pc2Combo", "ellipseCheck", "convexCheck", "mstCheck",
      "labelsCheck", "grouplabelsCheck", "graphsetButton", "factorsTab", "factorsGrid", "scoreplotTab", "PaintBox2",
      "compoCombo", "graphsetButton2", "scoresTab", "scoresGrid", "reconplotTab", "PaintBox3", "reconTab",
      "reconGrid"}},
    {"Multivariate > Ordination > Redundancy Analysis (RDA)",
     {"TMSFMXHTMLText1", "closeButton", "TMSFMXProgressBar1", "copyButton", "printButton", "helpButton",
      "TabItemScatter", "pc1Combo", "pc2Combo", "rowCheck", "rowlabelsCheck", "grouplabelsCheck", "ellipseCheck",
      "convexCheck", "dotCheck", "labelCheck", "triplotCheck", "scalingCheck", "fittedCheck", "colSpin",
      "triplotSpin", "graphsetButton", "PaintBox1", "TabItemScores", "TMSFMXGrid1", "TabItemEigenvals",
      "TMSFMXGrid2", "TabItemStats"}},
    {"Multivariate > Ordination > Nonlinear (UMAP)",
     {"corrCombo", "spectralRadio", "umapRadio", "embednEdit", "kernelCheck", "umapnEdit", "mindistEdit",
      "iterEdit", "recomputeButton", "ellipseCheck", "convexCheck", "mstCheck", "labelsCheck", "grouplabelsCheck",
      "graphsetButton", "PaintBox1", "TMSFMXGrid1", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Multivariate > Clustering > Classical",
     {"cophLabel2", "algoCombo", "corrCombo", "twowayCheck", "noneRadio", "stratRadio", "groupRadio",
      "collapseCheck", "bootEdit", "recomputeButton", "flipCheck", "plusButton", "minusButton", "cophLabel1",
      "saveButton", "graphsetButton", "TMSFMXProgressBar1", "PaintBox1"}},
    {"Multivariate > Clustering > Neighbour joining",
     {"rootCombo", "corrCombo", "bootEdit", "recomputeButton", "flipCheck", "saveButton", "graphsetButton",
      "PaintBox1"}},
    {"Multivariate > Clustering > K-means", {"kmeansGrid", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Multivariate > Clustering > Parsimony (cladistic)",
     {"evaLabel", "ensembleCILabel", "ensembleRILabel", "charCombo", "ciLabel", "riLabel", "nsLabel", "reorderEdit",
      "sLabel", "exhaustiveRadio", "branchboundRadio", "nniRadio", "sprRadio", "tbrRadio", "unorderedRadio",
      "orderedRadio", "bootEdit", "bremerEdit", "seedEdit", "computeButton", "bootLabel", "nmptLabel", "treeSpin",
      "lengthLabel", "branchCheck", "phyloCheck", "savenexusButton", "strictRadio", "majorityRadio",
      "graphsetButton", "graphsetButton2", "graphsetButton3", "PaintBox1", "PaintBox2", "PaintBox3", "closeButton",
      "copyButton", "printButton", "helpButton"}},
    {"Multivariate > Tests > Multivariate normality", {"TMSFMXHTMLText", "groupCheck"}},
    {"Multivariate > Tests > Box's M for equal var-covar", {"TMSFMXHTMLText1", "AniIndicator1"}},
    {"Multivariate > Tests > MANOVA",
     {"TabControl1", "TabItemSummary", "TMSFMXHTMLText1", "constraintSpin", "TabItemPairwise", "pairGrid",
      "pairwiseCombo"}},
    {"Multivariate > Tests > One-way ANOSIM",
     {"closeButton", "copyButton", "printButton", "helpButton", "TMSFMXProgressBar1", "TabControl1",
      "TabItemSummary", "TMSFMXHTMLText1", "corrCombo", "NEdit", "recomputeButton", "TabItemPairwise", "pairGrid",
      "pairwiseCombo", "TabItemPlot", "PaintBox1", "outlierCheck", "roundingRadio", "interpRadio", "graphsetButton"}},
    {"Multivariate > Tests > One-way PERMANOVA",
     {"TabControl1", "TabItemSummary", "TMSFMXHTMLText1", "corrCombo", "NEdit", "repmeasCheck", "recomputeButton",
      "TabItemPairwise", "pairGrid", "pairwiseCombo", "TMSFMXProgressBar1"}},
    {"Multivariate > Tests > Two-way ANOSIM",
     {"closeButton", "copyButton", "printButton", "helpButton", "TMSFMXProgressBar1", "corrCombo", "NEdit",
      "recomputeButton", "TMSFMXHTMLText1"}},
    {"Multivariate > Tests > Two-way ANOSIM without replication",
     {"closeButton", "recomputeButton", "NEdit", "TMSFMXHTMLText1"}},
    {"Multivariate > Tests > Two-way PERMANOVA",
     {"corrCombo", "NEdit", "recomputeButton", "TMSFMXHTMLText1", "TMSFMXProgressBar1"}},
    {"Multivariate > Tests > Multivariate dispersion",
     {"TabControl1", "TabItemSummary", "TMSFMXHTMLText1", "corrCombo", "NEdit", "recomputeButton",
      "TabItemPairwise", "pairGrid", "pairwiseCombo", "TabItemPlot", "PaintBox1", "graphsetButton",
      "TMSFMXProgressBar1"}},
    {"Multivariate > Tests > Mantel test",
     {"corrCombo1", "corrCombo2", "corrCombo3", "NEdit", "recomputeButton", "TMSFMXHTMLText1"}},
    {"Multivariate > Tests > Paired Hotelling", {"TMSFMXHTMLText1"}},
    {"Multivariate > Tests > SIMPER",
     {"groupCombo1", "groupCombo2", "poolCheck", "distCombo", "recomputeButton", "deltaLabel", "simperGrid"}},
    {"Multivariate > Tests > Indicator species",
     {"TMSFMXGrid1", "ComboBox1", "PaintBox1", "pnoneRadio", "pcrossRadio", "pblankRadio", "ppinkRadio",
      "bonfCheck", "graphsetButton"}},
    {"Multivariate > Calibration > Modern Analog Technique",
     {"labelsCheck", "ellipseCheck", "convexCheck", "weightCombo", "corrCombo", "distEdit", "NanaEdit", "jumpEdit",
      "jumpCheck", "r2Label", "rmsepLabel", "computeButton", "graphsetButton1", "PaintBox1", "PaintBox2",
      "graphsetButton2", "TMSFMXGrid1", "TMSFMXGrid2", "modelCombo", "nuggetEdit", "rangeEdit", "scaleEdit",
      "optimButton", "r2matLabel", "binsEdit", "semiRadio", "countRadio", "graphsetButton3", "PaintBox3"}},
    {"Multivariate > Calibration > WA-PLS",
     {"labelsCheck", "ellipseCheck", "convexCheck", "ncompSpin", "r2Label", "rmseLabel", "rmsepLabel",
      "graphsetButton1", "PaintBox1", "TMSFMXGrid1", "TMSFMXGrid2"}},
    {"Multivariate > Calibration > Reconstruction from CABFAC", {"stringGrid1"}},
    {"Multivariate > Similarity and distance indices",
     {"simGrid", "corrCombo", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Multivariate > Genetic sequence stats", {"statGrid", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Model > Linear > Bivariate",
     {"closeButton", "copyButton", "printButton", "helpButton", "TabControl1", "TabItemPlot", "PaintBox1",
      "graphsetButton", "PaintBox2", "stat_HTMLText", "TMSFMXGrid1", "compare_HTMLText", "labelsCheck",
      "labelsCheck2", "OLSButton", "RMAButton", "MAButton", "RobustButton", "praisButton", "zeroCheck",
      "loglogCheck", "slopeLabel", "intLabel", "TMSFMXProgressBar1", "confidenceCheck", "bootconfCheck",
      "forecastCheck", "Label3", "Label5", "Label1", "pairCombo", "res_HTMLText", "Label2", "pairCombo2", "Label4",
      "pairCombo3", "res_scatRadio", "res_histRadio", "normalCheck", "kernelCheck", "graphsetButton2"}},
    {"Model > Linear > Multivariate (1 independent, n dependent)",
     {"TabItemPlot", "PaintBox1", "varCombo", "labelsCheck", "slopeLabel", "intLabel", "erraLabel", "errbLabel",
      "rLabel", "pLabel", "graphsetButton", "TabItemStats", "stat_HTMLText", "TabItemNumbers", "TMSFMXGrid1",
      "gridCombo", "TabControl1"}},
    {"Model > Linear > Multiple (1 dependent, n independent)",
     {"TabControl1", "TabItemStats", "stat_HTMLText", "TabItemNumbers", "TMSFMXGrid1"}},
    {"Model > Linear > Multivariate multiple (m indep., n dep.)",
     {"lambdaLabel", "FLabel", "df1Label", "df2Label", "pregLabel", "TMSFMXGrid1"}},
    {"Model > Generalized Linear Model",
     {"stats_HTMLText", "distribCombo", "linkCombo", "labelsCheck", "flipCheck", "graphsetButton", "PaintBox1"}},
    {"Model > Polynomial",
     {"stats_HTMLText", "TMSFMXGrid1", "orderSpin", "chi2Label", "aiccLabel", "r2Label", "FLabel", "pLabel",
      "confCheck", "labelsCheck", "flipCheck", "graphsetButton", "TMSFMXProgressBar1", "PaintBox1", "closeButton"}},
    {"Model > Nonlinear fit",
     {"TMSFMXTableView1", "zeroCheck", "confCheck", "aLabel", "bLabel", "cLabel", "dLabel", "Label1", "Label2",
      "Label3", "Label5", "aconfLabel", "bconfLabel", "cconfLabel", "dconfLabel", "aicLabel", "R2Label",
      "TMSFMXProgressBar1", "PaintBox1", "labelsCheck"}},
    {"Model > Sum-of-sinusoids",
     {"plotCombo", "phaseCombo", "periodCheck", "nCombo", "Button1", "a1Label", "a8Label", "p1Label", "p8Label",
      "Edit1", "Edit8", "constLabel", "chi2Label", "akaikeLabel", "r2Label", "pLabel", "graphsetButton"}},
    {"Model > Smoothing spline",
     {"smoothEdit", "computeButton", "crossvalButton", "bootstrapButton", "monotoneCheck", "labelsCheck",
      "pointsCheck", "flipCheck", "errorbarCheck", "confCheck", "TMSFMXProgressBar1", "TMSFMXGrid1", "TMSFMXGrid2"}},
    {"Model > LOESS smoothing",
     {"smoothEdit", "computeButton", "bootCheck", "labelsCheck", "pointsCheck", "flipCheck", "graphsetButton",
      "TMSFMXProgressBar1", "TMSFMXGrid1"}},
    {"Model > Abundance distribution",
     {"PaintBox1", "modelCombo", "logCheck", "Label5", "Label6", "Label7", "Label8", "abundGrid"}},
    {"Model > Species packing (Gaussian)", {"TabItemPlot", "taxaCombo", "flipCheck", "TabItemStats", "TMSFMXGrid1"}},
    {"Model > Mixture analysis",
     {"groupSpin", "modelCombo", "lhoodLabel", "akaLabel", "PaintBox1", "binsSpin", "startEdit", "endEdit",
      "kdeCheck", "flipCheck", "TMSFMXGrid1", "TMSFMXGrid2"}},
    {"Model > Logarithmic spiral",
     {"stat_HTMLText", "logRadioButton", "archimedesRadioButton", "labelsCheck", "extraCheck", "wLabel",
      "graphsetButton", "PaintBox1"}},
    {"Model > Change-point",
     {"TabItemPlot", "PaintBox1", "TabItemNumbers", "TMSFMXGrid1", "chpmaxEdit", "NsimEdit", "computeButton",
      "cpRadio", "modelRadio", "historyRadio", "varComboBox", "nLabel", "flipCheck", "graphsetButton",
      "TMSFMXProgressBar1"}},
    {"Diversity > Diversity indices",
     {"unbiasCheck", "chaoShannonCheck", "log2Check", "bootCombo", "bootEdit", "closeButton", "computeButton",
      "TMSFMXProgressBar1", "copyButton", "printButton", "helpButton", "TabControl1", "TabItemSummary",
      "TabItemScatter", "divGrid", "indexCombo", "errorCheck", "fenceCheck", "flipCheck", "graphsetButton",
      "PaintBox1"}},
    {"Diversity > Quadrat richness", {"TMSFMXHTMLText1", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Diversity > Beta diversity",
     {"TMSFMXHTMLText1", "TMSFMXGrid1", "indexCombo", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Diversity > Taxonomic distinctness",
     {"distinctGrid", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Diversity > Individual rarefaction",
     {"sampleCombo", "indexCombo", "confCombo", "oneNCheck", "CheckBox1", "graphsetButton", "PaintBox1",
      "TMSFMXGrid1", "gridCombo", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Diversity > Sample rarefaction (Mao's tau)",
     {"confCheck", "graphsetButton", "PaintBox1", "TMSFMXGrid1", "gridCombo", "closeButton", "copyButton",
      "printButton", "helpButton"}},
    {"Diversity > SHE analysis",
     {"TabControl1", "TabItemPlot", "PaintBox1", "lognCheck", "flipCheck", "graphsetButton", "TabItemNumbers",
      "TMSFMXGrid1", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Diversity > Diversity permutation test",
     {"divpermGrid", "unbiasCheck", "TMSFMXProgressBar1", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Diversity > Diversity t test", {"TMSFMXHTMLText1", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Diversity > Diversity profiles",
     {"TabControl1", "TabItemPlot", "PaintBox1", "bootCheck", "graphsetButton", "TabItemNumbers", "TMSFMXGrid1",
      "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Timeseries > Spectral analysis > Simple periodogram",
     {"TabItemPlot", "PaintBox1", "fLabel", "powLabel", "pLabel", "Label001", "Label005", "graphsetButton",
      "TabItemNumbers", "TMSFMXGrid1", "TMSFMXProgressBar1"}},
    {"Timeseries > Spectral analysis > REDFIT",
     {"PaintBox1", "TMSFMXGrid1", "winCombo", "ofacSpinBox", "segSpinBox", "monteCheck", "computeButton",
      "AR1Check", "chi80Check", "chi90Check", "chi95Check", "chi99Check", "chicritCheck", "mc80Check", "mc90Check",
      "mc95Check", "mc99Check", "graphsetButton", "tauLabel", "bwLabel", "alLabel", "runsLabel", "runsintLabel",
      "TMSFMXProgressBar1"}},
    {"Timeseries > Spectral analysis > Multitaper",
     {"PaintBox1", "TMSFMXGrid1", "taper3Radio", "taper4Radio", "taper5Radio", "multitaperCheck", "simpleCheck",
      "smoothCheck", "FvaluesCheck", "dofCheck", "graphsetButton"}},
    {"Timeseries > Spectral analysis > Walsh transform",
     {"PaintBox1", "fLabel", "powLabel", "graphsetButton", "TMSFMXGrid1"}},
    {"Timeseries > Spectral analysis > Short-time Fourier",
     {"TMSFMXProgressBar1", "winCombo", "winsizeCombo", "computeButton", "graphsetButton", "TabControl1",
      "PaintBox1", "TMSFMXGrid1"}},
    {"Timeseries > Spectral analysis > Wavelet transform",
     {"basisCombo", "powerCheck", "linearCheck", "coiCheck", "sigCheck", "lagEdit", "Label1", "intervalEdit",
      "computeButton", "graphsetButton", "scaleTrack", "scaleLabel", "logscaleLabel", "filtcoiCheck",
      "graphsetButton2", "TabControl1", "PaintBox1", "TMSFMXGrid1", "PaintBox2"}},
    {"Timeseries > Spectral analysis > Wavelets for unequal spacing",
     {"PaintBox1", "coiCheck", "TMSFMXGrid1", "TMSFMXProgressBar1"}},
    {"Timeseries > Spectral analysis > Point events spectrum",
     {"PaintBox1", "phaseCheck", "sigCheck", "gamma1Radio", "gamma2Radio", "gamma3Radio", "wrapCheck",
      "graphsetButton", "TMSFMXGrid1", "ProgressBar1"}},
    {"Timeseries > Correlation > Autocorrelation",
     {"TabItemPlot", "PaintBox1", "TabItemNumbers", "TMSFMXGrid1", "plotCombo", "confCheck", "graphsetButton"}},
    {"Timeseries > Correlation > Autoassociation",
     {"PaintBox1", "TMSFMXGrid1", "AniIndicator1", "expLabel", "norepCheck", "plotCombo", "confCheck",
      "graphsetButton"}},
    {"Timeseries > Correlation > Cross correlation",
     {"TabItemPlot", "PaintBox1", "TabItemNumbers", "TMSFMXGrid1", "plotCombo", "confCheck", "lagLabel",
      "graphsetButton"}},
    {"Timeseries > Correlation > Mantel correlogram",
     {"PaintBox1", "plotCombo", "corrCombo", "graphsetButton", "TMSFMXGrid1", "PaintBox2", "graphsetbutton2",
      "TMSFMXGrid2", "PaintBox3", "graphsetbutton3"}},
    {"Timeseries > Runs test", {"noneRadio", "meanRadio", "diffRadio", "TMSFMXHTMLText1"}},
    {"Timeseries > Mann-Kendall trend test", {"TMSFMXHTMLText1"}},
    {"Timeseries > Point events", {"TMSFMXHTMLText1"}},
    {"Timeseries > Markov chain", {"TMSFMXGrid1", "matrixCombo", "embedCheck", "chi2Label", "pLabel"}},
    {"Timeseries > ARMA",
     {"TabItemPlot", "PaintBox1", "TabItemResiduals", "TMSFMXGrid1", "TabItemCoeff", "TMSFMXGrid2", "TabItemOptim",
      "TMSFMXGrid3", "pSpin", "qSpin", "lhoodLabel", "akaLabel", "dataCheck", "residualCheck", "lastNEdit",
      "RadioButton1", "RadioButton2", "magLabel", "errLabel", "deltaLabel", "interventCheck", "graphsetButton"}},
    {"Timeseries > Simple smoothers",
     {"filtertypeCombo", "avnLabel", "avnSpin", "alphaLabel", "alphaSpin", "lambdaLabel", "lambdaEdit", "origCheck",
      "flipCheck", "graphsetButton", "TMSFMXGrid1"}},
    {"Timeseries > FIR filter",
     {"filtertypeCombo", "fromSpin", "toSpin", "tapsSpin", "transSpin", "applyButton", "plotCombo", "flipCheck",
      "graphsetButton"}},
    {"Timeseries > Insolation",
     {"startEdit", "statusLabel", "RadioButton1", "RadioButton4", "endEdit", "stepEdit", "latEdit", "longEdit",
      "meanlongEdit", "ListBox1", "RadioButton5", "RadioButton16", "computeButton", "TMSFMXGrid1"}},
    {"Timeseries > Date/time conversion",
     {"timeGrid", "col1ListBox", "col2ListBox", "outListBox", "startListBox", "goButton"}},
    {"Geometry > Directional analysis > Circular, one sample",
     {"TabItemRose", "PaintBox1", "TabItemStats", "TMSFMXHTMLText1", "closeButton", "copyButton", "printButton",
      "helpButton", "AniIndicator1", "roseRadio", "arrowRadio", "noneRadio", "coarseRadio", "fineRadio",
      "orientCheck", "geoCheck", "equalareaCheck", "meanCheck", "countsCheck", "kdeCheck", "plotbinsEdit",
      "graphsetButton"}},
    {"Geometry > Directional analysis > Circular, two samples",
     {"circtwo_HTMLText", "orientationsCheck", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Geometry > Directional analysis > Circular correlation",
     {"circcorr_HTMLText", "orientationsCheck", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Geometry > Directional analysis > Spherical, one sample",
     {"PaintBox1", "closeButton", "copyButton", "graphsetButton", "printButton", "helpButton", "formatCombo",
      "projectCombo", "smoothCombo", "contourCheck", "mapCheck", "labelsCheck", "meanCheck", "planeCheck",
      "meanLabel", "sLabel", "ssLabel", "pLabel"}},
    {"Geometry > Point pattern analysis (2D) > Nearest neighbours",
     {"TabItemRose", "PaintBox1", "TabItemStats", "TMSFMXHTMLText1", "TabItemDist", "TMSFMXGrid1", "areaCombo",
      "edgeCombo", "binsSpin", "graphsetButton", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Geometry > Point pattern analysis (2D) > Ripley's K",
     {"TabItemPlot", "PaintBox1", "TabItemNumbers", "TMSFMXGrid1", "plotCombo", "curveCombo", "confCheck",
      "areaEdit", "computeButton", "graphsetButton", "TMSFMXProgressBar1", "closeButton", "copyButton",
      "printButton", "helpButton"}},
    {"Geometry > Point pattern analysis (2D) > Correlation length analysis",
     {"TabItemPlot", "PaintBox1", "TabItemNumbers", "TMSFMXGrid1", "binsEdit", "computeButton", "confCheck",
      "meanCheck", "residCheck", "distLabel", "expLabel", "pLabel", "graphsetButton", "TMSFMXProgressBar1",
      "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Geometry > Point pattern analysis (2D) > Kernel density",
     {"TabItemPlot", "PaintBox1", "TabItemNumbers", "TMSFMXGrid1", "functionCombo", "rowNumberBox",
      "columnNumberBox", "radiusEdit", "computeButton", "dataCheck", "labelsCheck", "convexhullCheck",
      "contourCheck", "cropCheck", "graphsetButton", "TMSFMXProgressBar1", "closeButton", "copyButton",
      "printButton", "helpButton"}},
    {"Geometry > Point pattern analysis (2D) > Point alignments",
     {"alphaEdit", "radiusEdit", "dispersionCheck", "computeButton", "graphsetButton", "PaintBox1"}},
    {"Geometry > Point pattern analysis (2D) > Quadrat counts", {"quadcount_HTMLText"}},
    {"Geometry > Point pattern analysis (2D) > Minimal Spanning Tree",
     {"TabItemPlot", "PaintBox1", "TabItemNumbers", "TMSFMXGrid1", "binsEdit", "computeButton", "confCheck",
      "meanCheck", "residCheck", "distLabel", "expLabel", "pLabel", "graphsetButton", "TMSFMXProgressBar1",
      "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Geometry > Points with z values (2D+z) > Spatial autocorrelation",
     {"critCheck", "TMSFMXEdit1", "moranRadio", "countsRadio", "graphsetButton", "PaintBox1", "TMSFMXGrid1"}},
    {"Geometry > Points with z values (2D+z) > Gridding",
     {"inverseRadio", "NNEdit", "splineRadio", "multiRadio", "krigingRadio", "crossvalCheck", "columnEdit",
      "rowEdit", "computeButton", "dataCheck", "labelsCheck", "contourCheck", "convexCheck", "valuesRadio",
      "plotGroupBox", "stdRadio", "graphsetButton2", "numbersGrid", "crossvalGrid", "mseLabel",
      "TMSFMXProgressBar1", "PaintBox2", "PaintBox1", "modelCombo", "nuggetEdit", "rangeEdit", "scaleEdit",
      "optimButton", "r2Label", "binsEdit", "semiRadio", "countRadio", "graphsetButton"}},
    {"Geometry > Landmarks (2D) > PCA (relative warps)",
     {"bootEdit", "groupsCombo", "missingCombo", "pc1Combo", "pc2Combo", "compoCombo", "summaryGrid", "closeButton",
      "recomputeButton", "TMSFMXProgressBar1", "PaintBox2", "copyButton", "printButton", "helpButton",
      "TabControl1", "vectorCheck", "splineCheck", "jacobiCheck", "gridlinesSpin", "linkCheck", "eigenvalCheck",
      "scoreSpin", "graphsetButton2", "TMSFMXGrid1", "TMSFMXGrid2", "scaleCheck", "ellipseCheck", "convexCheck",
      "mstCheck", "labelsCheck", "grouplabelsCheck", "biplotCheck", "graphsetButton", "brstickCheck",
      "graphsetButton3", "PaintBox1", "PaintBox3"}},
    {"Geometry > Landmarks (2D) > Thin-plate splines",
     {"fromCombo", "toCombo", "vectorCheck", "splineCheck", "jacobiCheck", "gridlinesSpin", "linkCheck",
      "strainCheck", "extendxCheck", "extendyCheck", "graphsetButton", "closeButton", "copyButton", "printButton",
      "helpButton", "PaintBox1"}},
    {"Geometry > Landmarks (2D) > Linear regression, 1 indep.",
     {"scoreSpin", "TMSFMXGrid1", "gridCombo", "varCombo", "AniIndicator1", "closeButton", "stat_HTMLText",
      "TabControl1", "PaintBox1", "slopeLabel", "intLabel", "erraLabel", "errbLabel", "rLabel", "pLabel",
      "labelsCheck", "TabItemPlot", "graphsetButton", "TabItemStats", "TabItemNumbers", "gridlinesSpin",
      "splineCheck", "jacobiCheck", "linkCheck", "vectorCheck", "indvarLabel", "PaintBox2", "copyButton",
      "printButton", "helpButton", "TabItemDeformations", "graphsetButton2"}},
    {"Geometry > Landmarks (2D) > Common Allometric Component",
     {"logCheck", "AniIndicator1", "pc1Combo", "pc2Combo", "compoCombo", "summaryGrid", "R2Label",
      "recomputeButton", "Label1", "ellipseCheck", "convexCheck", "mstCheck", "labelsCheck", "grouplabelsCheck",
      "scaleCheck", "graphsetButton", "TMSFMXGrid1", "vectorCheck", "splineCheck", "jacobiCheck", "gridlinesSpin",
      "linkCheck", "eigenvalCheck", "scoreSpin", "graphsetButton2", "TMSFMXGrid2", "brstickCheck",
      "graphsetButton3", "closeButton", "copyButton", "printButton", "helpButton", "PaintBox1", "PaintBox2",
      "PaintBox3"}},
    {"Geometry > Landmarks (2D) > Edit landmark lines/polygons", {"addButton", "closeButton", "helpButton"}},
    {"Geometry > Landmarks (3D) > PCA (relative warps)",
     {"compoCombo", "scoreSpin", "eigenvalCheck", "vectorCheck", "linkCheck", "Viewport3D1", "lightelTrack",
      "AziDial", "eleTrack", "eLabel", "zoomTrack", "zoomLabel", "lightelLabel", "savejpgButton",
      "TabItemLoadingsplot"}},
    {"Geometry > Landmarks (3D) > Linear regression, 1 indep.",
     {"scoreSpin", "varCombo", "indvarLabel", "lightelTrack", "AniIndicator1", "graphsetButton",
      "TabItemDeformations", "AziDial", "eleTrack", "zoomTrack", "linkCheck", "vectorCheck", "savejpgButton",
      "Viewport3D1", "TabControl1", "TMSFMXGrid1"}},
    {"Geometry > Landmarks (3D) > Common Allometric Component",
     {"TMSFMXGrid1", "compoCombo", "scoreSpin", "eigenvalCheck", "linkCheck", "vectorCheck", "AziDial", "eleTrack",
      "eLabel", "zoomTrack", "zoomLabel", "lightelTrack", "lightelLabel", "savejpgButton", "Viewport3D1",
      "scaleCheck", "ellipseCheck", "convexCheck", "mstCheck", "labelsCheck", "grouplabelsCheck", "pc1Combo",
      "pc2Combo", "brstickCheck", "summaryGrid", "TMSFMXGrid2"}},
    {"Geometry > Landmarks (3D) > Edit landmark lines/polygons", {"addButton", "closeButton", "helpButton"}},
    {"Geometry > Elliptic Fourier (2D outlines) > EFA coefficients",
     {"coeffGrid", "rotCheck", "shapeCombo", "modesSpin", "graphsetButton", "TabControl1", "TabItemCoeff",
      "TabItemShapes", "PaintBox1", "closeButton", "copyButton", "printButton", "helpButton"}},
    {"Geometry > Elliptic Fourier (2D outlines) > EFA PCA",
     {"summaryGrid", "modesSpin", "rotCheck", "groupsCombo", "bootEdit", "pc1Combo", "pc2Combo", "shapeCombo",
      "AniIndicator1", "recomputeButton", "closeButton", "ellipseCheck", "convexCheck", "mstCheck", "labelsCheck",
      "scaleCheck", "graphsetButton", "TMSFMXGrid1", "scoreSpin", "eigenvalCheck", "graphsetbutton2", "TMSFMXGrid2",
      "brstickCheck", "graphsetButton3", "TabControl1", "TabItemSummary", "TabItemScatter", "TabItemScores",
      "TabItemLoadingsplot", "TabItemLoadings", "TabItemScree", "copyButton", "printButton", "PaintBox1",
      "PaintBox2", "PaintBox3"}},
    {"Geometry > Elliptic Fourier (2D outlines) > EFA Common Allom. Component",
     {"summaryGrid", "modesSpin", "rotCheck", "recomputeButton", "pc1Combo", "pc2Combo", "scaleCheck",
      "ellipseCheck", "convexCheck", "mstCheck", "labelsCheck", "grouplabelsCheck", "graphsetButton", "TMSFMXGrid1",
      "shapeCombo", "scoreSpin", "eigenvalCheck", "graphsetButton2", "TMSFMXGrid2", "brstickCheck",
      "graphsetButton3", "closeButton", "copyButton", "printButton", "AniIndicator1", "TabControl1", "PaintBox1",
      "PaintBox2", "PaintBox3"}},
    {"Geometry > Hangle Fourier (2D outlines) > Hangle coefficients",
     {"coeffGrid", "AniIndicator1", "TabControl1", "TabItemCoeff", "TabItemShapes", "PaintBox1", "startCombo",
      "smoothCombo", "shapeCombo", "modeSpin", "graphsetButton", "closeButton"}},
    {"Geometry > Map coordinate transformation", {"fromListBox", "toListBox", "outGrid", "goButton"}},
    {"Geometry > Map", {"pointsRadio", "polygonRadio", "lineRadio", "TMSFMXTrackBar1", "minusButton", "plusButton"}},
    {"Geometry > Measure on image", {}},
    {"Stratigraphy > Unitary Associations",
     {"sectionListBox", "endemicCheck", "skipmaxCheck", "mergeEdit", "reshorLabel", "maxcliqLabel", "uaLabel",
      "contraLabel", "cyclesLabel", "virtuaLabel", "goButton", "statusLabel", "maxcliqCombo", "biostratCombo",
      "hardsuperposGrid", "markerGrid", "maxcliqGrid", "maxcliq_dictCheck", "PaintBox3", "biostratlabelCheck",
      "biostratedgeCheck", "biostratarcCheck", "biostratcycleCheck", "biostrats3Check", "graphsetButton3",
      "cooccurGrid", "taxfreqGrid", "distributionGrid", "taxdistribSpin", "taxLabel2", "taxLabel3", "secsimGrid",
      "Z4Grid", "z4Label", "z4satLabel", "hardCheck", "noncontraCheck", "contraCheck", "cycleCheck",
      "graphsetButton1", "PaintBox1", "longestGrid", "cherryGrid", "unmergedGrid", "contrasGrid",
      "virtualedgesGrid", "corrGrid", "reproGrid", "PaintBox2", "reprosuperCheck", "repromergeCheck",
      "graphsetButton2", "PaintBox4", "graphsetButton4", "realarcsGrid", "diachronGrid", "uaGrid", "statsGrid"}},
    {"Stratigraphy > Ranking-Scaling",
     {"TabControl1", "rankingGrid", "scalingGrid", "PaintBox1", "graphsetButton1", "PaintBox2", "wellSpin",
      "wellLabel", "rankdepthCheck", "scaledoptseqCheck", "LOCCheck", "labelCheck", "graphsetButton2", "PaintBox3",
      "graphsetButton3", "PaintBox4", "varianceSpin", "eventLabel", "rankdepthvarCheck", "scaledoptseqvarCheck",
      "graphsetButton4", "TMSFMXEdit1", "TMSFMXEdit2", "TMSFMXEdit3", "TMSFMXEdit4", "goButton", "Label8",
      "Label10", "Label6"}},
    {"Stratigraphy > Constrained optimization",
     {"coolstepsEdit", "trialsEdit", "tempEdit", "coolEdit", "firstRadio", "randomRadio", "goButton", "tempLabel",
      "penaltyLabel", "TMSFMXProgressBar1", "PaintBox1", "graphsetButton1", "rangeGrid", "sectionCombo",
      "PaintBox2", "graphsetButton2", "closeButton", "copyButton", "printButton"}},
    {"Stratigraphy > Range confidence interval",
     {"NEdit", "x1Edit", "x2Edit", "computeButton", "p_HTMLText", "closeButton", "copyButton", "printButton"}},
    {"Stratigraphy > Distrib. free range conf. interval", {"PaintBox1", "Radio50", "Radio80", "Radio95"}},
    {"Stratigraphy > Radiocarbon calibration",
     {"intcal20Radio", "marinecal20Radio", "deltaREdit", "sigma_deltaREdit", "bp1950Radio", "bp2kRadio", "bceRadio",
      "percentileRadio", "levelsetRadio", "computeButton", "refText", "TMSFMXGrid1", "PaintBox1", "graphsetButton"}},
    {"Script > Open scripting",
     {"TMSFMXMemo1", "runSpeedButton", "openSpeedButton", "saveSpeedButton", "copySpeedButton", "pasteSpeedButton",
      "undoSpeedButton", "redoSpeedButton", "closeSpeedButton"}},
    {"Help > About Vurn", {"HTMLText", "closeButton"}},
    };
    // The reference to the one static map is what allows callers to compare the iterator of one
    // windowNames().find() with the end() of another call. Returning the map by value would make
    // those two iterators belong to different maps.
    return names;
}

// Commands the walk leaves out, with the reason.
bool leftOut(std::string_view path)
{
    // The first test is by prefix and takes out the whole File menu, the other three match one
    // full path. A command named here must have no row in windowNames(), because the first test
    // below ends by expecting that each row was reached by the walk.
    return path.starts_with("File >") ||                   // file dialogs, a new table, the end of the run
           path == "Edit > Undo" || path == "Edit > Redo" || // nothing to undo in a fresh table
           path == "Help > Open Help";                      // opens the manual, not a window of its own
}

// Runs a menu command and returns the window it showed or made (null when
// none), after its background work has handed back; the windows it made are
// added to made.
Tform *commandwindow(QAction *command, std::vector<Tform *> &made)
{
    // A copy of the window list from before the command runs. New windows are found later as the
    // pointers that are in the list then but not in this copy, so it has to be taken ahead of
    // trigger().
    const std::vector<Tform *> before = Tform::screenForms();
    // Kept for commands that make nothing new and bring up a window that already exists. The
    // change of front window is then the only sign that the command showed something.
    const Tform *frontbefore = Tform::front();
    // When this returns, work the command gave to a background task may still be under way, so the
    // window can be up without its results. The wait below closes that gap.
    command->trigger();
    // Sixty seconds is a ceiling against a task that hangs, not an expected duration. When it runs
    // out nothing is reported from here: the function goes on with the windows as they are, and
    // the caller's own checks have to notice missing results.
    const QDeadlineTimer deadline(60000);
    // The body runs before the condition is tested, so events are handled at least once even if
    // the command started no background task. Events have to be processed while waiting, since a
    // finished task's result reaches the window through this thread's event loop. The fixed twenty
    // rounds afterwards let a layout request climb through as many as twenty nested levels before
    // the caller measures widths.
    do
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    while (platform::BackgroundTask::running() > 0 && !deadline.hasExpired());
    // A result handed back asks for room through layout requests that pass
    // up the window one level per round of the event loop.
    for (int round = 0; round < 20; ++round)
        QApplication::processEvents();
    // Adds to the list without clearing it, so a caller may gather the windows of several commands
    // in one vector and drop them together. The order is that of screenForms(). A caller that
    // wants the return value must pass an empty vector: with one left over from an earlier
    // command, made.front() is that earlier command's window.
    for (Tform *form : Tform::screenForms())
        if (std::find(before.begin(), before.end(), form) == before.end())
            made.push_back(form);
    // The command's window is made first (a graph's settings window may
    // follow); a window made at startup is shown again.
    if (!made.empty())
        return made.front();
    // Reached when nothing new was made. If the front window differs from the one before the
    // command, it is taken as the command's window. If it is the same, the answer is null, meaning
    // that no window was shown. Windows of earlier commands therefore have to be closed first:
    // showing again the window that is already in front would count as showing none.
    Tform *front = Tform::front();
    return front != frontbefore ? front : nullptr;
}

// A shorthand for tests that name a command by its menu path and need just its first window. The
// list of made windows is dropped here, so the caller has to close or delete the returned window
// itself and learns nothing of further windows the command made.
Tform *commandwindow(TmainForm &main, const char *menu)
{
    // An unknown path and a command that shows no window both come back as null. Callers check the
    // result with ASSERT_NE before they use it, which covers both cases.
    QAction *command = main.menuAction(QString::fromUtf8(menu));
    std::vector<Tform *> made;
    return command ? commandwindow(command, made) : nullptr;
}

// Deletes the windows a command made (a window may own another it made: a
// graph its settings window), and closes any it showed.
void dropwindows(TmainForm &main, const std::vector<Tform *> &made)
{
    // The entries are QPointers because deleting one window can destroy another in the list that
    // it owns. The entry of a window destroyed that way reads as null by the time the loop gets to
    // it, and deleting null does nothing.
    for (const QPointer<QWidget> &w : menuwalk::closeWindows(&main))
        delete w.data();
    // The QPointers are made for the whole list before the first delete of the loop below. Take a
    // list of a graph and the settings window it owns: deleting the graph destroys the settings
    // window too, its QPointer turns null, and the second delete has no effect. With plain
    // pointers the settings window would be deleted twice.
    const std::vector<QPointer<Tform>> alive(made.begin(), made.end());
    for (const QPointer<Tform> &f : alive)
        delete f.data();
}

// The captions of option controls and labels that the window shows shorter
// than their text needs ("Statistic \ p(uncon").
std::vector<std::string> cutcaptions(const QWidget *form)
{
    // Returns the texts and not a count, so that a test comparing the result with an empty vector
    // prints the captions that are cut. Hidden widgets are passed over, and a page behind another
    // tab is hidden, so one call judges just what the window shows at that moment. To check
    // another page, bring it to the front first.
    std::vector<std::string> cut;
    // A button is measured against its full size hint, which includes the check or radio mark and
    // the margins around the text. With a hint of 120 pixels a width of 119 is reported and a
    // width of 120 passes. Buttons without text, such as those that carry just an icon, have no
    // caption to cut and are skipped.
    for (const QAbstractButton *b : form->findChildren<QAbstractButton *>())
        if (b->isVisible() && !b->text().isEmpty() && b->width() < b->sizeHint().width())
            cut.push_back(b->text().toStdString());
    // Labels that wrap are left out, since they can take further lines and may be narrower than
    // their text. For the others the minimum size hint is the measure: a text that cannot wrap
    // needs its whole width there. A label with no text yet, such as one waiting for a result, is
    // skipped.
    for (const QLabel *l : form->findChildren<QLabel *>())
        if (l->isVisible() && !l->wordWrap() && !l->text().isEmpty() && l->width() < l->minimumSizeHint().width())
            cut.push_back(l->text().toStdString());
    return cut;
}

} // namespace

// Every menu command runs on an empty selection: the window it shows (which
// refuses the selection with a message) carries each listed name once and
// cuts no caption, and every command that shows a window has its row in the
// table.
TEST(WindowContents, EveryMenuCommandsWindowCarriesItsNames)
{
    // Stands in for the user, so that a message box opened by a command that refuses the empty
    // selection does not stop the walk. It is declared outside the inner block because the windows
    // made there use it until they are destroyed.
    menuwalk::DefaultAnswers answers;
    // setUi() hands back the interface that was installed before, which is kept so that it can be
    // put back at the end and later tests find what they expect.
    platform::Modal *previous = platform::setUi(&answers);
    {
        // One set of application windows serves the whole walk, because building it anew for each
        // command would be slow work repeated. The price is that a command must leave nothing
        // behind, which is what dropwindows() sees to at the end of a round. The block around it
        // destroys the set while the default answers are still installed.
        VurnWindows windows;
        // Collects the commands that showed a window, for the check in the opposite direction
        // after the loop.
        std::set<std::string_view> walked;
        for (const MenuCommand &c : menuCommands()) {
            // An entry without a launch function has nothing to run here and is passed over
            // together with the commands left out above.
            if (!c.launch || leftOut(c.path))
                continue;
            // Adds the menu path to each failure reported until the end of this round, so the
            // checks below need not repeat it in their messages.
            SCOPED_TRACE(c.path);
            // The action is looked up under the same path text that the command table uses. A
            // table entry that has a launch function but no action in the menu ends the test at
            // the assertion, as there would be nothing to trigger.
            QAction *command = windows.main().menuAction(QString::fromUtf8(c.path));
            ASSERT_NE(command, nullptr);
            // A fresh list for each command. This is what makes the returned window this command's
            // own, as commandwindow() returns the front entry of the list.
            std::vector<Tform *> made;
            Tform *form = commandwindow(command, made);
            const auto row = windowNames().find(c.path);
            // With no window the command must have no row either. Moving on without dropwindows()
            // is right here, because a null result implies that the list of made windows is empty.
            if (!form) {
                EXPECT_EQ(row, windowNames().end()) << "listed, but shows no window";
                continue;
            }
            // Entered before the row is looked at, so a window that lacks a row is reported once
            // below and not a second time as a command that was not reached.
            walked.insert(c.path);
            // A window without a row is a failure, but the round carries on: its captions are
            // still checked and its windows are still dropped, so the next command starts from the
            // same state.
            if (row == windowNames().end()) {
                ADD_FAILURE() << "shows " << form->objectName().toStdString() << ", which has no row of names";
            } else {
                // The count must be exactly one. With none, a script asking for the name finds
                // nothing; with two, which of them it gets depends on the order of the children.
                // The search goes through all levels below the window and asks for QObject, so it
                // does not matter what kind of component bears the name or whether its page is in
                // front.
                for (const char *name : row->second)
                    EXPECT_EQ(form->findChildren<QObject *>(QLatin1String(name)).size(), 1) << name;
            }
            // Shown at its first size (also when it refused the selection),
            // it cuts none of its option captions.
            form->show();
            // Lays the window out after show(). Without both steps the next line would prove
            // nothing: in a window that stays hidden no child is visible, cutcaptions() skips them
            // all and returns an empty list.
            QApplication::processEvents();
            // Compared with an empty vector instead of testing empty(), so that a failure message
            // lists the captions that are cut.
            EXPECT_EQ(cutcaptions(form), std::vector<std::string>{});
            // Brings the windows back to where they were before the command. A window left open
            // would be in the list taken before the next command and could hide that this command
            // showed it again.
            dropwindows(windows.main(), made);
        }
        // The walk above catches windows without a row, this loop catches rows without a window. A
        // path that is misspelt in the table, renamed in the menu or left out by leftOut() is
        // found here, since no round of the walk would have looked it up.
        for (const auto &[path, names] : windowNames())
            EXPECT_TRUE(walked.count(path)) << path << ": no such command, or it showed no window";
    }
    // Comes after the inner block on purpose: the windows are gone by now, so none of them can
    // still ask the answers object that goes out of use here.
    platform::setUi(previous);
}

namespace {

// What the first pass of the next test remembers of a command. The window itself is deleted before
// the record is used, so its meta-object is kept instead: that belongs to the class and outlives
// the single window. One class has one meta-object, which lets two commands be compared for the
// same class by comparing pointers.
struct CommandClass {
    std::string_view path;
    QAction *command;
    const QMetaObject *window;
};

} // namespace

// A command reaches a window of its own class, never one of a class derived
// from its own or that its own derives from (such a window is another
// command's dialog, with rules of its own): every command runs right after
// each command whose window class is so related to its own, both on an
// empty selection (the first one's window refuses it and stays hidden).
TEST(WindowContents, EveryCommandReachesAWindowOfItsOwnClass)
{
    // The same frame as in the walk above: default answers outside, the application's windows in
    // an inner block, the former interface put back once they are destroyed. Both passes need it,
    // because they run commands on an empty selection.
    menuwalk::DefaultAnswers answers;
    platform::Modal *previous = platform::setUi(&answers);
    {
        // Shared by both passes. The actions recorded in the first pass are triggered again in the
        // second, so this set of windows must live until the last pair has run.
        VurnWindows windows;
        TmainForm &main = windows.main();
        // The class of each command's window, each command run alone.
        std::vector<CommandClass> commands;
        // First pass: learns which class of window each command reaches when no other command's
        // window is about. The result is the yardstick for the second pass, so a window must be
        // dropped before the next command runs.
        for (const MenuCommand &c : menuCommands()) {
            if (!c.launch || leftOut(c.path))
                continue;
            // The path is given in the message itself, as this loop sets no trace that would add
            // it.
            QAction *command = main.menuAction(QString::fromUtf8(c.path));
            ASSERT_NE(command, nullptr) << c.path;
            std::vector<Tform *> made;
            // A command that shows no window has no class to compare and takes no part in the
            // pairs.
            if (const Tform *form = commandwindow(command, made))
                commands.push_back({c.path, command, form->metaObject()});
            // Runs also when the command showed nothing; an empty list is fine and the call then
            // just closes what may be open.
            dropwindows(main, made);
        }
        // Remembers which commands came second in a pair that was really run, as evidence for the
        // last check that the loops found related classes at all.
        std::set<std::string_view> paired;
        // Goes through ordered pairs, since the order matters: which window is there first decides
        // what the second command might pick up by mistake. If class B derives from class A, both
        // A then B and B then A are run.
        for (const CommandClass &first : commands)
            for (const CommandClass &then : commands) {
                // Related means that one class derives from the other, directly or through classes
                // between them. Two classes that merely share a base are not related in this
                // sense, as neither inherits the other, and their commands are not paired.
                const bool related = first.window->inherits(then.window) || then.window->inherits(first.window);
                // inherits() is also true for a class and itself, so commands that share one
                // class, and a command paired with itself, have to be sorted out by the separate
                // comparison.
                if (first.window == then.window || !related)
                    continue;
                SCOPED_TRACE(std::string(first.path) + ", then " + std::string(then.path));
                // One list for both commands, so that a single dropwindows() can clear the pair.
                std::vector<Tform *> made;
                // The first window is deliberately not dropped in between: it has to be there, so
                // that the second command could take it for its own. The returned windows are
                // ignored, because with a shared list the second call would return the first
                // command's window anyway.
                commandwindow(first.command, made);
                commandwindow(then.command, made);
                // Takes the class names of all windows on the screen list and not just the new
                // ones, as the second command may have shown a window that existed before. The
                // list also serves as the failure message.
                QStringList classes;
                for (const Tform *form : Tform::screenForms())
                    classes << QString::fromLatin1(form->metaObject()->className());
                // The comparison is by the exact class name. A window of a derived class has
                // another name and does not count, although inherits() would accept it. This is
                // the difference the test is about.
                EXPECT_TRUE(classes.contains(QString::fromLatin1(then.window->className())))
                    << "the windows: " << classes.join(QLatin1String(", ")).toStdString();
                // Both windows go before the next pair. If one stayed, its class name would be in
                // the list for later pairs and could satisfy their check for them.
                dropwindows(main, made);
                // Recorded after the check and whatever its outcome, because the set tells which
                // pairs were run and not which passed.
                paired.insert(then.path);
            }
        // Keeps the test from passing without having checked anything. If no two commands had
        // related window classes, the loops above would run no pair and report no failure; this
        // line then fails. The command named here must come second in at least one pair.
        EXPECT_TRUE(paired.count("Multivariate > Tests > Two-way ANOSIM")) << "the walk reached the related windows";
    }
    platform::setUi(previous);
}

// The windows that an empty selection never opens, with the names their
// descriptions list; the stratigraphic chart's panel controls are checked on
// a panel it adds first.
struct SelectionWindow {
    // The full menu path. These commands show no window on an empty selection, so a row for one of
    // them in windowNames() would make the first test fail.
    const char *path;
    // Each of these must be found exactly once below the window, as in the walk.
    std::vector<const char *> names;
    // A button to click before the names are counted, for a window that makes some of its controls
    // on demand. Null, the default, means that the names are there as soon as the window opens.
    const char *pressfirst = nullptr;
};

const std::vector<SelectionWindow> &selectionWindows()
{
    // A vector and not a map, since the rows are just run in order and not looked up by path. Here
    // too upper and lower case matter: "data2combo" and "dataCombo" are both spelt as the
    // components are.
    static const std::vector<SelectionWindow> windows = {
        {"Transform > Landmarks > Procrustes (2D+3D)",
         {"Radio2D", "Radio3D", "majorCheck", "rescaleCheck", "addsizeCheck", "computeButton", "closeButton"}},
        {"Transform > Landmarks > Transform (2D)",
         {"rot0Radio", "rotm90Radio", "rot90Radio", "rot180Radio", "rotarbRadio", "rotEdit", "flipnoneRadio",
          "fliptopRadio", "flipleftRadio", "computeButton", "closeButton"}},
        {"Transform > Regular interpolation",
         {"nLabel", "dtLabel", "nEdit", "nButton", "dtEdit", "dtButton", "nearestRadio", "linearRadio", "quadRadio",
          "sincRadio", "closeButton"}},
        {"Transform > Remove size from distances",
         {"RadioIsoBurnaby", "RadioAlloBurnaby", "RadioAlloStandard", "closeButton", "computeButton"}},
        {"Stratigraphy > Stratigraphic chart",
         {"addgraphButton", "heightEdit", "bottomlevelEdit", "toplevelEdit", "depthCheck", "leveltickSpinBox",
          "FontNamePicker1", "FontSizePicker1", "expImageButton", "ComboBox1", "copyButton", "closeButton",
          "zoominButton", "zoomoutButton", "PaintBox1", "ScrollBox2", "deletebutton", "leftbutton", "rightbutton",
          "widthLabel", "widthEdit", "titleLabel", "titleEdit", "depthLabel", "depthCombo", "dataLabel", "dataCombo",
          "data2Label", "data2combo", "typeLabel", "typecombo", "xstartlabel", "xstartEdit", "xendlabel", "xendEdit",
          "levelsCheck", "levelsrCheck"},
         "addgraphButton"},
    };
    return windows;
}

// Windows that refuse an empty selection open on a small table that suits
// them all (a level or position column and three positive measures), and
// carry their names as the walk above checks them.
TEST(WindowContents, WindowsOpenedOnASelectionCarryTheirNames)
{
    // No default answers are installed in this test. Messages go to the test support's modal
    // object, where the check in the loop can read them.
    VurnWindows windows;
    TmainForm &main = windows.main();
    main.show();
    // Keep the first column rising and the measures above zero when changing these numbers, since
    // one table serves each command in the list. The steps of the first column are uneven, 1.5,
    // 0.5, 1.5 and 1.5, so it is a sequence that does not yet have regular spacing.
    const double rows[5][4] = {
        {1, 4.2, 2.1, 7.3}, {2.5, 5.1, 2.6, 8.0}, {3, 3.9, 1.8, 6.6}, {4.5, 4.8, 2.4, 7.9}, {6, 5.5, 2.9, 8.4}};
    // Data cells do not start at column and row zero of the grid. Counting from these two
    // constants keeps the test right if the number of leading rows or columns changes.
    constexpr int A = TmainData::FirstDataCol, R1 = TmainData::FirstDataRow;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            main.MainGrid.setCell(A + c, R1 + r, QString::number(rows[r][c]));
    // One main window serves all rows of the list, so a round has to clean up after itself: its
    // window is closed and the recorded messages are cleared at the end.
    for (const SelectionWindow &w : selectionWindows()) {
        SCOPED_TRACE(w.path);
        // The order is left, top, right, bottom with both ends included: A to A + 3 is four
        // columns and R1 to R1 + 4 is five rows, the whole table. It is selected again in each
        // round, so a command does not depend on what the one before did to the selection.
        main.MainGrid.selectRange({A, R1, A + 3, R1 + 4});
        Tform *form = commandwindow(main, w.path);
        ASSERT_NE(form, nullptr);
        // Needed beside the null check, because commandwindow() also returns a window that was
        // made but stayed hidden, as happens when a command refuses its selection.
        EXPECT_TRUE(form->isVisible());
        // A message would mean that the command objected to the table. The texts are joined with a
        // bar so that the failure shows what was said.
        EXPECT_TRUE(testsupport::modal().messages().isEmpty())
            << testsupport::modal().messages().join('|').toStdString();
        // Has to come before the names are counted, because controls that the click adds would be
        // missing otherwise.
        if (w.pressfirst) {
            auto *button = form->findChild<QAbstractButton *>(QLatin1String(w.pressfirst));
            ASSERT_NE(button, nullptr);
            button->click();
        }
        for (const char *name : w.names)
            EXPECT_EQ(form->findChildren<QObject *>(QLatin1String(name)).size(), 1) << name;
        // The window is closed so that the next command does not run with this one in front.
        form->close();
        // The list of messages is shared, so what this window said must not be counted against the
        // next one, whose check expects an empty list.
        testsupport::modal().clear();
    }
}

// At the size a window opens with, its result grids show every column and
// its result texts every line whole: no horizontal scroll bar is needed, and
// no option caption is cut.
TEST(WindowContents, ResultsFitTheirWindowAtItsFirstSize)
{
    VurnWindows windows;
    TmainForm &main = windows.main();
    main.show();
    // Three columns of counts with long names, six rows.
    const char *names[] = {"Sepal length (cm)", "Sepal width (cm)", "Petal length (cm)"};
    // One inner row per column of the table, so the indexes run column first: counts[1][3] is 31,
    // the fourth value of the second column. All values are above zero, which gives the
    // contingency table no empty row or column total.
    const int counts[3][6] = {{51, 49, 47, 46, 50, 54}, {35, 30, 32, 31, 36, 39}, {14, 14, 13, 15, 14, 17}};
    constexpr int A = TmainData::FirstDataCol, R1 = TmainData::FirstDataRow;
    // The names go into the row just above the first data row, and the values start at R1. Later
    // selections begin at R1 as well, so a name is not taken for a value. The long names are
    // wanted here, as they are what makes the result grids wide.
    for (int c = 0; c < 3; ++c) {
        main.MainGrid.setCell(A + c, R1 - 1, QLatin1String(names[c]));
        for (int r = 0; r < 6; ++r)
            main.MainGrid.setCell(A + c, R1 + r, QString::number(counts[c][r]));
    }
    // The columns each window takes, and whether it opens on a result page
    // (the others open on their graph).
    const struct {
        // The menu path, which also labels the failures of its round.
        const char *menu;
        // How many columns to select, counted from the first data column.
        int columns;
        bool resultfirst;
    } cases[] = {{"Univariate > Contingency table (chi^2 etc.)", 3, true},
                 {"Univariate > Summary statistics", 3, true},
                 {"Univariate > Correlation", 3, true},
                 {"Multivariate > Ordination > Non-metric MDS", 3, false},
                 {"Timeseries > Spectral analysis > Simple periodogram", 1, false}};
    // The window is deleted at the end of a round, so each command starts without the results
    // window of the one before.
    for (const auto &[menu, columns, resultfirst] : cases) {
        SCOPED_TRACE(menu);
        // The right edge is included, hence the minus one. For three columns the selection runs
        // from A to A + 2, for the periodogram's single column it is A alone. Rows R1 to R1 + 5
        // are the six rows of counts.
        main.MainGrid.selectRange({A, R1, A + columns - 1, R1 + 5});
        Tform *form = commandwindow(main, menu);
        ASSERT_NE(form, nullptr);
        // The checks below skip hidden grids and texts. In a hidden window they would find nothing
        // to measure, so that case is ruled out first.
        ASSERT_TRUE(form->isVisible());
        QApplication::processEvents();
        // Counts the grids and texts that were really measured, so that a window showing no
        // results at all can be told from one whose results fit.
        int views = 0;
        // Grids on pages behind the current tab are not visible and are not judged, nor is a grid
        // without columns, which has no content that could be too wide. A scroll bar maximum of
        // zero means that there is nothing to scroll to, so the columns end within the view; any
        // larger value is the part that lies outside.
        for (const auto *grid : form->findChildren<platform::ResultGrid *>())
            if (grid->isVisible() && grid->colCount() > 0) {
                ++views;
                EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << grid->objectName().toStdString();
            }
        // The same measure for result texts, leaving out those that have no lines yet. The failure
        // message gives the actual and the wanted width of both the text and the window, which
        // tells whether the window opened too narrow or the text got too small a share of it.
        for (const auto *text : form->findChildren<platform::ResultText *>())
            if (text->isVisible() && !text->lines().empty()) {
                ++views;
                EXPECT_EQ(text->horizontalScrollBar()->maximum(), 0)
                    << text->objectName().toStdString() << " " << text->width() << " " << text->sizeHint().width()
                    << " " << form->width() << " " << form->sizeHint().width();
            }
        // A window that opens on a result page must have had at least one filled grid or text to
        // measure. For one that opens on its graph zero is accepted, and whatever results happen
        // to be visible are still checked above.
        EXPECT_GE(views, resultfirst ? 1 : 0);
        EXPECT_EQ(cutcaptions(form), std::vector<std::string>{});
        // Deleted and not merely closed, so the next command cannot meet this window again and the
        // screen list does not grow from round to round.
        delete form;
    }
    // Messages recorded during the rounds are thrown away, so that they do not reach a later test
    // that expects the shared list to be empty.
    testsupport::modal().clear();
}

// Results that come after the window has been shown and laid out (a busy
// machine's, held here until then) fit it as they arrive, with no further
// round of events: the window grows to its grid, five columns of
// measurements and their labels whole.
TEST(WindowContents, ResultsArrivingLateFitTheirWindow)
{
    VurnWindows windows;
    TmainForm &main = windows.main();
    main.show();
    constexpr int A = TmainData::FirstDataCol, R1 = TmainData::FirstDataRow, Columns = 5, Rows = 8;
    // Fills five columns headed "Length 1 (mm)" to "Length 5 (mm)". The values are around a
    // thousand and more with decimals, so the grid gets long numbers to show. QString::number()
    // writes six significant digits by default: the first cell is 1000.123 and is stored as
    // "1000.12", the one below it is 1037.833 and is stored as "1037.83".
    for (int c = 0; c < Columns; ++c) {
        main.MainGrid.setCell(A + c, R1 - 1, QStringLiteral("Length %1 (mm)").arg(c + 1));
        for (int r = 0; r < Rows; ++r)
            main.MainGrid.setCell(A + c, R1 + r, QString::number(1000.123 + 37.71 * r * (c + 1) + 0.013 * c));
    }
    // Covers the values and not the row of names above them: columns A to A + 4 and rows R1 to R1
    // + 7.
    main.MainGrid.selectRange({A, R1, A + Columns - 1, R1 + Rows - 1});
    // Declared outside the block because it is used after the latch is gone. As a QPointer it
    // turns null if the window is destroyed while events are processed.
    QPointer<Tform> form;
    {
        // The background run is held until the end of this block, which makes the late arrival
        // happen on each run of the test and not just on a slow machine. commandwindow() cannot be
        // used here: it waits until no task is running, and this task cannot finish while the
        // latch holds it, so the wait would last until its sixty seconds were up.
        testsupport::PoolLatch latch; // the run waits, started but not run
        main.menuAction(QStringLiteral("Univariate > Summary statistics"))->trigger();
        // Read straight after the trigger, without processing events, so the command must have
        // shown its window by the time trigger() returns.
        form = Tform::front();
        ASSERT_FALSE(form.isNull());
        ASSERT_TRUE(form->isVisible());
        // Twenty rounds, as in commandwindow(), let the window settle at the size it takes without
        // results. The latch is still in place, so what the window shows at this point cannot
        // include them. Growing from this settled size is what the test is about.
        for (int round = 0; round < 20; ++round)
            QApplication::processEvents();
    }
    // From here the latch is released and the run can go ahead. The deadline keeps a run that
    // hangs from blocking the test; the column count checked below would then be wrong and end the
    // test.
    const QDeadlineTimer deadline(60000);
    // Sleeps without processing events, unlike the wait in commandwindow(). The finished result
    // therefore stays queued for this thread and the window cannot react to it yet. Processing
    // events in this loop would give the layout extra rounds and spoil the test.
    while (platform::BackgroundTask::running() > 0 && !deadline.hasExpired())
        QThread::msleep(1);
    // A single call, and it must stay one. The window has to grow while the result is being handed
    // over; with more rounds a window that reaches its size only through later layout requests
    // would pass as well.
    QApplication::processEvents(); // the hand-back
    const auto *grid = form->findChild<platform::ResultGrid *>(QStringLiteral("univarGrid"));
    ASSERT_NE(grid, nullptr);
    // Five measured columns and one for the labels make six. This also shows that the results have
    // arrived: an empty grid needs no scroll bar either and would pass the next check without
    // having been tested.
    ASSERT_EQ(grid->colCount(), Columns + 1);
    // Zero means that the grid shows its full width. The message sets the width the grid got
    // against the one it asks for, and adds that of the window.
    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0)
        << "grid " << grid->width() << " of " << grid->sizeHint().width() << ", window " << form->width();
    delete form.data();
    testsupport::modal().clear();
}

// The PCA window's 3D picture fills its panel, and however the view is
// turned no two of its drawn texts (tick labels and titles) meet: crowded
// tick labels are thinned as a 2D axis's are. (Seen from below, the texts
// face away and are not drawn.)
TEST(WindowContents, Pca3dPictureFillsItsPanelWithLabelsApart)
{
    VurnWindows windows;
    TmainForm &main = windows.main();
    main.show();
    // Eight rows of four measures that vary together: the first and third rise while the second
    // and fourth fall. The sixth row has the highest values of the first pair, 5.1 and 4.4, and
    // the lowest of the second, 1.8 and 4.2; the third row is the reverse. Four columns and eight
    // rows leave enough components for the three axes of the picture.
    const double rows[8][4] = {{2.1, 3.4, 1.2, 7.7}, {3.5, 2.9, 2.8, 6.1}, {1.7, 4.4, 0.9, 8.3}, {4.2, 2.2, 3.9, 5.0},
                               {3.3, 3.7, 2.5, 6.9}, {5.1, 1.8, 4.4, 4.2}, {2.8, 3.1, 1.9, 7.4}, {4.6, 2.6, 3.1, 5.5}};
    constexpr int A = TmainData::FirstDataCol, R1 = TmainData::FirstDataRow;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 4; ++c)
            main.MainGrid.setCell(A + c, R1 + r, QString::number(rows[r][c]));
    // Selects all eight rows and four columns. No names are entered in this test, as the texts it
    // looks at are those that the picture draws.
    main.MainGrid.selectRange({A, R1, A + 3, R1 + 7});
    Tform *form = commandwindow(main, "Multivariate > Ordination > Principal components (PCA)");
    ASSERT_NE(form, nullptr);
    // Both are found by name even while their page is behind another tab, since findChild() does
    // not ask whether a widget is visible.
    auto *tab = form->findChild<QWidget *>(QStringLiteral("TabItem3d"));
    auto *view = form->findChild<scene3d::SceneView *>(QStringLiteral("Viewport3D1"));
    ASSERT_TRUE(tab && view);
    // The page knows nothing of its index, so each tab widget in the window is asked for it.
    // indexOf() gives -1 for a page it does not hold, and the one that holds it is switched to
    // that page. The switch is needed because a page that has not been in front need not have its
    // final size yet.
    for (QTabWidget *tabs : form->findChildren<QTabWidget *>())
        if (tabs->indexOf(tab) >= 0)
            tabs->setCurrentWidget(tab);
    QApplication::processEvents();
    // Makes sure that the view has been laid out before it is measured. In a view a few pixels
    // wide, the share of the picture taken up by ink would say nothing.
    ASSERT_GT(view->width(), 100);

    // The picture's ink reaches across most of the view's width or height.
    const QImage picture = view->snapshot();
    // Starts as a null rectangle. Uniting that with a first pixel gives just that pixel, so no
    // special case is needed, and the result is the smallest rectangle around all the ink.
    QRect ink;
    // Looks at each pixel and counts it as ink if its grey value is below 200. White has 255 and
    // stays out, and a light grey of exactly 200 does too. Colours count by their brightness: pure
    // blue comes to 39 and is ink.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 200)
                ink |= QRect(x, y, 1, 1);
    // The larger of the two shares decides, since a picture that keeps its proportions can fill a
    // wide panel in height alone. Ink of 330 by 320 in a picture of 600 by 400 gives 0.55 and 0.8
    // and passes by its height. The conversion to double matters, as whole-number division would
    // give 0 for anything less than full size.
    EXPECT_GT(std::max(double(ink.width()) / picture.width(), double(ink.height()) / picture.height()), 0.75)
        << ink.width() << "x" << ink.height() << " of " << picture.width() << "x" << picture.height();

    const struct {
        // Together they place the viewer. The rows below vary them from nearly level, at 5, to
        // almost straight above, at 89, with one view from below, at -20, and distances between 2
        // and 9.
        double azimuth, elevation, distance;
        // Empty braces give an invalid QSize of -1 by -1, which the loop reads as leaving the size
        // alone. A size once set stays for the rows after it, so the two small views come last: a
        // row with empty braces placed behind them would be tested at the small size and not at
        // that of the panel.
        QSize size;
    } views[] = {{-90, 20, 4, {}}, {-90, 5, 4, {}}, {0, 20, 4, {}}, {-45, 89, 4, {}}, {-135, -20, 9, {}},
                 {-90, 20, 4, {220, 160}}, {-30, 60, 2, {160, 300}}};
    // Taken by reference and not by value, because the loop compares the address of v with that of
    // the first row to recognise the first view.
    for (const auto &v : views) {
        SCOPED_TRACE(testing::Message() << "azimuth " << v.azimuth << ", elevation " << v.elevation);
        // True just for the last two rows, one wide and one tall. No events are processed after
        // the resize, so the window's layout gets no turn to set the size back before the texts
        // are read.
        if (v.size.isValid())
            view->resize(v.size);
        // Starts from the view's present orbit and changes three of its values, so anything else
        // it holds stays as the window set it.
        scene3d::Orbit orbit = view->orbit();
        orbit.azimuth = v.azimuth, orbit.elevation = v.elevation, orbit.distance = v.distance;
        view->setOrbit(orbit);
        // Fetched after setOrbit(), so that the list belongs to the view being tested and not to
        // the one before.
        const std::vector<scene3d::DrawnText> &texts = view->drawnTexts();
        // Six is the three axis titles plus at least one label for each of the three axes. The
        // demand is made for the first view alone, because other angles may show fewer texts and
        // the view from below shows none. Without it an empty list would pass the pair check in
        // all the views.
        if (&v == &views[0]) {
            EXPECT_GE(texts.size(), 6u); // three titles and some labels of each axis
        }
        // The letter boxes as drawn, slanted in perspective, do not meet.
        const auto outline = [](const scene3d::DrawnText &t) { return QPolygonF(QList<QPointF>(t.outline.begin(), t.outline.end())); };
        // Starting j at i + 1 takes each pair once and spares a text from being compared with
        // itself; six texts make fifteen pairs. The true slanted outlines are compared, because
        // upright boxes around slanted texts can overlap where the texts do not. A text lying
        // wholly inside another counts as meeting it as well.
        for (std::size_t i = 0; i < texts.size(); ++i)
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                EXPECT_FALSE(outline(texts[i]).intersects(outline(texts[j])))
                    << texts[i].object->text.toStdString() << " meets " << texts[j].object->text.toStdString();
    }
    // The window goes before the main window it was opened from, which is destroyed at the end of
    // the test.
    delete form;
    // Leaves the shared list of messages empty for the next test.
    testsupport::modal().clear();
}

} // namespace windowcontents_test
