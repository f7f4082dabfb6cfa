/*
 * Runs the chart window: a strip of control panels edits a chart model, which is drawn into one
 * bitmap shown by a zoomable paint box. The widget list graphs and chart.panels run in parallel by
 * index, so an insertion, removal or swap is made on both. Before drawing, syncpanels reads the
 * panels' controls into the model; a redraw with resetscale then puts the x ranges back into the
 * edits. Vector exports go through the same drawing call, raster exports take the bitmap. When a
 * stored chart is read, its chart line must come before its panel lines, since it clears the
 * panels and takes the columns.
 */
#include "strat/stratchartUnit.h"

#include "files/filedata.h"
#include "table/maindata.h"
#include "graph/graphfiles.h"
#include "numlib/shares.h"
#include "plots/plotframe.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/speedbutton.h"
#include "platform/textfile.h"
#include "strat/stratchartbands.h"
#include "strat/stratchartdraw.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TstratchartForm *stratchartForm = nullptr;

namespace {

// The pitch is one more than the width, which leaves a pixel between neighbours: the third panel
// starts at x = 602.
constexpr int panelwidth = 300, panelheight = 158, panelpitch = 301;

// A control of a panel at its place, edits and combos 70 by 18.
template <class W> W *placed(W *w, const char *name, int x, int y)
{
    named(w, name)->move(x, y);
    // Labels and check boxes fail both casts and keep their own size.
    if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w))
        w->setFixedSize(70, 18);
    return w;
}

QLabel *label(QWidget *parent, const char *name, const char *caption, int x, int y)
{
    QLabel *l = placed(new QLabel(QLatin1String(caption), parent), name, x, y);
    // The panel has no layout to size its children, so the label takes the size of its caption
    // here.
    l->adjustSize();
    return l;
}

// Filling the empty combo makes its first item current, or leaves the index at -1 when there are
// no items. No handler is connected yet, so nothing redraws.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items, int x, int y)
{
    QComboBox *c = placed(new QComboBox(parent), name, x, y);
    c->addItems(items);
    return c;
}

QToolButton *panelbutton(QWidget *parent, const char *name, platform::ButtonImage image, int x)
{
    QToolButton *b = platform::speedbutton(parent, name, QString(), image);
    b->setGeometry(x, 0, 25, 25);
    return b;
}

// A number typed with the locale's decimal separator; nothing while the
// text is empty or not a number.
bool editnumber(const QLineEdit *edit, double &value) { return numfmt::parse(edit->text(), value); }

// Sets an edit's text without its change handler.
void settext(QLineEdit *edit, const QString &text)
{
    // With live handlers showxrange would start a nested redraw after its first edit, and that
    // redraw's syncpanels would read the second edit's old text back over the new x end in the
    // model.
    const QSignalBlocker quiet(edit);
    edit->setText(text);
}

} // namespace

// ---- The paint box ----

TchartView::TchartView(const QImage &bitmap, QWidget *parent) : QWidget(parent), bitmap_(bitmap) {}

// The widget's size is worked out only here, so this must run again after the bitmap changes size
// as well as after a zoom. A bitmap of 301 by 375 at scale 1.25 gives 376 by 469; a tiny scale
// still leaves one pixel.
void TchartView::fit(double scale)
{
    scale_ = scale;
    setFixedSize(std::max(1, qRound(bitmap_.width() * scale)), std::max(1, qRound(bitmap_.height() * scale)));
    update();
}

void TchartView::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // The clip is set before the scaling because the event's region is in widget pixels, not in
    // those of the bitmap.
    p.setClipRegion(event->region());
    p.scale(scale_, scale_);
    p.drawImage(QPointF(0, 0), bitmap_);
}

// ---- A panel's controls ----

Tspanel::Tspanel(int index, const QStringList &columnnames, QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFixedSize(panelwidth, panelheight);
    deletebutton = panelbutton(this, "deletebutton", platform::ButtonImage::Delete, 0);
    leftbutton = panelbutton(this, "leftbutton", platform::ButtonImage::Left, 30);
    rightbutton = panelbutton(this, "rightbutton", platform::ButtonImage::Right, 60);
    widthLabel = label(this, "widthLabel", "Width:", 4, 31);
    widthEdit = placed(new QLineEdit(QStringLiteral("100"), this), "widthEdit", 70, 30);
    // A half-typed number such as 12 may stand in the edit, but it is not acceptable input, and
    // widthEditChange passes over it.
    widthEdit->setValidator(new QIntValidator(30, 3000, widthEdit));
    titleLabel = label(this, "titleLabel", "Title:", 160, 31);
    titleEdit = placed(new QLineEdit(this), "titleEdit", 220, 30);
    depthLabel = label(this, "depthLabel", "Level:", 4, 56);
    // The three column combos list the same names in the order of the column list, so a combo's
    // index serves directly as the column's index in the model.
    depthCombo = combo(this, "depthCombo", columnnames, 70, 55);
    dataLabel = label(this, "dataLabel", "Data start:", 4, 81);
    dataCombo = combo(this, "dataCombo", columnnames, 70, 80);
    data2Label = label(this, "data2Label", "Data end:", 4, 106);
    data2combo = combo(this, "data2combo", columnnames, 70, 105);
    typeLabel = label(this, "typeLabel", "Type:", 160, 56);
    // readinto casts this combo's index to PanelKind, so panelkindnames must list the kinds in the
    // order of the enum.
    typecombo = combo(this, "typecombo", panelkindnames(), 220, 55);
    xstartlabel = label(this, "xstartlabel", "X start:", 160, 81);
    xstartEdit = placed(new QLineEdit(QStringLiteral("0"), this), "xstartEdit", 220, 80);
    xendlabel = label(this, "xendlabel", "X end:", 160, 106);
    xendEdit = placed(new QLineEdit(QStringLiteral("100"), this), "xendEdit", 220, 105);
    levelsCheck = placed(new QCheckBox(QStringLiteral("Levels left"), this), "levelsCheck", 4, 132);
    levelsrCheck = placed(new QCheckBox(QStringLiteral("Levels right"), this), "levelsrCheck", 160, 132);
    setindex(index);
}

// Run again by placepanels after a deletion or a swap: the handlers use the index to find the
// panel's entry in graphs and chart.panels. Index 2 gives the name Tspanel3 and x = 602.
void Tspanel::setindex(int index)
{
    index_ = index;
    setObjectName(QStringLiteral("Tspanel%1").arg(index + 1));
    move(index * panelpitch, 0);
}

// Copies the controls to the model except the width, which gets there through addgraph and
// widthEditChange, so that a width the validator does not accept never reaches the drawing. The x
// texts are passed on as typed.
void Tspanel::readinto(StratPanel &panel) const
{
    panel.title = titleEdit->text();
    panel.depthcol = depthCombo->currentIndex();
    panel.datacol = dataCombo->currentIndex();
    panel.data2col = data2combo->currentIndex();
    // A combo without a choice gives -1, which is raised to 0, the first kind; the column indexes
    // above keep their -1.
    panel.kind = static_cast<PanelKind>(std::max(0, typecombo->currentIndex()));
    panel.levelsleft = levelsCheck->isChecked();
    panel.levelsright = levelsrCheck->isChecked();
    panel.xstarttext = xstartEdit->text();
    panel.xendtext = xendEdit->text();
}

// The way back from readinto for the two x texts, used after a redraw with resetscale.
void Tspanel::showxrange(const StratPanel &panel)
{
    settext(xstartEdit, panel.xstarttext);
    settext(xendEdit, panel.xendtext);
}

// ---- The window ----

TstratchartForm::TstratchartForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("stratchartForm"));
    setWindowTitle(QStringLiteral("Stratigraphic chart"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildtopbar());

    bitmap = QImage(chart.chartwidth(), chart.chartheight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled before it can be shown.
    bitmap.fill(Qt::white);
    PaintBox1 = named(new TchartView(bitmap), "PaintBox1");
    ScrollBox1 = named(new QScrollArea(this), "ScrollBox1");
    ScrollBox1->setWidget(PaintBox1);
    layout->addWidget(ScrollBox1, 1);

    ScrollBox2 = named(new QScrollArea(this), "ScrollBox2");
    ScrollBox2->setFixedHeight(174);
    panelbox_ = named(new QWidget, "panelbox");
    panelbox_->resize(1, panelheight);
    ScrollBox2->setWidget(panelbox_);
    layout->addWidget(ScrollBox2);
    // The paint box's constructor sets no size, so it gets its first one here.
    fitchart();
    resize(711, 640);
}

TstratchartForm::~TstratchartForm() = default;

QWidget *TstratchartForm::buildtopbar()
{
    auto *bar = named(new QWidget(this), "Panel1");
    bar->setFixedHeight(81);
    auto *grid = new QGridLayout(bar);
    grid->setContentsMargins(6, 4, 6, 4);

    addgraphButton = named(new QPushButton(QStringLiteral("Add panel")), "addgraphButton");
    heightEdit = named(new QLineEdit(QStringLiteral("375")), "heightEdit");
    heightEdit->setValidator(new QIntValidator(100, 10000, heightEdit));
    bottomlevelEdit = named(new QLineEdit(QStringLiteral("0")), "bottomlevelEdit");
    toplevelEdit = named(new QLineEdit(QStringLiteral("0")), "toplevelEdit");
    for (QLineEdit *e : {heightEdit, bottomlevelEdit, toplevelEdit})
        e->setFixedWidth(80);
    depthCheck = named(new QCheckBox(QStringLiteral("Levels are depths")), "depthCheck");
    leveltickSpinBox = named(new QSpinBox, "leveltickSpinBox");
    leveltickSpinBox->setRange(1, 25);
    leveltickSpinBox->setValue(11);
    FontNamePicker1 = named(new QFontComboBox, "FontNamePicker1");
    FontNamePicker1->setEditText(chart.fontname); // kept where the system lacks the family
    FontSizePicker1 = named(new QComboBox, "FontSizePicker1");
    FontSizePicker1->setEditable(true);
    FontSizePicker1->setValidator(new QIntValidator(1, 999, FontSizePicker1));
    for (const int size : QFontDatabase::standardSizes())
        FontSizePicker1->addItem(QString::number(size));
    FontSizePicker1->setCurrentText(QString::number(chart.fontsize));
    expImageButton = named(new QPushButton(QStringLiteral("Save as...")), "expImageButton");
    ComboBox1 = named(new QComboBox, "ComboBox1");
    ComboBox1->addItems(grexportformats());
    copyButton = platform::speedbutton(bar, "copyButton", QStringLiteral("Copy"), platform::ButtonImage::Copy);
    closeButton = platform::speedbutton(bar, "closeButton", QStringLiteral("Close"), platform::ButtonImage::Close);
    zoominButton = platform::speedbutton(bar, "zoominButton", QString(), platform::ButtonImage::ZoomIn);
    zoomoutButton = platform::speedbutton(bar, "zoomoutButton", QString(), platform::ButtonImage::ZoomOut);

    grid->addWidget(addgraphButton, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Chart height:")), 0, 1);
    grid->addWidget(heightEdit, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Bottom level:")), 0, 3);
    grid->addWidget(bottomlevelEdit, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Top level:")), 0, 5);
    grid->addWidget(toplevelEdit, 0, 6);
    grid->addWidget(depthCheck, 0, 7, 1, 2);
    grid->addWidget(copyButton, 0, 9);
    grid->addWidget(closeButton, 0, 10);
    grid->addWidget(new QLabel(QStringLiteral("Level tick marks")), 1, 0);
    grid->addWidget(leveltickSpinBox, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Font")), 1, 2);
    grid->addWidget(FontNamePicker1, 1, 3, 1, 2);
    grid->addWidget(FontSizePicker1, 1, 5);
    grid->addWidget(expImageButton, 1, 6);
    grid->addWidget(ComboBox1, 1, 7);
    grid->addWidget(zoominButton, 1, 9);
    grid->addWidget(zoomoutButton, 1, 10);
    grid->setColumnStretch(8, 1);

    // The signals are connected after the starting values are set. A handler run earlier would
    // redraw, and drawing uses PaintBox1, which the constructor makes only after this bar.
    connect(addgraphButton, &QPushButton::clicked, this, &TstratchartForm::addgraphButtonClick);
    connect(heightEdit, &QLineEdit::textChanged, this, &TstratchartForm::heightEditChange);
    connect(bottomlevelEdit, &QLineEdit::textChanged, this, &TstratchartForm::bottomlevelEditChange);
    connect(toplevelEdit, &QLineEdit::textChanged, this, &TstratchartForm::toplevelEditChange);
    connect(depthCheck, &QCheckBox::toggled, this, &TstratchartForm::depthCheckChange);
    connect(leveltickSpinBox, &QSpinBox::valueChanged, this, [this](int ticks) {
        chart.levelticks = ticks;
        redrawchart(false);
    });
    connect(FontNamePicker1, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        chart.fontname = font.family();
        redrawchart(false);
    });
    connect(FontSizePicker1, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        bool ok = false;
        const int size = text.toInt(&ok);
        // While a size is being typed the text can be empty or 0; the last usable size then stays
        // in force.
        if (ok && size > 0) {
            chart.fontsize = size;
            redrawchart(false);
        }
    });
    connect(expImageButton, &QPushButton::clicked, this, &TstratchartForm::expImageButtonClick);
    connect(copyButton, &QToolButton::clicked, this, &TstratchartForm::copyButtonClick);
    connect(closeButton, &QToolButton::clicked, this, &TstratchartForm::closeButtonClick);
    connect(zoominButton, &QToolButton::clicked, this, &TstratchartForm::zoominButtonClick);
    connect(zoomoutButton, &QToolButton::clicked, this, &TstratchartForm::zoomoutButtonClick);
    return bar;
}

void TstratchartForm::execute() { execute(*mainForm); }

// Takes the table's columns and draws them with the panels already there. The panels are dropped
// first when replacedSince reports a change since the last run, because their combos hold the
// names and indexes of the columns they were made from.
void TstratchartForm::execute(TmainData &main)
{
    if (!main.replacedSince(drawnfrom_).isEmpty())
        clearpanels();
    // The flag is put back whatever the call returns, so that it covers this call alone.
    main.getcolumns_silent = true;
    const bool taken = main.getcolumns(columns);
    main.getcolumns_silent = false;
    // The model keeps a plain pointer to what columns holds. It is renewed before the return for a
    // failed call, so that it cannot be left on an earlier set of columns.
    chart.columns = columns.get();
    if (!taken)
        return;
    // Remembered so that the next run, and lines() when the chart is saved, can tell whether the
    // table still holds the data drawn here.
    drawnfrom_ = columns->read;
    if (columns->columnlist.empty()) {
        platform::showError(QStringLiteral("No data selected"));
        TmainData::freecolumns(columns);
        chart.columns = nullptr;
        return;
    }
    redrawchart(true);
    show();
    raise();
}

// Appends a panel of controls and its model entry together, with starting values. It neither sets
// the levels nor draws: addgraphButtonClick does both afterwards, and readPanelLine fills in the
// stored settings and then redraws.
void TstratchartForm::addgraph()
{
    if (!columns)
        return;
    QStringList names;
    for (const Tcolumn &c : columns->columnlist)
        names << c.name;
    auto *panel = new Tspanel(static_cast<int>(graphs.size()), names, panelbox_);
    connectpanel(panel);
    // A child added to a parent that is already visible stays hidden until it is shown.
    panel->show();
    graphs.push_back(panel);
    chart.panels.emplace_back();
    // Taken over here because readinto leaves the width out; the edit starts at 100.
    chart.panels.back().graphwidth = panel->widthEdit->text().toInt();
    panelbox_->resize(static_cast<int>(graphs.size()) * panelpitch, panelheight);
    fitchart();
}

// The handlers capture the panel and not its index, since deletions and swaps renumber the panels;
// those that need the index ask for it when they run. A change of column or kind redraws with new
// x ranges, while title, width, level marks and typed x limits keep the ranges.
void TstratchartForm::connectpanel(Tspanel *panel)
{
    auto redraw = [this] { redrawchart(false); };
    connect(panel->widthEdit, &QLineEdit::textChanged, this, [this, panel] { widthEditChange(panel); });
    connect(panel->titleEdit, &QLineEdit::textChanged, this, redraw);
    connect(panel->levelsCheck, &QCheckBox::toggled, this, redraw);
    connect(panel->levelsrCheck, &QCheckBox::toggled, this, redraw);
    connect(panel->depthCombo, &QComboBox::currentIndexChanged, this, [this] { depthComboChange(); });
    connect(panel->dataCombo, &QComboBox::currentIndexChanged, this, [this, panel] { dataComboChange(panel); });
    connect(panel->data2combo, &QComboBox::currentIndexChanged, this, [this] { redrawchart(true); });
    connect(panel->typecombo, &QComboBox::currentIndexChanged, this, [this] { redrawchart(true); });
    connect(panel->xstartEdit, &QLineEdit::textChanged, this, [this, panel] { xEditChange(panel->xstartEdit); });
    connect(panel->xendEdit, &QLineEdit::textChanged, this, [this, panel] { xEditChange(panel->xendEdit); });
    connect(panel->deletebutton, &QToolButton::clicked, this, [this, panel] { deleteButtonClick(panel); });
    connect(panel->leftbutton, &QToolButton::clicked, this, [this, panel] { leftButtonClick(panel); });
    connect(panel->rightbutton, &QToolButton::clicked, this, [this, panel] { rightButtonClick(panel); });
}

// The handlers for title, columns, kind, level marks and x texts do not write to the model
// themselves, so code that works from chart.panels has to call this first. It relies on graphs and
// chart.panels having the same length.
void TstratchartForm::syncpanels()
{
    for (size_t g = 0; g < graphs.size(); ++g)
        graphs[g]->readinto(chart.panels[g]);
}

// The common path of screen, SVG and PDF output; the returned string is the document that
// exportchart writes. Exports pass resetscale as false and so keep the x ranges in use on the
// screen.
std::string TstratchartForm::drawchart(int mode, bool resetscale)
{
    syncpanels();
    // The leading colons are needed: inside the class the bare name would find the member
    // redrawchart, which takes a single bool.
    std::string document = ::redrawchart(chart, bitmap, static_cast<ChartOutput::Mode>(mode), resetscale);
    // The new ranges must go into the edits, or the next syncpanels would read the old texts back
    // over them.
    if (resetscale)
        for (size_t g = 0; g < graphs.size(); ++g)
            graphs[g]->showxrange(chart.panels[g]);
    PaintBox1->update();
    return document;
}

void TstratchartForm::redrawchart(bool resetscale)
{
    drawchart(ChartOutput::Screen, resetscale);
    // Comes after the drawing because reportleftout reads kinds and columns from the model, which
    // drawchart has just brought up to date.
    if (resetscale)
        reportleftout();
}

// Says, when the data or a panel's columns or kind change, which levels the
// stacked and spindle panels leave out.
void TstratchartForm::reportleftout() const
{
    if (!columns)
        return;
    QStringList reasons;
    for (size_t g = 0; g < chart.panels.size(); ++g)
        if (chart.panels[g].kind == PanelKind::Stacked) {
            if (const QStringList rows = mixedlevels(*columns, chart.panels[g]); !rows.isEmpty())
                reasons << QStringLiteral("Left out of stacked panel %1: %2").arg(g + 1).arg(mixedsignsrows(rows));
        } else if (chart.panels[g].kind == PanelKind::Spindle) {
            if (const QStringList rows = negativelevels(*columns, chart.panels[g]); !rows.isEmpty()) {
                QString negative = negativecountrows(rows, "spindle");
                // The text follows a colon in the message, so its first letter is lowered.
                negative.front() = negative.front().toLower();
                reasons << QStringLiteral("Left out of spindle panel %1: %2").arg(g + 1).arg(negative);
            }
        }
    // The reasons of several panels are joined into one message, a line for each, so that at most
    // one box opens.
    if (!reasons.isEmpty())
        platform::showInformation(reasons.join(QLatin1Char('\n')));
}

// Sets the edits quietly, since their handlers would each redraw the chart before the caller does.
void TstratchartForm::showlevels()
{
    settext(bottomlevelEdit, numfmt::floattostr(chart.bottomlevel));
    settext(toplevelEdit, numfmt::floattostr(chart.toplevel));
}

void TstratchartForm::bracketlevels()
{
    // The panels are read first, so that the free function works from the level columns chosen now
    // in the combos.
    syncpanels();
    ::bracketlevels(chart, chart.bottomlevel, chart.toplevel);
    showlevels();
}

void TstratchartForm::extendlevels()
{
    syncpanels();
    ::extendlevels(chart);
    showlevels();
}

// Deletes the panels at once, which deleteButtonClick may not do: the callers here are execute and
// readChartLine, not a signal of a panel's own button. The widgets and the model entries go
// together, and nothing is redrawn.
void TstratchartForm::clearpanels()
{
    for (Tspanel *panel : graphs)
        delete panel;
    graphs.clear();
    chart.panels.clear();
    placepanels();
    fitchart();
}

// Replaces the bitmap when the model's size no longer matches it. It has to follow a change of
// height, panel width or panel count and come before the redraw, or the chart would be drawn into
// a bitmap of the old size. At an unchanged size the picture stays as it is.
void TstratchartForm::fitchart()
{
    if (bitmap.width() != chart.chartwidth() || bitmap.height() != chart.chartheight) {
        bitmap = QImage(chart.chartwidth(), chart.chartheight, QImage::Format_ARGB32_Premultiplied);
        bitmap.fill(Qt::white);
    }
    PaintBox1->fit(chartscale);
}

// Brings numbers and positions back in line with the order of graphs after a deletion or a swap.
// The box is 602 pixels wide for two panels and keeps one pixel when there are none.
void TstratchartForm::placepanels()
{
    for (size_t g = 0; g < graphs.size(); ++g)
        graphs[g]->setindex(static_cast<int>(g));
    panelbox_->resize(std::max<int>(1, static_cast<int>(graphs.size()) * panelpitch), panelheight);
}

// ---- Handlers of the window ----

void TstratchartForm::addgraphButtonClick()
{
    if (!columns)
        return;
    addgraph();
    // The first panel brackets the levels anew; for a later one extendlevels starts from the chart
    // as it stands.
    if (graphs.size() == 1)
        bracketlevels();
    else
        extendlevels();
    redrawchart(false);
}

void TstratchartForm::heightEditChange()
{
    // Typing 500 passes through 5 and 50, both below the validator's minimum of 100; the chart
    // keeps its old height until the number is acceptable.
    if (!heightEdit->hasAcceptableInput())
        return;
    chart.chartheight = heightEdit->text().toInt();
    fitchart();
    redrawchart(false);
}

void TstratchartForm::bottomlevelEditChange()
{
    // editnumber parses straight into the model's level, so the new value is in place when the
    // redraw starts.
    if (editnumber(bottomlevelEdit, chart.bottomlevel))
        redrawchart(false);
}

void TstratchartForm::toplevelEditChange()
{
    if (editnumber(toplevelEdit, chart.toplevel))
        redrawchart(false);
}

void TstratchartForm::depthCheckChange()
{
    // The flag is set first because bracketlevels hands the chart to the free function with it.
    // Levels typed before are replaced, which is why readChartLine sets this box quietly.
    chart.depth = depthCheck->isChecked();
    bracketlevels();
    redrawchart(false);
}

void TstratchartForm::zoominButtonClick()
{
    // The limit is tested before the step, so the scale may pass it once: 50 still goes to 62.5,
    // and then the button does nothing. Zooming changes the view only; the bitmap is not drawn
    // again.
    if (chartscale > 50)
        return;
    chartscale *= 1.25;
    PaintBox1->fit(chartscale);
}

void TstratchartForm::zoomoutButtonClick()
{
    // Tested before the step as in zooming in: 0.02 still goes to 0.016.
    if (chartscale < 0.02)
        return;
    chartscale /= 1.25;
    PaintBox1->fit(chartscale);
}

// Copies the bitmap at its own size, not as zoomed on the screen.
void TstratchartForm::copyButtonClick()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(bitmap);
}

void TstratchartForm::closeButtonClick() { close(); }

void TstratchartForm::expImageButtonClick()
{
    // The format box decides the name's extension (grasksavename).
    const QString name = grasksavename(QStringLiteral("Save chart as"), ComboBox1->currentText());
    if (!name.isEmpty())
        exportGraph(name);
}

// The format is an index into grexportformats: 0 is written as SVG, 1 as PDF, and 2 or more as a
// raster image. False is returned when the file could not be written; for SVG and PDF the error
// has then been shown.
bool TstratchartForm::exportchart(const QString &fileName, int format)
{
    if (format >= 2) // raster images: the bitmap as it stands, whatever the zoom
        return grsaveimage(bitmap, fileName);
    // The string has to live until the write is over, because fromRawData makes a byte array that
    // points into it without copying.
    const std::string document = drawchart(format == 0 ? ChartOutput::Svg : ChartOutput::Pdf, false);
    QString error;
    // The document is written from its own buffer: it can take hundreds of megabytes.
    if (platform::writeFileBytes(fileName, QByteArray::fromRawData(document.data(), qsizetype(document.size())), &error))
        return true;
    platform::showError(error);
    return false;
}

// The name's extension alone decides the format, not the format box. It is looked up in upper
// case, so chart.svg is sought as SVG; an extension that is absent or not in the list gives -1 and
// is saved in format 2, the first raster one.
bool TstratchartForm::exportGraph(const QString &fileName)
{
    const int format = grexportformats().indexOf(QFileInfo(fileName).suffix().toUpper());
    return exportchart(fileName, format < 0 ? 2 : format);
}

// ---- Handlers of a panel ----

void TstratchartForm::widthEditChange(Tspanel *panel)
{
    // Typing 120 passes through 1 and 12, which lie below the minimum of 30 and are ignored.
    if (!panel->widthEdit->hasAcceptableInput())
        return;
    chart.panels[panel->index()].graphwidth = panel->widthEdit->text().toInt();
    fitchart();
    redrawchart(false);
}

// A new level column in one panel brackets the levels of the whole chart again, so levels typed
// before are replaced; the x ranges are then reset too.
void TstratchartForm::depthComboChange()
{
    bracketlevels();
    redrawchart(true);
}

void TstratchartForm::dataComboChange(Tspanel *panel)
{
    {
        // A new first column makes a one-column panel.
        const QSignalBlocker quiet(panel->data2combo);
        // Without the block this would redraw and report on its own, and the line below would do
        // so again. Since a new start column moves the end column with it, a range of columns is
        // chosen start first and end second.
        panel->data2combo->setCurrentIndex(panel->dataCombo->currentIndex());
    }
    redrawchart(true);
}

void TstratchartForm::xEditChange(QLineEdit *edit)
{
    double v;
    // A text that readxtext refuses, or one that gives the missing code, causes no redraw here. It
    // stays in the edit and still reaches the model as text at the next syncpanels.
    if (readxtext(edit->text(), v) && v != missingcode)
        redrawchart(false);
}

void TstratchartForm::deleteButtonClick(Tspanel *panel)
{
    // Read before the erasing, because placepanels renumbers the remaining panels.
    const int g = panel->index();
    // The panel goes at once; it is freed once its button's click is over.
    panel->hide();
    panel->deleteLater();
    graphs.erase(graphs.begin() + g);
    chart.panels.erase(chart.panels.begin() + g);
    placepanels();
    fitchart();
    // The remaining panels get freshly bracketed levels; with no panel left the old levels stay.
    if (!graphs.empty())
        bracketlevels();
    redrawchart(false);
}

// Swaps the widget and its model entry with the left neighbour, then renumbers both. The model
// entries must move as well, since syncpanels does not copy the width and it would otherwise stay
// behind. The first panel stays where it is.
void TstratchartForm::leftButtonClick(Tspanel *panel)
{
    const int g = panel->index();
    if (g > 0) {
        std::swap(graphs[g], graphs[g - 1]);
        std::swap(chart.panels[g], chart.panels[g - 1]);
        placepanels();
    }
    redrawchart(false);
}

void TstratchartForm::rightButtonClick(Tspanel *panel)
{
    const int g = panel->index();
    // The last panel stays in place: with three panels g = 2 gives 3 < 3, which is false.
    if (g + 1 < static_cast<int>(graphs.size())) {
        std::swap(graphs[g], graphs[g + 1]);
        std::swap(chart.panels[g], chart.panels[g + 1]);
        placepanels();
    }
    redrawchart(false);
}

// ---- The chart in the native data file ----

namespace {

// The decimal separator is fixed as a point, so the written line does not depend on the locale.
QString pointnumber(double v) { return QString::fromStdString(numfmt::general(v, 15, 0, '.')); }

// On reading, a token other than 0 counts as true, so -1 does.
QString boolean(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }

// A text in double quotes; a double quote in it becomes a single one, so the
// token cannot end early.
QString quoted(QString text)
{
    text.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The tokens of a tagged line from its 12th character up to ">" (a quoted
// ">" is a token) or the end of the line.
QStringList tokens(const QString &line)
{
    QStringList out;
    // Positions count from 1, hence the tpos - 1 below. Both tags, stratchart and stratpanel with
    // their opening bracket, are 11 characters long, so position 12 is the blank after the tag.
    int tpos = 12;
    for (;;) {
        while (tpos <= line.size() && line[tpos - 1] == QLatin1Char(' '))
            ++tpos;
        // The quote has to be noticed before nextoken is called, since that call moves tpos past
        // the token.
        const bool quotedtoken = tpos <= line.size() && line[tpos - 1] == QLatin1Char('"');
        const QString token = TfileData::nextoken(line, tpos);
        // This is the loop's only exit, so it rests on nextoken giving an unquoted ">" once the
        // line has run out.
        if (token == QLatin1String(">") && !quotedtoken)
            return out;
        out << token;
    }
}

// A token as a whole number; its field keeps its value when it is none.
bool readint(const QString &token, int &value)
{
    bool ok = false;
    // A failed conversion leaves 0 in value, so callers must test the result before they use it.
    value = token.toInt(&ok);
    return ok;
}

// A token as a number: nextoken has given it the locale's separator.
bool readnumber(const QString &token, double &value) { return numfmt::parse(token, value); }

void setchecked(QCheckBox *box, bool checked)
{
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

} // namespace

// Gives the chart line and then one line per panel from left to right, the order in which they are
// read back. Nothing is written without panels, or when the table's data has been replaced since
// the chart was drawn, as the column indexes would then belong to other data.
QStringList TstratchartForm::lines(const TmainData &data) const
{
    if (graphs.empty() || !data.replacedSince(drawnfrom_).isEmpty())
        return {};
    // Each field followed by one blank (a title may hold "%", so no arg()).
    auto fields = [](const QString &tag, const QStringList &values) {
        // The empty last field of a panel line adds one more blank before the closing bracket;
        // tokens skips runs of blanks.
        return tag + QLatin1Char(' ') + values.join(QLatin1Char(' ')) + QLatin1String(" >");
    };
    QStringList out;
    // The fields have no names and are read back by position, from t[0] for the height to t[6] for
    // the tick marks, so this list and the indexes in readChartLine must change together.
    out << fields(QStringLiteral("<stratchart"),
                  {QString::number(chart.chartheight), pointnumber(chart.bottomlevel), pointnumber(chart.toplevel),
                   boolean(depthCheck->isChecked()), quoted(chart.fontname), QString::number(chart.fontsize),
                   QString::number(leveltickSpinBox->value())});
    for (size_t g = 0; g < graphs.size(); ++g) {
        const Tspanel *p = graphs[g];
        const StratPanel &model = chart.panels[g];
        // An edit that holds no usable value is written as the value in use,
        // so the tokens after it keep their places.
        const QString width =
            p->widthEdit->hasAcceptableInput() ? p->widthEdit->text() : QString::number(model.graphwidth);
        double xstart;
        if (!readxtext(p->xstartEdit->text(), xstart))
            xstart = model.xstart;
        // Read back by position in readPanelLine: t[0] is the width, t[2] to t[5] the four combos
        // and t[8] the x start. The x end is not stored.
        out << fields(QStringLiteral("<stratpanel"),
                      {width, quoted(p->titleEdit->text()), QString::number(p->depthCombo->currentIndex()),
                       QString::number(p->dataCombo->currentIndex()), QString::number(p->data2combo->currentIndex()),
                       QString::number(p->typecombo->currentIndex()), boolean(p->levelsCheck->isChecked()),
                       boolean(p->levelsrCheck->isChecked()), pointnumber(xstart), QString()});
    }
    return out;
}

// Restores the settings of the window, then takes the table's columns through execute, on which
// the panel lines that follow depend. A shorter line leaves the settings it lacks as they are.
void TstratchartForm::readChartLine(TmainData &data, const QString &line)
{
    clearpanels();
    // Holds one entry for each panel line read since, so it has to be emptied together with the
    // panels.
    readxstarts_.clear();
    const QStringList t = tokens(line);
    int i;
    double v;
    // Set as a user would set them, so their handlers apply and redraw; the
    // level mode quietly, so the stored levels stay.
    if (t.size() > 0 && readint(t[0], i))
        heightEdit->setText(QString::number(i));
    if (t.size() > 1 && readnumber(t[1], v))
        bottomlevelEdit->setText(numfmt::floattostr(v));
    if (t.size() > 2 && readnumber(t[2], v))
        toplevelEdit->setText(numfmt::floattostr(v));
    if (t.size() > 3) {
        setchecked(depthCheck, t[3] != QLatin1String("0"));
        chart.depth = depthCheck->isChecked();
    }
    if (t.size() > 4) {
        const QSignalBlocker quiet(FontNamePicker1);
        // With the picker blocked, the name is written to the model here and stays as stored even
        // if the system lacks the family.
        chart.fontname = t[4];
        FontNamePicker1->setEditText(chart.fontname);
    }
    // The number is cut to a whole one, so 10.7 gives 10; the bounds agree with the picker's
    // validator of 1 to 999.
    if (t.size() > 5 && readnumber(t[5], v) && v >= 1 && v < 1000)
        FontSizePicker1->setCurrentText(QString::number(static_cast<int>(v)));
    // The spin box keeps the value within its range, so 40 becomes 25.
    if (t.size() > 6 && readint(t[6], i))
        leveltickSpinBox->setValue(i);

    GridModel &grid = data.MainGrid;
    grid.setSelectionMode(SelectionMode::CellRange);
    // The whole data area is selected before execute asks the table for its columns; the column
    // numbers in the panel lines are places in the list it gets.
    grid.selectRange({TmainData::FirstDataCol, TmainData::FirstDataRow, grid.colCount() - 1, grid.rowCount() - 1});
    grid.setFocusCell(TmainData::FirstDataCol, TmainData::FirstDataRow);
    grid.setTopLeft(TmainData::FirstDataCol, TmainData::FirstDataRow);
    execute(data);
}

// Adds a panel with starting values and overwrites them with the stored ones. Without columns, as
// when execute could not take any, the line is passed over.
void TstratchartForm::readPanelLine(TmainData &, const QString &line)
{
    if (!columns)
        return;
    addgraph();
    Tspanel *p = graphs.back();
    const QStringList t = tokens(line);
    int i;
    double v;
    if (t.size() > 0 && readint(t[0], i))
        p->widthEdit->setText(QString::number(i));
    if (t.size() > 1)
        p->titleEdit->setText(t[1]);
    // The start column must be set before the end column, because dataComboChange copies its index
    // to the end combo. Stored 3 and 5 go through 3 and 3 to 3 and 5; in the reverse order they
    // would end as 3 and 3.
    QComboBox *combos[] = {p->depthCombo, p->dataCombo, p->data2combo, p->typecombo};
    for (int k = 0; k < 4; ++k)
        if (t.size() > 2 + k && readint(t[2 + k], i))
            combos[k]->setCurrentIndex(i);
    if (t.size() > 6)
        setchecked(p->levelsCheck, t[6] != QLatin1String("0"));
    if (t.size() > 7)
        setchecked(p->levelsrCheck, t[7] != QLatin1String("0"));
    // An unusable or absent x start is stored as an empty text, so that entry g still belongs to
    // panel g.
    readxstarts_ << (t.size() > 8 && readxtext(t[8], v) ? pointnumber(v) : QString());
    // The combos' handlers reset every panel's x range: the stored x starts
    // go back into all panels read so far.
    for (qsizetype g = 0; g < readxstarts_.size() && g < static_cast<qsizetype>(graphs.size()); ++g)
        if (!readxstarts_[g].isEmpty())
            settext(graphs[g]->xstartEdit, readxstarts_[g]);
    // Drawn without a reset, so that the x starts just put back are used and not worked out anew.
    redrawchart(false);
}
