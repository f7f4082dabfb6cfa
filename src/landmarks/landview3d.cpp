/*
 * Builds a 3D scene once per computation and afterwards only adjusts it. plotpoints stores the
 * input, scales its directions, fixes the box and creates tagged objects with no real place yet;
 * setsticksize then computes the deformed shape and puts each object where its tag says. The
 * score, component and check box handlers all end in setsticksize, so they share input_,
 * lambdascaled and box_ with the last plotpoints.
 */
#include "landmarks/landview3d.h"

#include "platform/formparts.h"
#include "table/maindata.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace scene3d;
using scatter3d::Tbox3d;

namespace landview3d {

namespace {

constexpr double vectorwidth = 0.3 * def_size;
constexpr double axiswidth = 0.2 * def_size;
constexpr double conesize = 1.5 * def_size;

// Coordinates run in threes from index 1, so landmark 2 is elements 4, 5 and 6.
Vec3 landmarkof(const TarrayD &shape, int k) { return {shape[3 * k - 2], shape[3 * k - 1], shape[3 * k]}; }

} // namespace

Material landmarkmaterial() { return lightMaterial(0xFF808080u, 0xFF000000u); }
Material vectormaterial() { return lightMaterial(0xFF0000FFu, 0x0000007Fu); }
Material linkmaterial() { return lightMaterial(0xFFFF0000u, 0x007F0000u); }
Material axismaterial() { return lightMaterial(0x00000000u, 0x00000000u); }

std::vector<std::pair<int, int>> linkedges(const LandmarkPolygons &polygons, int n)
{
    std::vector<std::pair<int, int>> edges;
    for (const std::vector<int> &polygon : polygons) {
        // Capping at maxlinklandmark keeps b below 10000 in the tag 10000 a + b; a larger number
        // would spill into a and be decoded as another pair.
        if (!drawablelink(polygon, std::min(n, maxlinklandmark)))
            continue;
        const std::size_t p = polygon.size();
        // Handled apart because the ring below would draw the same link twice, there and back.
        if (p == 2) {
            edges.emplace_back(polygon[0], polygon[1]);
            continue;
        }
        // The modulus closes the ring: landmarks 3, 5, 8 give 3-5, 5-8 and 8-3.
        for (std::size_t j = 0; j < p; ++j)
            edges.emplace_back(polygon[j], polygon[(j + 1) % p]);
    }
    return edges;
}

TarrayDD scaleddirections(const std::vector<Tland3ddirection> &directions, int N, bool eigenscale)
{
    // Rows count from 1 like the coordinates, but columns count from 0 like the entries of
    // "Component".
    TarrayDD scaled(N + 1, int(directions.size()));
    for (std::size_t c = 0; c < directions.size(); ++c) {
        const Tland3ddirection &d = directions[c];
        double factor = 1;
        // An eigenvalue of 4 doubles the direction and 0 removes it, while NaN leaves the factor
        // at 1. A negative one would turn the whole column into NaN.
        if (eigenscale && !std::isnan(d.eigenvalue))
            factor = d.eigenvalue == 0 ? 0 : std::sqrt(d.eigenvalue);
        for (int r = 1; r <= N; ++r)
            scaled[r][int(c)] = factor * d.coef[r];
    }
    return scaled;
}

std::vector<Tland3ddirection> componentdirections(const TarrayDD &V, const TarrayD &d, int N, int first, int last)
{
    std::vector<Tland3ddirection> directions;
    for (int c = first; c <= last; ++c) {
        // The reference is used only until the next emplace_back, which may move the elements.
        // When first is above last the result is empty.
        Tland3ddirection &direction = directions.emplace_back(Tland3ddirection{TarrayD(N + 1), d[c]});
        for (int r = 1; r <= N; ++r)
            direction.coef[r] = V[r][c];
    }
    return directions;
}

void placesegment(Object &o, const Tbox3d &box, Vec3 p, Vec3 q)
{
    // Both ends are converted to scene places first, so that middle and direction are taken in the
    // scene's own axes.
    const Vec3 a = box.toscene(p.x, p.y, p.z), b = box.toscene(q.x, q.y, q.z);
    if (o.shape == Shape::Cylinder) {
        placeStick(o, a, b);
        return;
    }
    // Reached by the cone, which keeps its size and is only moved and turned, so short vectors
    // have cones as large as long ones.
    o.position = (a + b) * 0.5;
    o.rotation = alongDirection(b - a);
}

} // namespace landview3d

using namespace landview3d;

Tlandview3d::Tlandview3d(bool components, QWidget *parent) : QWidget(parent), Viewport3D1(new SceneView)
{
    Viewport3D1->setObjectName(QStringLiteral("Viewport3D1"));
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel6"));
    panel->setFixedWidth(152);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(6, 6, 6, 6);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Viewport3D1, 1);
    row->addWidget(panel);

    // Without components both pointers stay null; direction and plotpoints test for that before
    // using them.
    if (components) {
        column->addWidget(new QLabel(QStringLiteral("Component")));
        compoCombo = named(new QComboBox, "compoCombo");
        column->addWidget(compoCombo);
        eigenvalCheck = named(new QCheckBox(QStringLiteral("Eigenvalue scale")), "eigenvalCheck");
        column->addWidget(eigenvalCheck);
        connect(compoCombo, &QComboBox::currentIndexChanged, this, &Tlandview3d::compoComboChange);
        connect(eigenvalCheck, &QCheckBox::toggled, this, &Tlandview3d::eigenvalCheckChange);
    }
    linkCheck = named(new QCheckBox(QStringLiteral("Links")), "linkCheck");
    vectorCheck = named(new QCheckBox(QStringLiteral("Vectors")), "vectorCheck");
    scoreLabel = named(new QLabel(QStringLiteral("Score")), "scoreLabel");
    scoreSpin = named(new QDoubleSpinBox, "scoreSpin");
    // Range, step and value are set before the signal is connected below, so construction triggers
    // no redraw. One decimal matches the step of 0.1.
    scoreSpin->setRange(-10, 10);
    scoreSpin->setSingleStep(0.1);
    scoreSpin->setDecimals(1);
    scoreSpin->setValue(0.1);
    for (QCheckBox *check : {linkCheck, vectorCheck}) {
        check->setChecked(true);
        connect(check, &QCheckBox::toggled, this, &Tlandview3d::setsticksize);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{linkCheck, vectorCheck, scoreLabel, scoreSpin})
        column->addWidget(w);
    connect(scoreSpin, &QDoubleSpinBox::valueChanged, this, &Tlandview3d::setsticksize);

    scene().light.rotation.y = 180;
    // The controls add their widgets to the panel in the order of these calls, so reordering the
    // calls reorders the panel. The stretch comes last to keep everything at the top.
    controls = new ViewControls(Viewport3D1, [column](QWidget *w) { column->addWidget(w); }, this);
    controls->addCamera(-90, 0, -20, 89, 20, 4);
    controls->addZoom(1, 10, 7, 11);
    controls->addLight(0, 180, 120, 90);
    controls->addSaveButton();
    column->addStretch(1);
}

Scene &Tlandview3d::scene() { return Viewport3D1->scene(); }

int Tlandview3d::direction() const
{
    // An empty combo has index -1, which becomes 0, and with no directions last is -1 but the
    // upper bound is still 0. With three directions a stale index of 7 becomes 2.
    const int last = int(input_.directions.size()) - 1;
    return compoCombo ? std::clamp(compoCombo->currentIndex(), 0, std::max(last, 0)) : 0;
}

TarrayD Tlandview3d::deformed() const
{
    TarrayD shape = input_.base;
    // lambdascaled has no columns in this case, so the base shape is returned before any column is
    // read.
    if (input_.directions.empty())
        return shape;
    const double s = scoreSpin->value();
    const int c = direction();
    // A base coordinate of 2 with a scaled coefficient of 4 moves to 4 at score 0.5.
    for (int r = 1; r <= input_.N; ++r)
        shape[r] += s * lambdascaled[r][c];
    return shape;
}

void Tlandview3d::plotpoints(Tland3dinput input)
{
    // Stored first because everything below, including setsticksize and deformed, reads input_ and
    // not the parameter.
    input_ = std::move(input);
    lambdascaled = scaleddirections(input_.directions, input_.N, eigenvalCheck && eigenvalCheck->isChecked());
    const int n = input_.N / 3;
    TarrayD vecx(n + 1), vecy(n + 1), vecz(n + 1);
    for (int k = 1; k <= n; ++k) {
        vecx[k] = input_.reference[3 * k - 2];
        vecy[k] = input_.reference[3 * k - 1];
        vecz[k] = input_.reference[3 * k];
    }
    // The box is built from the reference shape alone, so moving the score shifts the landmarks
    // without rescaling the scene around them.
    box_ = scatter3d::scatterbox(vecx, vecy, vecz);

    Scene &s = scene();
    s.clear();
    // Spheres start without place or size, which setspheresize and setsticksize supply. The tag k
    // must survive, as it is the only tie between an object and its landmark.
    for (int k = 1; k <= n; ++k)
        s.addSphere({}, {}, input_.spheres, k);
    setspheresize();
    const Material vector = vectormaterial();
    for (int k = 1; k <= n; ++k) {
        s.addCylinder({}, {vectorwidth, 0, vectorwidth}, vector, -k);
        s.addCone({}, {conesize, conesize, conesize}, vector, -k);
    }
    const Material link = linkmaterial();
    // The link from 3 to 12 gets the tag 130012, from which setsticksize recovers both numbers.
    for (const auto &[a, b] : linkedges(mainForm ? mainForm->landmarkpolygons : LandmarkPolygons{}, n))
        s.addCylinder({}, {vectorwidth, 0, vectorwidth}, link, linktag + 10000 * a + b);
    if (n > 0) {
        const Tbox3d &b = box_;
        // The three axes meet at the corner of lowest x, highest y and lowest z. They depend only
        // on the box, so they are placed here for good, and tag 0 keeps setsticksize from touching
        // them.
        const Vec3 corner = b.toscene(b.minx2, b.maxy2, b.minz2);
        const Material axis = axismaterial();
        s.addStick(corner, b.toscene(b.maxx2, b.maxy2, b.minz2), axiswidth, axis, 0);
        s.addStick(corner, b.toscene(b.minx2, b.miny2, b.minz2), axiswidth, axis, 0);
        s.addStick(corner, b.toscene(b.minx2, b.maxy2, b.maxz2), axiswidth, axis, 0);
    }
    // Has to follow the creation of the spheres, vectors and links, since it gives them their
    // places and visibility.
    setsticksize();
    setcamera();
    controls->setlight();
}

void Tlandview3d::setspheresize()
{
    for (const auto &o : scene().objects())
        if (o->shape == Shape::Sphere)
            o->size = {spheresize, spheresize, spheresize};
}

void Tlandview3d::setsticksize()
{
    // The controls can be used before the first computation, when there is no shape to place.
    if (!hasresult())
        return;
    const TarrayD shape = deformed();
    const int n = input_.N / 3;
    const bool vectors = vectorCheck->isChecked(), links = linkCheck->isChecked();
    for (const auto &item : scene().objects()) {
        Object &o = *item;
        // Positive only for vector parts, whose tags are negative, so spheres and links fail the
        // range test on k.
        const int k = -o.tag;
        if (o.shape == Shape::Sphere && o.tag >= 1 && o.tag <= n) {
            const Vec3 p = landmarkof(shape, o.tag);
            o.position = box_.toscene(p.x, p.y, p.z);
        } else if ((o.shape == Shape::Cylinder || o.shape == Shape::Cone) && k >= 1 && k <= n) {
            // Hidden vectors are placed as well, so the switch decides only whether they show.
            placesegment(o, box_, landmarkof(input_.reference, k), landmarkof(shape, k));
            o.visible = vectors;
        } else if (o.shape == Shape::Cylinder && o.tag > linktag) {
            // linktag is a multiple of 10000, so it drops out of the remainder: 130012 gives a = 3
            // and b = 12.
            const int a = (o.tag - linktag) / 10000, b = o.tag % 10000;
            placesegment(o, box_, landmarkof(shape, a), landmarkof(shape, b));
            o.visible = links;
        }
    }
}

void Tlandview3d::compoComboChange()
{
    // An unset guard counts as not computing. During a computation the change is ignored here, and
    // the next plotpoints reads the combo's index anyway.
    if (!computing || !computing())
        setsticksize();
}

void Tlandview3d::eigenvalCheckChange()
{
    // The factor is part of lambdascaled, so the matrix must be rebuilt from the unscaled input
    // before the objects are moved.
    lambdascaled = scaleddirections(input_.directions, input_.N, eigenvalCheck->isChecked());
    setsticksize();
}
