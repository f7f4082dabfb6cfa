/*
 * Edits the settings of one graph context in a window of controls. The controls are made at the
 * first show or init, whichever comes first, and init then copies the context into them with their
 * signals blocked. After that, changes go the other way: a handler typically writes a field of
 * mygrc, rescales where the viewport or an axis type changed, and redraws the graph. The handlers
 * use mygrc without a test, so it must be set before a control is used; the maker registered at
 * the end does this right after construction.
 */
#include "graph/graphprefUnit.h"

#include "graph/basketUnit.h"
#include "graph/graphaxes.h"
#include "graph/graphdraw.h"
#include "graph/graphfiles.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/speedbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QCheckBox *check(const char *name, const char *caption) { return named(new QCheckBox(QLatin1String(caption)), name); }

QSpinBox *spin(const char *name, int lo, int hi)
{
    auto *box = named(new QSpinBox, name);
    box->setRange(lo, hi);
    return box;
}

QComboBox *combo(const char *name, const QStringList &items)
{
    auto *box = named(new QComboBox, name);
    box->addItems(items);
    return box;
}

// The widgets come here without a parent. setLayout hands them to the box, and the window takes
// the box once its layout is in the grid.
QGroupBox *group(const char *caption, QLayout *layout)
{
    auto *box = new QGroupBox(QLatin1String(caption));
    box->setLayout(layout);
    return box;
}

// The number typed into a numeric edit. A text that starts or ends with a
// decimal separator ("0.", ".5") is taken as not finished and gives nothing,
// as does a text that is not a number.
bool editnumber(const QLineEdit *edit, double &value)
{
    const QString text = edit->text();
    auto separator = [](QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('.'); };
    // Empty text is tested first because front and back need a character. On false the caller
    // keeps the old setting.
    if (text.isEmpty() || separator(text.front()) || separator(text.back()))
        return false;
    return numfmt::parse(text, value);
}

// Blocks the signals of every control of a window while it is filled.
class ControlsBlocker {
public:
    // findChildren goes through all levels, so the controls inside the group boxes are found, but
    // only those that exist by now. The signals come back when this object is destroyed.
    explicit ControlsBlocker(QWidget *window)
    {
        const auto controls = window->findChildren<QWidget *>();
        blockers_.reserve(controls.size());
        for (QWidget *w : controls)
            blockers_.emplace_back(w);
    }

private:
    std::vector<QSignalBlocker> blockers_;
};

} // namespace

// The right side is tried first, then the left; if neither has room, the window is pushed against
// the right edge of the screen, overlapping the other. QRect::right() is left + width - 1, hence
// the + 1. With other at x 100 and 400 wide, a window 577 wide goes to 508. On a screen from 0 to
// 999 that would end at 1085, the left side gives -485, and the result is 423.
QPoint besideWindow(const QRect &other, const QSize &size, const QRect &screen)
{
    constexpr int Gap = 8;
    int x = other.right() + 1 + Gap;
    if (x + size.width() > screen.right() + 1) {
        x = other.left() - Gap - size.width();
        if (x < screen.left())
            x = std::max(screen.left(), screen.right() + 1 - size.width());
    }
    // The top edge is applied last, so a window taller than the screen starts at the top and runs
    // off below.
    const int y = std::max(screen.top(), std::min(other.top(), screen.bottom() + 1 - size.height()));
    return {x, y};
}

TgraphprefForm::TgraphprefForm(QWidget *owner) : GraphSettingsWindow(owner)
{
    setObjectName(QStringLiteral("graphprefForm"));
    setWindowTitle(QStringLiteral("Graph preferences"));
}

// Makes the controls once. connectControls comes after the four builders because it connects the
// pointers they set.
void TgraphprefForm::build()
{
    if (built_)
        return;
    built_ = true;
    auto *grid = new QGridLayout(this);
    buildAppearance(grid);
    buildViewportAndAxes(grid);
    buildSizeAndColours(grid);
    buildExport(grid);
    connectControls();
    // Enter applies the field it is pressed in: no button here is pressed by it.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);
    resize(577, 495);
    if (mygrc)
        showviewport(*mygrc);
}

// A form that is made but neither shown nor filled has no controls; hiding it does not make them.
void TgraphprefForm::setVisible(bool visible)
{
    if (visible)
        build();
    GraphSettingsWindow::setVisible(visible);
}

void TgraphprefForm::buildAppearance(QGridLayout *grid)
{
    colorsCheck = check("colorsCheck", "Colors");
    thickCheck = check("thickCheck", "Thick lines");
    filledregionsCheck = check("filledregionsCheck", "Filled regions");
    frameCheck = check("frameCheck", "Frame");
    pointCheck = check("pointCheck", "Point symbols");
    FontNamePicker1 = named(new QFontComboBox, "FontNamePicker1");
    FontSizePicker1 = named(new QComboBox, "FontSizePicker1");
    FontSizePicker1->setEditable(true);
    for (int size : QFontDatabase::standardSizes())
        FontSizePicker1->addItem(QString::number(size));
    symbolsizeSpin = named(new QDoubleSpinBox, "symbolsizeSpin");
    symbolsizeSpin->setDecimals(1);
    // The box shows twice the context's symbolsize, so 15 here stands for 7.5 there.
    symbolsizeSpin->setRange(0, 15);
    symbolsizeSpin->setSingleStep(0.5);
    rotationSpin = spin("rotationSpin", 0, 90);
    ellipseSpin = spin("ellipseSpin", 1, 99);

    auto *form = new QFormLayout;
    for (QCheckBox *c : {colorsCheck, thickCheck, filledregionsCheck, frameCheck, pointCheck})
        form->addRow(c);
    form->addRow(QStringLiteral("Font"), FontNamePicker1);
    form->addRow(QString(), FontSizePicker1);
    form->addRow(QStringLiteral("Symbol size:"), symbolsizeSpin);
    form->addRow(QStringLiteral("Font rotation:"), rotationSpin);
    form->addRow(QStringLiteral("Conc. ellipse %:"), ellipseSpin);
    grid->addWidget(group("Appearance", form), 0, 0, 2, 1);
}

void TgraphprefForm::buildViewportAndAxes(QGridLayout *grid)
{
    xstartEdit = named(new QLineEdit, "xstartEdit");
    xendEdit = named(new QLineEdit, "xendEdit");
    ystartEdit = named(new QLineEdit, "ystartEdit");
    yendEdit = named(new QLineEdit, "yendEdit");
    equalButton = named(new QPushButton(QStringLiteral("Equal axes")), "equalButton");
    auto *viewport = new QFormLayout;
    viewport->addRow(QStringLiteral("X start:"), xstartEdit);
    viewport->addRow(QStringLiteral("X end:"), xendEdit);
    viewport->addRow(QStringLiteral("Y start:"), ystartEdit);
    viewport->addRow(QStringLiteral("Y end:"), yendEdit);
    viewport->addRow(equalButton);
    grid->addWidget(group("Viewport", viewport), 0, 1);

    axesCheck = check("axesCheck", "Axes");
    centerAxCheck = check("centerAxCheck", "Centered axes");
    gridCheck = check("gridCheck", "Grid");
    logxCheck = check("logxCheck", "Log x");
    logyCheck = check("logyCheck", "Log y");
    xtickSpinBox = spin("xtickSpinBox", 1, 25);
    ytickSpinBox = spin("ytickSpinBox", 1, 25);
    xlabelEdit = named(new QLineEdit, "xlabelEdit");
    ylabelEdit = named(new QLineEdit, "ylabelEdit");
    // Room for an axis title of a few words beside the long captions of the group.
    for (QLineEdit *label : {xlabelEdit, ylabelEdit})
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("Frequency (counts)")) + 12);
    auto *axes = new QFormLayout;
    for (QCheckBox *c : {axesCheck, centerAxCheck, gridCheck, logxCheck, logyCheck})
        axes->addRow(c);
    axes->addRow(QStringLiteral("Minimal tick marks x:"), xtickSpinBox);
    axes->addRow(QStringLiteral("Minimal tick marks y:"), ytickSpinBox);
    axes->addRow(QStringLiteral("X label:"), xlabelEdit);
    axes->addRow(QStringLiteral("Y label:"), ylabelEdit);
    grid->addWidget(group("Axes", axes), 1, 1);
}

void TgraphprefForm::buildSizeAndColours(QGridLayout *grid)
{
    widthNumberBox = spin("widthNumberBox", 1, 2000);
    heightNumberBox = spin("heightNumberBox", 150, 8000);
    // A size takes effect when typed in full, not at every digit.
    widthNumberBox->setKeyboardTracking(false);
    heightNumberBox->setKeyboardTracking(false);
    auto *size = new QFormLayout;
    size->addRow(QStringLiteral("Width:"), widthNumberBox);
    size->addRow(QStringLiteral("Height:"), heightNumberBox);

    // The position in the list is stored as colorscheme, so the order of the names matters:
    // Grayscale is 1 and Flame is 2.
    colorCombo = combo("colorCombo", {"Cold-hot", "Grayscale", "Flame", "Autumn", "Correlation", "Blue-yellow"});
    colorminEdit = named(new QLineEdit, "colorminEdit");
    colormaxEdit = named(new QLineEdit, "colormaxEdit");
    auto *gradient = new QFormLayout;
    gradient->addRow(colorCombo);
    gradient->addRow(QStringLiteral("Min:"), colorminEdit);
    gradient->addRow(QStringLiteral("Max:"), colormaxEdit);

    schemeCombo = combo("schemeCombo", {"Blue-yellow", "Pastels", "Primaries", "Grays"});
    auto *scheme = new QFormLayout;
    scheme->addRow(schemeCombo);

    auto *column = new QVBoxLayout;
    column->addWidget(group("Size (pixels)", size));
    column->addWidget(group("Color gradient", gradient));
    column->addWidget(group("Color scheme", scheme));
    column->addStretch();
    grid->addLayout(column, 0, 2, 2, 1);
}

void TgraphprefForm::buildExport(QGridLayout *grid)
{
    expImageButton = named(new QPushButton(QStringLiteral("Save as...")), "expImageButton");
    ComboBox1 = combo("ComboBox1", grexportformats());
    basketButton = named(new QPushButton(QStringLiteral("Put in basket")), "basketButton");
    expEllipsButton = named(new QPushButton(QStringLiteral("Save ellipses")), "expEllipsButton");
    closeButton = platform::speedbutton(nullptr, "closeButton", QStringLiteral("Close"), platform::ButtonImage::Close);
    auto *row = new QHBoxLayout;
    // The list type is spelled out because the pointers are not all of one class, and a plain
    // braced list would not compile.
    for (QWidget *w : std::initializer_list<QWidget *>{expImageButton, ComboBox1, basketButton, expEllipsButton})
        row->addWidget(w);
    row->addStretch();
    row->addWidget(closeButton);
    auto *box = group("Export", row);
    grid->addWidget(box, 2, 0, 1, 3);
}

// Each table pairs a control with a member of grcontext, so that one handler body serves several
// settings. The handlers copy the member pointer or the table row, since the loop variable is gone
// when they run.
void TgraphprefForm::connectControls()
{
    struct Flag {
        QCheckBox *check;
        bool grcontext::*field;
    };
    for (const Flag &f : {Flag{axesCheck, &grcontext::axes}, Flag{centerAxCheck, &grcontext::centerAx},
                          Flag{gridCheck, &grcontext::grid}, Flag{colorsCheck, &grcontext::colors},
                          Flag{filledregionsCheck, &grcontext::filledpoly}, Flag{frameCheck, &grcontext::frame},
                          Flag{pointCheck, &grcontext::pointsymbols}})
        connect(f.check, &QCheckBox::toggled, this, [this, field = f.field](bool on) {
            mygrc->*field = on;
            redraw();
        });
    // init ticks this box for any width other than 1, so a width of 3 shows as thick and stays 3
    // until the box is toggled.
    connect(thickCheck, &QCheckBox::toggled, this, [this](bool on) {
        mygrc->penwidth = on ? 2 : 1;
        redraw();
    });
    connect(logxCheck, &QCheckBox::toggled, this, &TgraphprefForm::logxCheckChange);
    connect(logyCheck, &QCheckBox::toggled, this, &TgraphprefForm::logyCheckChange);

    struct Count {
        QSpinBox *spin;
        int grcontext::*field;
    };
    for (const Count &c : {Count{xtickSpinBox, &grcontext::mintick}, Count{ytickSpinBox, &grcontext::mintick2},
                           Count{rotationSpin, &grcontext::vertfontrotation}})
        connect(c.spin, &QSpinBox::valueChanged, this, [this, field = c.field](int v) {
            mygrc->*field = v;
            redraw();
        });
    connect(ellipseSpin, &QSpinBox::valueChanged, this, [this](int v) {
        mygrc->ellipselevel = v;
        redraw();
    });
    // Halved here and doubled in init: 5.0 in the box is a symbolsize of 2.5.
    connect(symbolsizeSpin, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        mygrc->symbolsize = v / 2;
        redraw();
    });
    connect(FontNamePicker1, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        mygrc->font = font.family();
        redraw();
    });
    // The signal comes at every keystroke: typing 12 draws at size 1 and then at 12. An emptied or
    // unreadable field, or a 0, leaves the last size in force.
    connect(FontSizePicker1, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        double size;
        if (numfmt::parse(text, size) && size > 0) {
            mygrc->fontsize = static_cast<float>(size);
            redraw();
        }
    });

    struct Text {
        QLineEdit *edit;
        QString grcontext::*field;
    };
    for (const Text &t : {Text{xlabelEdit, &grcontext::xlabeltext}, Text{ylabelEdit, &grcontext::ylabeltext}})
        connect(t.edit, &QLineEdit::editingFinished, this, [this, t] {
            mygrc->*t.field = t.edit->text();
            redraw();
        });

    struct Number {
        QLineEdit *edit;
        double grcontext::*field;
        bool viewport;
    };
    // A text that editnumber rejects changes neither the context nor the drawing. The flag marks
    // the four limits of the viewport, which also need grsetscale; the two colour limits need only
    // the redraw.
    for (const Number &n : {Number{xstartEdit, &grcontext::xscalestart, true}, Number{xendEdit, &grcontext::xscaleend, true},
                            Number{ystartEdit, &grcontext::yscalestart, true}, Number{yendEdit, &grcontext::yscaleend, true},
                            Number{colorminEdit, &grcontext::colorscalemin, false},
                            Number{colormaxEdit, &grcontext::colorscalemax, false}})
        connect(n.edit, &QLineEdit::editingFinished, this, [this, n] {
            double v;
            if (!editnumber(n.edit, v))
                return;
            mygrc->*n.field = v;
            if (n.viewport) {
                // A typed viewport is shown as typed.
                mygrc->fitregion.on = false;
                grsetscale(mygrc);
            }
            redraw();
        });

    connect(colorCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        mygrc->colorscheme = index;
        redraw();
    });
    connect(schemeCombo, &QComboBox::currentIndexChanged, this, &TgraphprefForm::schemeComboChange);
    connect(widthNumberBox, &QSpinBox::valueChanged, this, &TgraphprefForm::widthNumberBoxChange);
    connect(heightNumberBox, &QSpinBox::valueChanged, this, &TgraphprefForm::heightNumberBoxChange);
    connect(equalButton, &QPushButton::clicked, this, &TgraphprefForm::equalButtonClick);
    connect(expImageButton, &QPushButton::clicked, this, &TgraphprefForm::expImageButtonClick);
    connect(basketButton, &QPushButton::clicked, this, &TgraphprefForm::basketButtonClick);
    connect(expEllipsButton, &QPushButton::clicked, this, &TgraphprefForm::expEllipsButtonClick);
    connect(closeButton, &QToolButton::clicked, this, &TgraphprefForm::closeButtonClick);
}

// build must come before the blocker, which finds only existing controls. Without the blocker,
// filling the boxes would already run the handlers, which redraw, and a changed log box would
// rescale the axes. The viewport edits are not filled here but by showviewport, which build also
// calls.
void TgraphprefForm::init()
{
    build();
    const grcontext &g = *mygrc;
    const ControlsBlocker blocked(this);
    gridCheck->setChecked(g.grid);
    axesCheck->setChecked(g.axes);
    centerAxCheck->setChecked(g.centerAx);
    logxCheck->setChecked(g.logx);
    logyCheck->setChecked(g.logy);
    xtickSpinBox->setValue(g.mintick);
    ytickSpinBox->setValue(g.mintick2);
    xlabelEdit->setText(g.xlabeltext);
    ylabelEdit->setText(g.ylabeltext);
    colorsCheck->setChecked(g.colors);
    thickCheck->setChecked(g.penwidth != 1);
    filledregionsCheck->setChecked(g.filledpoly);
    frameCheck->setChecked(g.frame);
    symbolsizeSpin->setValue(2 * g.symbolsize);
    pointCheck->setChecked(g.pointsymbols);
    rotationSpin->setValue(g.vertfontrotation);
    // The box takes whole percents, so 97.5 shows as 97; the context keeps its own value until the
    // box is changed.
    ellipseSpin->setValue(static_cast<int>(g.ellipselevel));
    const QSize size = paintboxsize();
    // The boxes hold a value to their ranges, so a height of 100 shows as 150. With signals
    // blocked this does not resize the window.
    widthNumberBox->setValue(size.width());
    heightNumberBox->setValue(size.height());
    FontNamePicker1->setCurrentFont(QFont(g.font));
    FontSizePicker1->setCurrentText(numfmt::floattostr(g.fontsize));
    colorminEdit->setText(numfmt::floattostr(g.colorscalemin));
    colormaxEdit->setText(numfmt::floattostr(g.colorscalemax));
    colorCombo->setCurrentIndex(g.colorscheme);
    schemeCombo->setCurrentIndex(g.discretecolorscheme);
}

void TgraphprefForm::showviewport(const grcontext &grc)
{
    // Controls not made yet are filled when they are.
    if (!built_)
        return;
    const std::pair<QLineEdit *, double> edits[] = {
        {xstartEdit, grc.xscalestart}, {xendEdit, grc.xscaleend}, {ystartEdit, grc.yscalestart}, {yendEdit, grc.yscaleend}};
    for (const auto &[edit, value] : edits) {
        const QSignalBlocker blocked(edit);
        edit->setText(numfmt::floattostr(value));
    }
}

bool TgraphprefForm::exportGraph(const QString &fileName) { return grexport(mygrc, fileName); }

std::vector<platform::DrawnAxis> TgraphprefForm::drawnAxes()
{
    return mygrc ? axisticklabels(mygrc) : std::vector<platform::DrawnAxis>();
}

// grdraw runs at once, while update only queues a repaint, so several calls in a row may reach the
// screen as one. A context without a paint box is just drawn.
void TgraphprefForm::redraw()
{
    grdraw(mygrc);
    if (mygrc->paintbox)
        mygrc->paintbox->update();
}

// field is a member of mygrc itself, taken by reference. It is set before grautoscale, so that the
// scale is worked out for the axis type just chosen.
void TgraphprefForm::logCheckChange(bool &field, const QCheckBox *check)
{
    field = check->isChecked();
    grautoscale(mygrc, true, false);
    redraw();
}

void TgraphprefForm::logxCheckChange() { logCheckChange(mygrc->logx, logxCheck); }
void TgraphprefForm::logyCheckChange() { logCheckChange(mygrc->logy, logyCheck); }

// The paint box comes first, then the bitmap. With neither, the size is QSize(), -1 by -1, which
// the spin boxes filled by init show as 1 and 150.
QSize TgraphprefForm::paintboxsize() const
{
    if (mygrc->paintbox)
        return mygrc->paintbox->size();
    return mygrc->bitmap ? mygrc->bitmap->size() : QSize();
}

// The whole window is resized by what the box lacks: a window 900 wide with a box 600 wide, asked
// for 700, becomes 1000 wide. The box gets exactly that only if the layout gives it all of the
// difference. Without a paint box nothing happens.
void TgraphprefForm::resizepaintbox(int width, int height)
{
    QWidget *box = mygrc->paintbox;
    if (!box)
        return;
    QWidget *window = box->window();
    window->resize(window->width() + width - box->width(), window->height() + height - box->height());
    // The paint box takes its new size now, so the graph is laid out for it.
    if (window->layout())
        window->layout()->activate();
}

// The height is taken from the paint box and not from heightNumberBox, so setting the width leaves
// the height alone even where that box shows another value.
void TgraphprefForm::widthNumberBoxChange()
{
    resizepaintbox(widthNumberBox->value(), paintboxsize().height());
    redraw();
}

void TgraphprefForm::heightNumberBoxChange()
{
    resizepaintbox(paintboxsize().width(), heightNumberBox->value());
    redraw();
}

void TgraphprefForm::equalButtonClick()
{
    // The first argument below is the plot area's width over its height: a box 600 wide with
    // margins of 60 and 40 and a plot height of 250 gives 2.
    const QSize box = paintboxsize();
    grcontext &g = *mygrc;
    // Without a plot area or a viewport there is nothing to make equal.
    equalscaleview((box.width() - g.left - g.right) / plotheight(g, box.height()), g.xscalestart, g.xscaleend,
                   g.yscalestart, g.yscaleend);
    grsetscale(mygrc);
    redraw();
}

// Unlike the gradient, this scheme is not applied by redraw but through the context's
// plotcallback. Without a callback the number is only stored.
void TgraphprefForm::schemeComboChange()
{
    mygrc->discretecolorscheme = schemeCombo->currentIndex();
    if (mygrc->plotcallback)
        mygrc->plotcallback();
}

void TgraphprefForm::expImageButtonClick()
{
    // The format picked beside the button is handed to the dialog; if an empty name comes back,
    // nothing is written.
    const QString name = grasksavename(QStringLiteral("Save graph as"), ComboBox1->currentText());
    if (!name.isEmpty())
        grexport(mygrc, name);
}

// The graph is renamed before it is added, so the basket receives it under the new name;
// cancelling changes neither the name nor the basket. The name stays changed even when there is no
// basket form.
void TgraphprefForm::basketButtonClick()
{
    QString name = mygrc->name;
    if (!platform::ui().inputQuery(QStringLiteral("Add to basket"), QStringLiteral("Name of graphic:"), name))
        return;
    mygrc->name = name;
    if (basketForm)
        basketForm->add(mygrc);
}

void TgraphprefForm::expEllipsButtonClick()
{
    platform::FileRequest request;
    request.caption = QStringLiteral("Save ellipses");
    request.filters = {QStringLiteral("All files (*)")};
    const QString name = platform::ui().saveFileName(request);
    if (!name.isEmpty())
        grsaveellipses(*mygrc, name);
}

void TgraphprefForm::closeButtonClick() { close(); }

// The maker sets mygrc after the constructor has run. That works because the constructor makes no
// controls; they are built later and then show this context's viewport.
void usegraphprefforms()
{
    setprefformmaker([](grcontextP grc, QWidget *owner) {
        auto *form = new TgraphprefForm(owner);
        form->mygrc = grc;
        return form;
    });
}
