/*
 * Builds the application's menu as data: one row per menu entry, from File to Help, each tying a
 * path such as "Edit > Rearrange > Transpose" to the code that runs it. An action receives the
 * main form as its argument when it is called, so the rows hold no window of their own. Most rows
 * use the launch template, which gets the dialog of the given class from findorcreateform with the
 * main form as owner and calls execute() on it. The others use small lambdas that call a method of
 * the main form or a table command. A new dialog therefore needs its header included above and a
 * row in the table.
 */
#include "app/window/menucommands.h"

#include "app/window/aboutUnit.h"
#include "app/window/mainUnit.h"

// Dialog headers, one block per folder.
// app
#include "app/boxcoxUnit.h"
#include "app/compositionalUnit.h"
#include "app/counterUnit.h"
#include "table/editcommands.h"
#include "app/expressionUnit.h"
#include "app/findreplaceUnit.h"
#include "table/rearrangeCommands.h"
#include "app/removenodataUnit.h"
#include "app/remsizedistUnit.h"
#include "app/rowcolsymUnit.h"
#include "app/tablechangeUnit.h"
#include "table/transformCommands.h"
// plots
#include "graph/basketUnit.h"
#include "plots/boxplotUnit.h"
#include "plots/bubbleplotUnit.h"
#include "plots/graphUnit.h"
#include "plots/graphXYerrorUnit.h"
#include "plots/graphxyUnit.h"
#include "plots/histogramUnit.h"
#include "plots/matrixplotUnit.h"
#include "plots/mosaicUnit.h"
#include "plots/networkUnit.h"
#include "plots/normprobUnit.h"
#include "plots/paramsurfaceUnit.h"
#include "plots/percentilesUnit.h"
#include "plots/piechartUnit.h"
#include "plots/plot3dUnit.h"
#include "plots/polarplotUnit.h"
#include "plots/radarUnit.h"
#include "plots/stackedchartUnit.h"
#include "plots/surfaceUnit.h"
#include "plots/ternaryUnit.h"
#include "plots/vennUnit.h"
// univariate
#include "univariate/ancovaUnit.h"
#include "univariate/ANOVAUnit.h"
#include "univariate/FandtUnit.h"
#include "univariate/onesampleUnit.h"
#include "univariate/onewayRepmeasUnit.h"
#include "univariate/twosamplepairedUnit.h"
#include "univariate/twosampleUnit.h"
#include "univariate/twowayANOVAUnit.h"
#include "univariate/twowaynorepUnit.h"
#include "univariate/twowayrepmeasUnit.h"
#include "univariate/unisummaryUnit.h"
// association
#include "association/combineErrorsUnit.h"
#include "association/contingencyUnit.h"
#include "association/correlationUnit.h"
#include "association/countratioUnit.h"
#include "association/intraclassUnit.h"
#include "association/mantelcochranUnit.h"
#include "association/multiplepropUnit.h"
#include "association/normalityUnit.h"
#include "association/outlierUnit.h"
#include "association/proportionUnit.h"
#include "association/riskoddsUnit.h"
#include "association/survivalUnit.h"
// linear
#include "linear/glimUnit.h"
#include "linear/linmodUnit.h"
#include "linear/linmultimultiUnit.h"
#include "linear/linmultipleUnit.h"
#include "linear/linmultivarUnit.h"
#include "linear/polynomialUnit.h"
// fitting
#include "fitting/abundanceUnit.h"
#include "fitting/deboorUnit.h"
#include "fitting/filterUnit.h"
#include "fitting/loessUnit.h"
#include "fitting/logspiralUnit.h"
#include "fitting/mixtureUnit.h"
#include "fitting/nonlinearUnit.h"
#include "fitting/sinusoidalUnit.h"
#include "fitting/speciespackUnit.h"
#include "fitting/smoothUnit.h"
// ordination
#include "ordination/cabfacUnit.h"
#include "ordination/ccaUnit.h"
#include "ordination/correspondUnit.h"
#include "ordination/detrendUnit.h"
#include "ordination/discrimUnit.h"
#include "ordination/pcaUnit.h"
#include "ordination/plsUnit.h"
#include "ordination/rdaUnit.h"
#include "ordination/seriationUnit.h"
// distance
#include "distance/genestatUnit.h"
#include "distance/nmdsUnit.h"
#include "distance/clusterUnit.h"
#include "distance/kmeansUnit.h"
#include "distance/neighjoinUnit.h"
#include "distance/parsimonyUnit.h"
#include "distance/pcoUnit.h"
#include "distance/similarityUnit.h"
#include "distance/umapUnit.h"
// multivariate
#include "multivariate/anosimUnit.h"
#include "multivariate/boxmUnit.h"
#include "multivariate/cabreconUnit.h"
#include "multivariate/indvalUnit.h"
#include "multivariate/manovaUnit.h"
#include "multivariate/matUnit.h"
#include "multivariate/mantelUnit.h"
#include "multivariate/multinormUnit.h"
#include "multivariate/pairhotelUnit.h"
#include "multivariate/permanovaUnit.h"
#include "multivariate/permdispUnit.h"
#include "multivariate/simperUnit.h"
#include "multivariate/twowayanosimUnit.h"
#include "multivariate/twowaypermanovaUnit.h"
#include "multivariate/waPLSUnit.h"
// diversity
#include "diversity/betadivUnit.h"
#include "diversity/distinctUnit.h"
#include "diversity/divcompareUnit.h"
#include "diversity/divfamilyUnit.h"
#include "diversity/divttestUnit.h"
#include "diversity/diversityUnit.h"
#include "diversity/quadratUnit.h"
#include "diversity/rarefactUnit.h"
#include "diversity/samprarefactUnit.h"
#include "diversity/sheUnit.h"
// timeseries
#include "timeseries/multitaperUnit.h"
#include "timeseries/pointspectrumUnit.h"
#include "timeseries/spectralUnit.h"
#include "timeseries/armaUnit.h"
#include "timeseries/changepointUnit.h"
#include "timeseries/insolationUnit.h"
#include "timeseries/stftUnit.h"
#include "timeseries/redfitUnit.h"
#include "timeseries/autoassocUnit.h"
#include "timeseries/autocorrUnit.h"
#include "timeseries/crosscorrUnit.h"
#include "timeseries/mannkendallUnit.h"
#include "timeseries/mantelcorrUnit.h"
#include "timeseries/markovUnit.h"
#include "timeseries/pointeventsUnit.h"
#include "timeseries/runsUnit.h"
#include "timeseries/timetransUnit.h"
#include "timeseries/walshUnit.h"
#include "timeseries/waveletUnequalUnit.h"
#include "timeseries/waveletUnit.h"
// spatial
#include "spatial/circcorrUnit.h"
#include "spatial/circoneUnit.h"
#include "spatial/circtwoUnit.h"
#include "spatial/coordtransUnit.h"
#include "spatial/corrlengthUnit.h"
#include "spatial/fncmapsUnit.h"
#include "spatial/griddingUnit.h"
#include "spatial/kerneldens2dUnit.h"
#include "spatial/measureUnit.h"
#include "spatial/mstUnit.h"
#include "spatial/neighbourUnit.h"
#include "spatial/pointalignUnit.h"
#include "spatial/quadratcountUnit.h"
#include "spatial/ripleyUnit.h"
#include "spatial/spatautocorrUnit.h"
#include "spatial/sphericalUnit.h"
// landmarks
#include "landmarks/land2dCACUnit.h"
#include "landmarks/landlink3dUnit.h"
#include "landmarks/landlinreg3dUnit.h"
#include "landmarks/landlinregUnit.h"
#include "landmarks/landmark3dCACUnit.h"
#include "landmarks/landpca3dUnit.h"
#include "landmarks/landpcaUnit.h"
#include "landmarks/landTPSUnit.h"
#include "landmarks/landtransUnit.h"
#include "landmarks/procrustesUnit.h"
#include "landmarks/reginterpolUnit.h"
// outlines
#include "outlines/efacacUnit.h"
#include "outlines/efacoeffUnit.h"
#include "outlines/efapcaUnit.h"
#include "outlines/hangleUnit.h"
// strat
#include "strat/conopUnit.h"
#include "strat/radiocarbonUnit.h"
#include "strat/rangeconfUnit.h"
#include "strat/rangefreeUnit.h"
#include "strat/rankingUnit.h"
#include "strat/unitaryUnit.h"
// script

template <class T> void launch(TmainForm &owner) { findorcreateform<T>(&owner)->execute(); }

// The levels of a path are separated by " > ", so "Plot > 3D plots > Surface plot" sits two menus
// deep. launch<T> fits a row as it stands because it takes just the main form; a lambda is needed
// when the call differs. For example, the two "Edit landmark lines/polygons" rows share
// Tlandlink3dForm but pass 2 or 3 to execute(), and the basket row tests basketForm when chosen,
// so it does nothing while that pointer is null. The strings are positional: an entry without a
// shortcut still needs its "" so that the later fields stay in place.
const std::vector<MenuCommand> &menuCommands()
{
    // Rows without a launcher name their dialog class in a comment.
    static const std::vector<MenuCommand> commands = {
    // File
    {"File > New", "MenuNew", "", "NEW", [](TmainForm &m) { m.MenuNewClick(); }},
    {"File > Open ...", "MenuOpen", "Ctrl+O", "OPEN", [](TmainForm &m) { m.MenuOpenClick(); }},
    {"File > Save", "MenuSave", "Ctrl+S", "SAVE", [](TmainForm &m) { m.MenuSaveClick(); }},
    {"File > Save as ...", "MenuSaveAs", "", "SAVE AS", [](TmainForm &m) { m.MenuSaveAsClick(); }},
    {"File > Exit", "MenuExit", "Ctrl+Q", "EXIT", [](TmainForm &m) { m.MenuExitClick(); }},

    // Edit
    {"Edit > Undo", "MenuItemUndo", "Ctrl+Z", "", [](TmainForm &m) { m.MenuItemUndoClick(); }},
    {"Edit > Redo", "MenuItemRedo", "", "", [](TmainForm &m) { m.MenuItemRedoClick(); }},
    {"Edit > Cut", "MenuItemCut", "Ctrl+X", "CUT", [](TmainForm &m) { m.MenuItemCutClick(); }},
    {"Edit > Copy", "MenuItemCopy", "Ctrl+C", "COPY", [](TmainForm &m) { m.MenuItemCopyClick(); }},
    {"Edit > Paste", "MenuItemPaste", "Ctrl+V", "PASTE", [](TmainForm &m) { m.MenuItemPasteClick(); }},
    {"Edit > Select all", "MenuItemSelall", "Ctrl+A", "SELECT ALL", [](TmainForm &m) { selectAllCells(m); }},
    {"Edit > Insert more rows ...", "MenuItemInsertrows", "", "", [](TmainForm &m) { insertRowsCommand(m, &m); }},
    {"Edit > Insert more columns ...", "MenuItemInsertcols", "", "", [](TmainForm &m) { insertColumnsCommand(m, &m); }},
    {"Edit > Remove", "MenuItemRemove", "", "", [](TmainForm &m) { removeSelected(m); }},
    {"Edit > Remove uninformative rows/columns ...", "MenuItemRemUninform", "", "", launch<TremovenodataForm>},
    {"Edit > Row colors/symbols ...", "MenuItemColsym", "", "", launch<TrowcolsymForm>},
    {"Edit > Find ...", "MenuItemFind", "", "", launch<TfindForm>},
    {"Edit > Replace ...", "MenuItemReplace", "", "", launch<TreplaceForm>},
    {"Edit > Fill ...", "MenuItemFill", "", "", [](TmainForm &m) { fillCommand(m); }},
    {"Edit > Counter ...", "MenuItemCounter", "", "", launch<TcounterForm>},
    {"Edit > Rearrange > Transpose", "MenuItemTranspose", "", "TRANSPOSE", [](TmainForm &m) { transposeTable(m); }},
    {"Edit > Rearrange > Grouped columns to multivar ...", "MenuItemGroupcolMulti", "", "", [](TmainForm &m) { groupedColumnsToMultivarCommand(m); }},
    {"Edit > Rearrange > Grouped rows to multivar ...", "MenuItemGrouprowMultivar", "", "", [](TmainForm &m) { groupedRowsToMultivarCommand(m); }},
    {"Edit > Rearrange > Observations to contingency table", "MenuItemNomtoConting", "", "", [](TmainForm &m) { observationsToContingency(m); }},
    {"Edit > Rearrange > Stack grouped rows into columns", "MenuItemStackGroups", "", "", [](TmainForm &m) { stackGroupedRows(m); }},
    {"Edit > Rearrange > Value pairs to matrix", "MenuItemValuePairs", "", "", [](TmainForm &m) { valuePairsToMatrix(m); }},
    {"Edit > Rearrange > Sort ascending", "sortascMenuItem", "", "SORT ASCENDING", [](TmainForm &m) { sortRows(m, true); }},
    {"Edit > Rearrange > Sort descending", "MenuItemSortdesc", "", "SORT DESCENDING", [](TmainForm &m) { sortRows(m, false); }},

    // Transform
    {"Transform > Log", "MenuItemLogtrans", "", "LOG", [](TmainForm &m) { logTransform(m); }},
    {"Transform > Subtract mean", "MenuItemSubtractmean", "", "SUBTRACT MEAN", [](TmainForm &m) { subtractMean(m); }},
    {"Transform > Remove trend", "MenuItemRemovetrend", "", "REMOVE TREND", [](TmainForm &m) { removeTrend(m); }},
    {"Transform > Convert to ranks", "MenuItemRank", "", "CONVERT TO RANKS", [](TmainForm &m) { convertToRanks(m); }},
    {"Transform > Row percentage", "MenuItemRowperc", "", "ROW PERCENTAGE", [](TmainForm &m) { rowPercentage(m); }},
    {"Transform > Row normalize length", "MenuItemRownormalize", "", "ROW NORMALIZE LENGTH", [](TmainForm &m) { rowNormalizeLength(m); }},
    {"Transform > Box-Cox", "MenuItemBoxcox", "", "BOX-COX", launch<TboxcoxForm>},
    {"Transform > Compositional data transforms", "MenuItemCompositional", "", "COMPOSITIONAL DATA TRANSFORMS", launch<TcompositionalForm>},
    {"Transform > Remove size from distances", "MenuItemRemSizeDist", "", "REMOVE SIZE FROM DISTANCES", launch<TremsizedistForm>},
    {"Transform > Landmarks > Procrustes (2D+3D)", "MenuItemProcrustes", "", "PROCRUSTES", launch<TprocrustesForm>},
    {"Transform > Landmarks > Bookstein fitting (2D)", "MenuItemBookstein", "", "BOOKSTEIN FITTING", [](TmainForm &m) { booksteinFit2D(m); }},
    {"Transform > Landmarks > Transform (2D)", "MenuItemLMtrans", "", "LANDMARKS TRANSFORM", launch<TlandtransForm>},
    {"Transform > Regular interpolation", "MenuItemReginter", "", "REGULAR INTERPOLATION", launch<TreginterpolForm>},
    {"Transform > Evaluate expression", "MenuItemExpr", "", "EVALUATE EXPRESSION", launch<TexpressionForm>},

    // Plot
    {"Plot > Graph", "Graph", "", "GRAPH", launch<TgraphForm>},
    {"Plot > XY graph", "XYGraph", "", "XY GRAPH", launch<TgraphxyForm>},
    {"Plot > XY with error bars", "XYGraphError", "", "XY GRAPH WITH ERROR BARS", launch<TgraphXYerrorForm>},
    {"Plot > Histogram", "Histogram", "", "HISTOGRAM", launch<ThistogramForm>},
    {"Plot > Barchart/Boxplot", "Boxplot", "", "BARCHART/BOXPLOT", launch<TboxplotForm>},
    {"Plot > Pie chart", "MenuItemPiechart", "", "PIE CHART", launch<TpiechartForm>},
    {"Plot > Stacked chart", "Stackedchart", "", "STACKED CHART", launch<TstackedchartForm>},
    {"Plot > Percentiles", "Percentiles", "", "PERCENTILES", launch<TpercentilesForm>},
    {"Plot > Normal probability plot", "Normalprob", "", "NORMAL PROBABILITY PLOT", launch<TnormprobForm>},
    {"Plot > Ternary plot", "Ternary", "", "TERNARY PLOT", launch<TternaryForm>},
    {"Plot > Bubble plot", "Bubble", "", "BUBBLE PLOT", launch<TbubbleplotForm>},
    {"Plot > Matrix plot", "Matrixplot", "", "MATRIX PLOT", launch<TmatrixplotForm>},
    {"Plot > Mosaic plot", "MenuItemMosaic", "", "MOSAIC PLOT", launch<TmosaicForm>},
    {"Plot > Venn diagram", "MenuItemVenn", "", "VENN DIAGRAM", launch<TvennForm>},
    {"Plot > Radar chart", "MenuItemRadar", "", "RADAR CHART", launch<TradarForm>},
    {"Plot > Polar plot", "MenuItemPolar", "", "POLAR PLOT", launch<TpolarplotForm>},
    {"Plot > Network plot", "MenuItemNetwork", "", "NETWORK PLOT", launch<TnetworkForm>},
    {"Plot > 3D plots > Scatter/bubble/line", "MenuItem3dPlot", "", "SCATTER/BUBBLE/LINE", launch<Tplot3dForm>},
    {"Plot > 3D plots > Surface plot", "MenuItemSurface", "", "SURFACE PLOT", launch<TsurfaceForm>},
    {"Plot > 3D plots > Parametric surface", "MenuItemParamsurf", "", "PARAMETRIC SURFACE", launch<TparamsurfaceForm>},
    {"Plot > Graphics basket", "MenuItemBasket", "", "", [](TmainForm &) { if (basketForm) basketForm->execute(); }},

    // Univariate
    {"Univariate > Summary statistics", "MenuUnisummary", "", "", launch<TunisummaryForm>},
    {"Univariate > One-sample tests (t, Wilcoxon, single-case)", "MenuItemOnesample", "", "", launch<TonesampleForm>},
    {"Univariate > Two-sample tests > Two-sample tests (F, t, Mann-Wh, Kolm-Sm etc.)", "MenuTwosample", "", "", launch<TtwosampleForm>},
    {"Univariate > Two-sample tests > Two-sample paired tests", "MenuTwosamplePaired", "", "", launch<TtwosamplepairedForm>},
    {"Univariate > Two-sample tests > F and t tests from parameters", "MenuItemFandt", "", "", launch<TFandtForm>},
    {"Univariate > ANOVA etc. (several samples) > Several-sample tests (ANOVA, Kruskal-Wallis)", "MenuItemANOVAs", "", "", launch<TANOVAForm>},
    {"Univariate > ANOVA etc. (several samples) > Several-sample repeated measures tests", "MenuItemRepmeas", "", "", launch<TonewayrepmeasForm>},
    {"Univariate > ANOVA etc. (several samples) > Two-way ANOVA", "MenuItemTwoway", "", "", launch<TtwowayANOVAForm>},
    {"Univariate > ANOVA etc. (several samples) > Two-way ANOVA without replication", "MenuItemTwowayNorep", "", "", launch<TtwowaynorepForm>},
    {"Univariate > ANOVA etc. (several samples) > Two-way repeated measures ANOVA", "twowayrepmeasMenuItem", "", "", launch<TtwowayrepmeasForm>},
    {"Univariate > ANOVA etc. (several samples) > One-way ANCOVA", "MenuItemANCOVA", "", "", launch<TancovaForm>},
    {"Univariate > Correlation", "MenuItemCorr", "", "", launch<TcorrelationForm>},
    {"Univariate > Intraclass correlation", "MenuItemIntraclass", "", "", launch<TintraclassForm>},
    {"Univariate > Normality tests", "MenuItemNormality", "", "", launch<TnormalityForm>},
    {"Univariate > Outlier tests", "MenuItemOutliers", "", "", launch<ToutlierForm>},
    {"Univariate > Contingency table (chi^2 etc.)", "MenuItemContingency", "", "", launch<TcontingencyForm>},
    {"Univariate > Mantel-Cochran-Haenszel test", "MenuItemMantelCochran", "", "", launch<TmantelcochranForm>},
    {"Univariate > Risk/odds", "MenuItemRisk", "", "", launch<TriskoddsForm>},
    {"Univariate > Single proportion test", "MenuItemProportion", "", "", launch<TproportionForm>},
    {"Univariate > Multiple proportion CIs", "MenuItemMultipleProps", "", "", launch<TmultiplepropForm>},
    {"Univariate > Ratios of counts CI", "MenuItemCountRatios", "", "", launch<TcountratioForm>},
    {"Univariate > Survival analysis", "MenuItemSurvival", "", "", launch<TsurvivalForm>},
    {"Univariate > Combine errors", "MenuItemErrors", "", "", launch<TcombineErrorsForm>},

    // Multivariate
    {"Multivariate > Ordination > Principal components (PCA)", "MenuItemPCA", "", "", launch<TpcaForm>},
    {"Multivariate > Ordination > Principal coordinates (PCoA)", "MenuItemPCoA", "", "", launch<TpcoForm>},
    {"Multivariate > Ordination > Non-metric MDS", "MenuItemNMDS", "", "", launch<TnmdsForm>},
    {"Multivariate > Ordination > Correspondence (CA)", "MenuItemCA", "", "", launch<TcorrespondForm>},
    {"Multivariate > Ordination > Detrended correspondence (DCA)", "MenuItemDetrend", "", "", launch<TdetrendForm>},
    {"Multivariate > Ordination > Canonical correspondence (CCA)", "MenuItemCCA", "", "", launch<TccaForm>},
    {"Multivariate > Ordination > Seriation", "MenuItemSeriation", "", "", launch<TseriationForm>},
    {"Multivariate > Ordination > Discriminant analysis (LDA)", "MenuItemDiscrim", "", "", launch<TdiscrimForm>},
    {"Multivariate > Ordination > Partial Least Squares (PLS)", "MenuItemPLS", "", "", launch<TplsForm>},
    {"Multivariate > Ordination > Factor analysis (CABFAC)", "MenuItemCABFAC", "", "", launch<TcabfacForm>},
    {"Multivariate > Ordination > Redundancy Analysis (RDA)", "MenuItemRDA", "", "", launch<TrdaForm>},
    {"Multivariate > Ordination > Nonlinear (UMAP)", "MenuItemUMAP", "", "", launch<TumapForm>},
    {"Multivariate > Clustering > Classical", "MenuItemClassicCluster", "", "", launch<TclusterForm>}, // TclusterForm
    {"Multivariate > Clustering > Neighbour joining", "MenuItemNeighbourJoin", "", "", launch<TneighjoinForm>}, // TneighjoinForm
    {"Multivariate > Clustering > K-means", "MenuItemKmeans", "", "", launch<TkmeansForm>}, // TkmeansForm
    {"Multivariate > Clustering > Parsimony (cladistic)", "MenuItemParsimony", "", "", launch<TparsimonyForm>}, // TparsimonyForm
    {"Multivariate > Tests > Multivariate normality", "MenuItemMultinorm", "", "", launch<TmultinormForm>}, // TmultinormForm
    {"Multivariate > Tests > Box's M for equal var-covar", "MenuItemBoxM", "", "", launch<TboxmForm>}, // TboxmForm
    {"Multivariate > Tests > MANOVA", "MenuItemMANOVA", "", "", launch<TmanovaForm>}, // TmanovaForm
    {"Multivariate > Tests > One-way ANOSIM", "MenuItemOneANOSIM", "", "", launch<TanosimForm>}, // TanosimForm
    {"Multivariate > Tests > One-way PERMANOVA", "MenuItemOnePermanova", "", "", launch<TpermanovaForm>}, // TpermanovaForm
    {"Multivariate > Tests > Two-way ANOSIM", "MenuItemTwoANOSIM", "", "", launch<TtwowayanosimForm>}, // TtwowayanosimForm
    {"Multivariate > Tests > Two-way ANOSIM without replication", "MenuItemtwowayANOSIMnorep", "", "", launch<TtwowayanosimNorepForm>}, // TtwowayanosimNorepForm
    {"Multivariate > Tests > Two-way PERMANOVA", "MenuItemTwoPermanova", "", "", launch<TtwowaypermanovaForm>}, // TtwowaypermanovaForm
    {"Multivariate > Tests > Multivariate dispersion", "MenuItemPermdisp", "", "", launch<TpermdispForm>}, // TpermdispForm
    {"Multivariate > Tests > Mantel test", "MenuItemMantel", "", "", launch<TmantelForm>}, // TmantelForm
    {"Multivariate > Tests > Paired Hotelling", "MenuPairhotel", "", "", launch<TpairhotelForm>}, // TpairhotelForm
    {"Multivariate > Tests > SIMPER", "MenuItemSimper", "", "", launch<TsimperForm>}, // TsimperForm
    {"Multivariate > Tests > Indicator species", "MenuItemIndval", "", "", launch<TindvalForm>}, // TindvalForm
    {"Multivariate > Calibration > Modern Analog Technique", "MenuItemMAT", "", "", launch<TmatForm>},
    {"Multivariate > Calibration > WA-PLS", "MenuItemWAPLS", "", "", launch<TwaPLSForm>},
    {"Multivariate > Calibration > Reconstruction from CABFAC", "MenuItemCabRecon", "", "", launch<TcabreconForm>},
    {"Multivariate > Similarity and distance indices", "MenuItemSimilarity", "", "", launch<TsimilarityForm>},
    {"Multivariate > Genetic sequence stats", "MenuItemGenetic", "", "", launch<TgenestatForm>},

    // Model
    {"Model > Linear > Bivariate", "MenuItemBivar", "", "", launch<TlinmodForm>},
    {"Model > Linear > Multivariate (1 independent, n dependent)", "MenuItemMultivarReg", "", "", launch<TlinmultivarForm>},
    {"Model > Linear > Multiple (1 dependent, n independent)", "MenuItemMultiple", "", "", launch<TlinmultipleForm>},
    {"Model > Linear > Multivariate multiple (m indep., n dep.)", "MenuItemMultimulti", "", "", launch<TlinmultimultiForm>},
    {"Model > Generalized Linear Model", "MenuItemGLM", "", "", launch<TglimForm>},
    {"Model > Polynomial", "MenuItemPolynomial", "", "", launch<TpolynomialForm>},
    {"Model > Nonlinear fit", "MenuItemNonlinear", "", "", launch<TnonlinearForm>},
    {"Model > Sum-of-sinusoids", "MenuItemSinusoidal", "", "", launch<TsinusoidalForm>},
    {"Model > Smoothing spline", "MenuItemdeBoor", "", "", launch<TdeboorForm>},
    {"Model > LOESS smoothing", "MenuItemLOESS", "", "", launch<TloessForm>},
    {"Model > Abundance distribution", "MenuItemAbundance", "", "", launch<TabundanceForm>},
    {"Model > Species packing (Gaussian)", "MenuItemSpeciespack", "", "", launch<TspeciespackForm>},
    {"Model > Mixture analysis", "MenuItemMixture", "", "", launch<TmixtureForm>},
    {"Model > Logarithmic spiral", "MenuItemSpiral", "", "", launch<TlogspiralForm>},
    {"Model > Change-point", "MenuItemChangepoint", "", "", launch<TchangepointForm>}, // TchangepointForm

    // Diversity
    {"Diversity > Diversity indices", "MenuItemDivind", "", "", launch<TdiversityForm>},
    {"Diversity > Quadrat richness", "MenuItemQuadrat", "", "", launch<TquadratForm>},
    {"Diversity > Beta diversity", "MenuItemBeta", "", "", launch<TbetadivForm>},
    {"Diversity > Taxonomic distinctness", "MenuItemDistinct", "", "", launch<TdistinctForm>},
    {"Diversity > Individual rarefaction", "MenuItemRarefactInd", "", "", launch<TrarefactForm>},
    {"Diversity > Sample rarefaction (Mao's tau)", "MenuItemMaotau", "", "", launch<TsamprarefactForm>},
    {"Diversity > SHE analysis", "MenuItemSHE", "", "", launch<TsheForm>},
    {"Diversity > Diversity permutation test", "MenuItemComparediv", "", "", launch<TdivcompareForm>},
    {"Diversity > Diversity t test", "MenuItemDiversityT", "", "", launch<TdivttestForm>},
    {"Diversity > Diversity profiles", "MenuItemDivprofiles", "", "", launch<TdivfamilyForm>},

    // Timeseries
    {"Timeseries > Spectral analysis > Simple periodogram", "MenuItemSimple", "", "", launch<TspectralForm>}, // TspectralForm
    {"Timeseries > Spectral analysis > REDFIT", "MenuItemRedfit", "", "", launch<TredfitForm>}, // TredfitForm
    {"Timeseries > Spectral analysis > Multitaper", "MenuItemMultitaper", "", "", launch<TmultitaperForm>}, // TmultitaperForm
    {"Timeseries > Spectral analysis > Walsh transform", "MenuItemWalsh", "", "", launch<TwalshForm>}, // TwalshForm
    {"Timeseries > Spectral analysis > Short-time Fourier", "MenuItemSTFT", "", "", launch<TstftForm>}, // TstftForm
    {"Timeseries > Spectral analysis > Wavelet transform", "MenuItemWavelets", "", "", launch<TwaveletForm>}, // TwaveletForm
    {"Timeseries > Spectral analysis > Wavelets for unequal spacing", "MenuItemWaveletUnequal", "", "", launch<TwaveletUnequalForm>}, // TwaveletUnequalForm
    {"Timeseries > Spectral analysis > Point events spectrum", "MenuItemPointSpectrum", "", "", launch<TpointspectrumForm>}, // TpointspectrumForm
    {"Timeseries > Correlation > Autocorrelation", "MenuItemAutocorr", "", "", launch<TautocorrForm>}, // TautocorrForm
    {"Timeseries > Correlation > Autoassociation", "MenuItemAutoassoc", "", "", launch<TautoassocForm>}, // TautoassocForm
    {"Timeseries > Correlation > Cross correlation", "MenuItemCrosscorr", "", "", launch<TcrosscorrForm>}, // TcrosscorrForm
    {"Timeseries > Correlation > Mantel correlogram", "MenuItemMantelcorr", "", "", launch<TmantelcorrForm>}, // TmantelcorrForm
    {"Timeseries > Runs test", "MenuItemRuns", "", "", launch<TrunsForm>}, // TrunsForm
    {"Timeseries > Mann-Kendall trend test", "MenuItemMannKendall", "", "", launch<TmannkendallForm>}, // TmannkendallForm
    {"Timeseries > Point events", "MenuItemPointevents", "", "", launch<TpointeventsForm>}, // TpointeventsForm
    {"Timeseries > Markov chain", "MenuItemMarkov", "", "", launch<TmarkovForm>}, // TmarkovForm
    {"Timeseries > ARMA", "MenuItemARMA", "", "", launch<TarmaForm>}, // TarmaForm
    {"Timeseries > Simple smoothers", "MenuItemSmooth", "", "", launch<TsmoothForm>},
    {"Timeseries > FIR filter", "MenuItemFilter", "", "", launch<TfilterForm>},
    {"Timeseries > Insolation", "MenuItemInsolation", "", "", launch<TinsolationForm>}, // TinsolationForm
    {"Timeseries > Date/time conversion", "MenuItemTimetrans", "", "", launch<TtimetransForm>},

    // Geometry
    {"Geometry > Directional analysis > Circular, one sample", "MenuItemCircOne", "", "", launch<TcirconeForm>}, // TcirconeForm
    {"Geometry > Directional analysis > Circular, two samples", "MenuItemCircTwo", "", "", launch<TcirctwoForm>}, // TcirctwoForm
    {"Geometry > Directional analysis > Circular correlation", "MenuItemCircCorr", "", "", launch<TcirccorrForm>}, // TcirccorrForm
    {"Geometry > Directional analysis > Spherical, one sample", "MenuItemSpherical", "", "", launch<TsphericalForm>}, // TsphericalForm
    {"Geometry > Point pattern analysis (2D) > Nearest neighbours", "MenuItemNeighbour", "", "", launch<TneighbourForm>}, // TneighbourForm
    {"Geometry > Point pattern analysis (2D) > Ripley's K", "MenuItemRipley", "", "", launch<TripleyForm>}, // TripleyForm
    {"Geometry > Point pattern analysis (2D) > Correlation length analysis", "MenuItemCorrlength", "", "", launch<TcorrlengthForm>}, // TcorrlengthForm
    {"Geometry > Point pattern analysis (2D) > Kernel density", "MenuItemKerneldens", "", "", launch<Tkerneldens2dForm>}, // Tkerneldens2dForm
    {"Geometry > Point pattern analysis (2D) > Point alignments", "MenuItemPointalign", "", "", launch<TpointalignForm>}, // TpointalignForm
    {"Geometry > Point pattern analysis (2D) > Quadrat counts", "MenuItemQuadratcounts", "", "", launch<TquadratcountForm>}, // TquadratcountForm
    {"Geometry > Point pattern analysis (2D) > Minimal Spanning Tree", "MenuItemMST", "", "", launch<TmstForm>}, // TmstForm
    {"Geometry > Points with z values (2D+z) > Spatial autocorrelation", "MenuItemSpatautocorr", "", "", launch<TspatautocorrForm>}, // TspatautocorrForm
    {"Geometry > Points with z values (2D+z) > Gridding", "MenuItemGridding", "", "", launch<TgriddingForm>}, // TgriddingForm
    {"Geometry > Landmarks (2D) > PCA (relative warps)", "MenuItemLm2dPCA", "", "", launch<TlandpcaForm>},
    {"Geometry > Landmarks (2D) > Thin-plate splines", "MenuItemLm2dTPS", "", "", launch<TlandTPSForm>},
    {"Geometry > Landmarks (2D) > Linear regression, 1 indep.", "MenuItemLm2dLinreg", "", "", launch<TlandlinregForm>},
    {"Geometry > Landmarks (2D) > Common Allometric Component", "MenuItemLm2dCAC", "", "", launch<Tland2dCACForm>},
    {"Geometry > Landmarks (2D) > Edit landmark lines/polygons", "MenuItemLandlink2D", "", "", [](TmainForm &m) { findorcreateform<Tlandlink3dForm>(&m)->execute(2); }},
    {"Geometry > Landmarks (3D) > PCA (relative warps)", "MenuItemLandPCA3D", "", "", launch<Tlandpca3dForm>},
    {"Geometry > Landmarks (3D) > Linear regression, 1 indep.", "MenuItemLandlinreg3D", "", "", launch<Tlandlinreg3dForm>},
    {"Geometry > Landmarks (3D) > Common Allometric Component", "MenuItemLm3dCAC", "", "", launch<Tlandmark3dCACForm>},
    {"Geometry > Landmarks (3D) > Edit landmark lines/polygons", "MenuItemLandlink3D", "", "", [](TmainForm &m) { findorcreateform<Tlandlink3dForm>(&m)->execute(3); }},
    {"Geometry > Elliptic Fourier (2D outlines) > EFA coefficients", "MenuItemEFA2", "", "", launch<TefacoeffForm>},
    {"Geometry > Elliptic Fourier (2D outlines) > EFA PCA", "MenuItemEFAPCA", "", "", launch<TefapcaForm>},
    {"Geometry > Elliptic Fourier (2D outlines) > EFA linear regression, 1 indep.", "", "", "", nullptr},
    {"Geometry > Elliptic Fourier (2D outlines) > EFA Common Allom. Component", "MenuItemCAC", "", "", launch<TefacacForm>},
    {"Geometry > Hangle Fourier (2D outlines) > Hangle coefficients", "MenuItemHangle2", "", "", launch<ThangleForm>},
    {"Geometry > Map coordinate transformation", "MenuItemCoordtrans", "", "", launch<TcoordtransForm>},
    {"Geometry > Map", "MenuItemGoogleMaps", "", "", launch<TfncmapsForm>},
    {"Geometry > Measure on image", "MenuItemDigitize", "", "", launch<TmeasureForm>},

    // Stratigraphy
    {"Stratigraphy > Unitary Associations", "MenuItemUA", "", "", launch<TunitaryForm>},
    {"Stratigraphy > Ranking-Scaling", "MenuItemRASC", "", "", launch<TrankingForm>},
    {"Stratigraphy > Constrained optimization", "MenuItemCONOP", "", "", launch<TconopForm>},
    {"Stratigraphy > Range confidence interval", "MenuItemRangeConf", "", "", launch<TrangeconfForm>},
    {"Stratigraphy > Distrib. free range conf. interval", "MenuItemRangeFree", "", "", launch<TrangefreeForm>},
    {"Stratigraphy > Stratigraphic chart", "MenuItemStratchart", "", "", [](TmainForm &m) { m.MenuItemStratchartClick(); }},
    {"Stratigraphy > Radiocarbon calibration", "MenuItem1", "", "", launch<TradiocarbonForm>},

    // Script
    {"Script > Open scripting", "MenuItemScript2", "", "", [](TmainForm &m) { m.MenuItemScript2Click(); }},

    // Help
    {"Help > Open Help", "MenuItemHelp2", "", "", [](TmainForm &m) { m.MenuItemHelp2Click(); }},
    {"Help > About Vurn", "MenuItemAbout1", "", "", launch<TaboutForm>},
    };
    // The vector is a function-local static, filled on the first call and shared by all later
    // ones, so the reference stays valid until static objects are destroyed at program exit. As it
    // is const and never refilled, a caller may keep pointers to its rows and need not copy the
    // table.
    return commands;
}
