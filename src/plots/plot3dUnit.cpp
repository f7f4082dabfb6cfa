/*
 * Turns the selected rows into numbered points, builds their 3D scene once per run and afterwards
 * only restyles it. execute passes the array through plot3dlayout and points3d, and plotpoints
 * fills the scene and then runs both change handlers so that it starts out as the controls stand.
 * Later changes of size, type or lines go straight to those handlers, without a rebuild. The size
 * handler looks values up in points_ by point number, so points_ must stay the data the scene was
 * built from.
 */
#include "plots/plot3dUnit.h"
#include "numlib/runningrange.h"

#include <QCheckBox>
#include <QComboBox>
#include <algorithm>

using namespace scene3d;
using namespace scatter3d;

QString plot3dlayout(int rows, int columns)
{
    // Zero columns would pass here, as 0 % 3 is 0; points3d then makes no point and execute
    // refuses on that ground.
    if (rows < 2 || (columns % 3 != 0 && columns != 4))
        return QStringLiteral("Need at least 2 rows, and either a multiple of 3 or exactly 4 columns");
    return {};
}

Tpoints3d points3d(const Tmyarray &arr)
{
    Tpoints3d p;
    p.hasbubble = arr.numcolumns == 4;
    // Four columns form one group of four; six form two groups of three, starting at columns 1 and
    // 4.
    const int pergroup = p.hasbubble ? 4 : 3, groups = p.hasbubble ? 1 : arr.numcolumns / 3;
    RunningRange bubbles;
    // Slot 0 is padding so that point i stands at index i; symbols has no padding and is read at i
    // - 1.
    for (auto *v : {&p.vecx, &p.vecy, &p.vecz, &p.vecbub})
        v->assign(1, 0);
    p.colors.assign(1, 0);
    for (int row = 1; row <= arr.numrows; ++row)
        for (int g = 0; g < groups; ++g) {
            const int first = g * 3 + 1;
            bool complete = true;
            // A gap drops its own triple only: with six columns and column 5 missing, the row
            // still gives the point of columns 1 to 3.
            for (int j = first; j < first + pergroup; ++j)
                complete = complete && !ismissing(arr.arr[row][j]);
            if (!complete)
                continue;
            p.vecx.push_back(arr.arr[row][first]);
            p.vecy.push_back(arr.arr[row][first + 1]);
            p.vecz.push_back(arr.arr[row][first + 2]);
            const double w = p.hasbubble ? arr.arr[row][4] : 0;
            p.vecbub.push_back(w);
            if (p.hasbubble)
                bubbles.add(w);
            p.colors.push_back(arr.rowcolors[row]);
            p.symbols.append(arr.rowsymbols.value(row - 1));
            ++p.num;
        }
    // Only complete points count towards the range. Without bubbles minw and maxw stay 0, and
    // pointsize3d returns before it reads them.
    if (!bubbles.empty())
        p.minw = bubbles.lo, p.maxw = bubbles.hi;
    return p;
}

double pointsize3d(const Tpoints3d &p, int i, double sizepercent)
{
    if (!p.hasbubble)
        return sizepercent * def_size / 100;
    const double spread = p.maxw - p.minw;
    // Bubble values 2, 4 and 10 at 100%: the 4 gives 2 / 8 = 0.25, so the size is 0.45 * 0.1 =
    // 0.045. Equal values would divide 0 by 0, hence the fixed middle 0.5.
    const double relative = spread > 0 ? (p.vecbub[i] - p.minw) / spread : 0.5;
    return (relative + 0.2) * 0.1 * sizepercent / 100;
}

Tbox3d plotpoints3d(Scene &scene, const Tpoints3d &p, const QStringList &titles)
{
    const Tbox3d box = scatterbox(p.vecx, p.vecy, p.vecz);
    for (int i = 1; i <= p.num; ++i) {
        const Material m = pointmaterial(p.colors[i]);
        const Vec3 at = box.toscene(p.vecx[i], p.vecy[i], p.vecz[i]);
        addmarker(scene, at, p.symbols[i - 1], m, i);
        addstick(scene, box, p.vecx[i], p.vecy[i], p.vecz[i], m, i);
        // Point 1 has no predecessor, so n points give n - 1 segments, each in the colour of its
        // later point. They start hidden under the common linetag until linesCheckChange shows
        // them.
        if (i > 1) {
            const Vec3 from = box.toscene(p.vecx[i - 1], p.vecy[i - 1], p.vecz[i - 1]);
            scene.addStick(from, at, 0.2 * def_size, m, linetag).visible = false;
        }
    }
    // The axes take the first three column titles even when there are more triples; value() gives
    // an empty title where one is lacking.
    addframe(scene, box, titles.value(0), titles.value(1), titles.value(2));
    return box;
}

Tplot3dForm::Tplot3dForm(QWidget *owner) : Tview3dForm(owner)
{
    setObjectName(QStringLiteral("plot3dForm"));
    setWindowTitle(QStringLiteral("3D plot"));
    scene().light.rotation.y = 180;
    controls->addCamera(-90, 0, -20, 89, 20, 4);
    controls->addZoom(1, 10, 7, 11);
    // 11 and 7 repeat the last two arguments of addZoom, so a change there has to be made here
    // too.
    Viewport3D1->setFitDistance(11 - 7); // at the default zoom the scene fills the view
    controls->addLight(0, 180, 120, 90);
    sizeTrack = controls->addTrack("sizeTrack", QStringLiteral("Bubble/bar size (%):"), "sizeLabel", 10, 500, 100, 1,
                                   ViewControls::ValueText::Rounded);
    typeComboBox = addoption(new QComboBox);
    typeComboBox->setObjectName(QStringLiteral("typeComboBox"));
    typeComboBox->addItems({QStringLiteral("Bubbles"), QStringLiteral("Bubbles+sticks"), QStringLiteral("Bars")});
    linesCheck = addoption(new QCheckBox(QStringLiteral("Lines")));
    linesCheck->setObjectName(QStringLiteral("linesCheck"));
    controls->addSaveButton();
    // Connected after the combo has its items: filling it moves the index from -1 to 0, which
    // would otherwise run the handler during construction.
    connect(sizeTrack, &platform::TrackBar::positionChanged, this, &Tplot3dForm::typeComboBoxChange);
    connect(typeComboBox, &QComboBox::currentIndexChanged, this, &Tplot3dForm::typeComboBoxChange);
    connect(linesCheck, &QCheckBox::toggled, this, &Tplot3dForm::linesCheckChange);
}

void Tplot3dForm::execute()
{
    Tpoints3d taken;
    const bool accepted = takearray([&taken](const Tmyarray &a) {
        QString refusal = plot3dlayout(a.numrows, a.numcolumns);
        // points3d runs only once the layout fits, because its grouping relies on the column
        // count. The points go to a local first, so a refusal leaves points_ untouched.
        if (refusal.isEmpty() && (taken = points3d(a)).num == 0)
            refusal = QStringLiteral("No row has all the values of a point");
        return refusal;
    });
    if (!accepted)
        return;
    points_ = std::move(taken);
    plotpoints();
    show();
}

// The scene of an earlier run goes; the new one is shown as the controls say.
void Tplot3dForm::plotpoints()
{
    scene().clear();
    box_ = plotpoints3d(scene(), points_, arr->colnames);
    typeComboBoxChange();
    linesCheckChange();
}

// The size track and the type choice: sizes and visibility of the points.
void Tplot3dForm::typeComboBoxChange()
{
    // The index is cast directly, so the order of the combo's items must match the values of
    // Tpointstyle.
    setpointlook(scene(), [this](int i) { return pointsize3d(points_, i, sizeTrack->position()); },
                 Tpointstyle(typeComboBox->currentIndex()));
}

void Tplot3dForm::linesCheckChange() { showlines(scene(), linesCheck->isChecked()); }
