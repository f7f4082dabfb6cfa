/*
 * Builds the 3D scatter scene of ordination scores and the tab that shows it. plotordination3d
 * places markers, sticks, rods and a frame through the box that ordinationbox computes. The tab's
 * rebuild clears the scene, lets a callback fill it, and then runs both control handlers, because
 * the builder leaves sizes to be set and rods hidden. A later change of a control restyles the
 * solids already in the scene, without building it again.
 */
#include "ordination/ordination3d.h"

#include "platform/colors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace scene3d;
using namespace scatter3d;

namespace ord3d {

Tbox3d ordinationbox(const TarrayD &s1, const TarrayD &s2, const TarrayD &s3)
{
    Tbox3d box = scatterbox(s1, s2, s3);
    // Slot 0 of a score array is unused, so a size below 3 means fewer than two rows and
    // scatterbox's result stands as it is.
    if (s1.size() < 3)
        return box;
    auto extremes = [](const TarrayD &v) { return std::minmax_element(v.begin() + 1, v.end()); };
    const auto x = extremes(s1), y = extremes(s2), z = extremes(s3);
    double R = std::fabs(box.minx2 - box.cx);
    const struct {
        double bound, centre, raw;
    } bounds[] = {{box.maxx2, box.cx, *x.second}, {box.miny2, box.cy, *y.first}, {box.maxy2, box.cy, *y.second},
                  {box.minz2, box.cz, *z.first},  {box.maxz2, box.cz, *z.second}};
    // Each test uses the box's bound, but the raw extreme sets the new radius. With R = 5, a bound
    // 6 from its centre and a raw extreme 5.5 from it, R becomes 5.5, and the next bound is
    // compared with 5.5.
    for (const auto &b : bounds)
        if (std::fabs(b.bound - b.centre) > R)
            R = std::fabs(b.raw - b.centre);
    // Keeps the unit length positive when the scores have no spread.
    box.boundsphere_radius = R > 0 ? R : 1;
    return box;
}

Tbox3d plotordination3d(Scene &scene, const std::array<TarrayD, 3> &scores, const Tmyarray &data, const Trods &rods,
                        const QStringList &titles)
{
    const TarrayD &s1 = scores[0], &s2 = scores[1], &s3 = scores[2];
    const Tbox3d box = ordinationbox(s1, s2, s3);
    for (int i = 1; i < int(s1.size()); ++i) {
        // rowcolors is indexed from 1 like the scores, while rowsymbols is a 0-based list, hence i
        // - 1 below.
        const Material m = pointmaterial(data.rowcolors[i]);
        addmarker(scene, box.toscene(s1[i], s2[i], s3[i]), data.rowsymbols.value(i - 1), m, i);
        addstick(scene, box, s1[i], s2[i], s3[i], m, i);
    }
    // A depth range of 10 gives L = 7, so a coefficient of 0.5 reaches 3.5 along its axis, in
    // score units.
    const double L = 0.7 * (box.maxy2 - box.miny2);
    const Material black = lightMaterial(colors::Black, colors::Black);
    const Vec3 origin = box.toscene(0, 0, 0);
    for (size_t j = 1; j < rods.x.size(); ++j) {
        const double a = L * rods.x[j], b = L * rods.y[j], c = L * rods.z[j];
        // A rod of length 0 has no direction to draw.
        if (a == 0 && b == 0 && c == 0)
            continue;
        scene.addStick(origin, box.toscene(a, b, c), 0.2 * def_size, black, linetag).visible = false;
    }
    addframe(scene, box, titles.value(0), titles.value(1), titles.value(2));
    return box;
}

} // namespace ord3d

Tscatter3dtab::Tscatter3dtab(QWidget *parent) : QWidget(parent), Viewport3D1(new SceneView)
{
    setObjectName(QStringLiteral("TabItem3d"));
    Viewport3D1->setObjectName(QStringLiteral("Viewport3D1"));
    QVBoxLayout *column = viewbesideoptions(this, Viewport3D1);

    scene().light.rotation.y = 180;
    controls = new ViewControls(Viewport3D1, [column](QWidget *w) { column->addWidget(w); }, this);
    controls->addCamera(-90, 0, -20, 89, 20, 4);
    controls->addZoom(1, 10, 7, 11);
    Viewport3D1->setFitDistance(11 - 7); // at the default zoom the scene fills the view
    controls->addLight(0, 180, 120, 90);
    sizeTrack = controls->addTrack("sizeTrack", QStringLiteral("Bubble/bar size (%):"), "sizeLabel", 10, 500, 100, 1,
                                   ViewControls::ValueText::Rounded);
    typeComboBox = new QComboBox;
    typeComboBox->setObjectName(QStringLiteral("typeComboBox"));
    typeComboBox->addItems({QStringLiteral("Bubbles"), QStringLiteral("Bubbles+sticks"), QStringLiteral("Bars")});
    column->addWidget(typeComboBox);
    linesCheck = new QCheckBox(QStringLiteral("Biplot"));
    linesCheck->setObjectName(QStringLiteral("linesCheck"));
    column->addWidget(linesCheck);
    controls->addSaveButton();
    column->addStretch(1);
    // Connected last, so that filling the combo box and setting up the track bar do not run the
    // handlers during construction.
    connect(sizeTrack, &platform::TrackBar::positionChanged, this, &Tscatter3dtab::typeComboBoxChange);
    connect(typeComboBox, &QComboBox::currentIndexChanged, this, &Tscatter3dtab::typeComboBoxChange);
    connect(linesCheck, &QCheckBox::toggled, this, &Tscatter3dtab::linesCheckChange);
}

Scene &Tscatter3dtab::scene() { return Viewport3D1->scene(); }

void Tscatter3dtab::rebuild(const std::function<void(Scene &)> &build)
{
    scene().clear();
    build(scene());
    typeComboBoxChange();
    linesCheckChange();
}

void Tscatter3dtab::typeComboBoxChange()
{
    // The position is a percentage of def_size: 250 gives solids of 2.5 times that size.
    const double size = sizeTrack->position() * def_size / 100;
    // The combo index is cast straight to Tpointstyle, so the order of the items must follow that
    // enum.
    setpointlook(scene(), [size](int) { return size; }, Tpointstyle(typeComboBox->currentIndex()));
}

void Tscatter3dtab::linesCheckChange() { showlines(scene(), linesCheck->isChecked()); }
