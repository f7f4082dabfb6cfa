#pragma once
// One graph: a retained display list of drawable objects (grobject) with the
// viewport, pixel scales, appearance options, axis and legend texts, the
// bitmap it is drawn into, its settings window and the output of the SVG and
// PDF writers (grcontext). Coordinates of the objects are world coordinates;
// the mapping to pixels is in graphviewport.h.

#include "numlib/arrays.h"
#include "platform/colors.h"
#include "platform/forms.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

// The kinds of display-list object. The numbers are fixed: the basket file
// stores a kind by its number. Points, a series of point symbols held as one
// object, is written to the file as its points, each an object of its own
// kind, so it is no kind a file holds (otypecount); so is Segments, many line
// segments held as one object, written as its lines.
enum class otype : int {
    Line = 0, Dot, Cross, Square, Crossx, Triangle, Circle, Diamond, Linesymbol, Bar, Filledsq, Star, Oval,
    Txt, TxtRot, Rec, Sector, Ellipse, Toplabel, Rightlabel, Bbitmap, Horibarline, Vertbarline, Bubble,
    Filledtri, Invtri, Fillinvtri, Filldiamond,
    Line3D, Txt3D, Dot3D, Cross3D, Square3D, Crossx3D, Triangle3D, Circle3D, Diamond3D, Linesymbol3D, Bar3D,
    Filledsq3D, Star3D, Oval3D, Filledtri3D, Invtri3D, Fillinvtri3D, Filldiamond3D,
    Polybez, Polygon, Arc, Polyline, PolyCard, Matrix, TxtRight, Image, Colcircle, TxtCenter,
    Points, Segments
};
constexpr int otypecount = 56;

inline bool is3dkind(otype k) { return k >= otype::Line3D && k <= otype::Filldiamond3D; }
inline bool ispointlistkind(otype k)
{
    return k == otype::Polybez || k == otype::Polygon || k == otype::Polyline || k == otype::PolyCard;
}

// Dash style of a stroke. On the canvas each style repeats dashes and gaps in
// multiples of the stroke thickness; SVG and PDF only tell solid from dashed.
enum class TStrokeDash { Solid, Dash, Dot, DashDot, DashDotDot, Custom };

// Data that an object shares, unchanged, with its copies (the graphics basket
// keeps copies of graphs): freeing one graph never frees what a copy uses.
// edit() gives the object its own copy before it changes anything.
template <class T> class SharedData {
public:
    SharedData() = default;
    SharedData(T value) : p_(std::make_shared<T>(std::move(value))) {}

    const T &operator*() const { return p_ ? *p_ : emptyValue(); }
    const T *operator->() const { return &**this; }
    T &edit()
    {
        if (!p_)
            p_ = std::make_shared<T>();
        else if (p_.use_count() > 1)
            p_ = std::make_shared<T>(*p_);
        return *p_;
    }
    bool sharedWith(const SharedData &other) const { return p_ && p_ == other.p_; }

private:
    static const T &emptyValue()
    {
        static const T empty{};
        return empty;
    }
    std::shared_ptr<T> p_;
};

using TpointList = SharedData<std::vector<double>>; // indexes from 0

struct MatrixRaster; // graphmatrix.h

// One point of a Points series: where, its colour, and the kind of point
// symbol it is drawn as (a picture: Image and its number, 1 to 8).
struct SeriesPoint {
    double x, y;
    TAlphaColor colour;
    otype kind;
    int image;
};

// One segment of a Segments series: its ends, its colour and its width in
// pixels (-1 for the graph's penwidth).
struct SeriesSegment {
    double x1, y1, x2, y2;
    TAlphaColor colour;
    double width;
};

// One drawable item. A new object has every field zero, false or empty; an add
// routine sets only the fields its kind uses.
struct grobject {
    double x1 = 0, y1 = 0, z1 = 0;
    double x2 = 0, y2 = 0, z2 = 0;
    double x1r = 0, x2r = 0, y1r = 0, y2r = 0, z1r = 0, z2r = 0;
    double r = 0, a1 = 0, a2 = 0;
    double fillValue = 0;
    double width = 0;
    TAlphaColor Color = 0;
    TAlphaColor fillColor = 0;
    TStrokeDash style = TStrokeDash::Solid;
    QString text;
    int tag = 0;
    int pin = 0;
    otype otyp = otype::Line;
    QImage bitmap; // Bbitmap: the object's own picture
    int symbol = 0;
    bool visible = false;
    bool colormapped = false;
    bool transparent = false;
    bool nostroke = false;
    bool force_nofill = false;
    // A Txt naming a data point (plotrowlabels): kept within the plot area
    // and thinned, left out of a drawing pass (set by the label de-overlap on
    // every pass) where it would meet a label already drawn.
    bool rowlabel = false;
    bool thinned = false;
    // A text labelling a tick of a scale the plot draws itself (addticktext):
    // the tick's value and the step between the scale's ticks; step 0 else.
    double tickvalue = 0, tickstep = 0;
    TpointList pointlistx, pointlisty;
    // Points: the points in the order they are drawn.
    SharedData<std::vector<SeriesPoint>> points;
    // Segments: the segments in the order they are drawn, each in the
    // object's dash style.
    SharedData<std::vector<SeriesSegment>> segments;
    SharedData<TarrayDD> matrix;
    // Matrix: the coloured cells of the last drawing, kept until the cells or
    // the colour scale change (graphmatrix.h).
    std::shared_ptr<const MatrixRaster> raster;
};

// A drawing that a PDF defines once and places many times (a form object
// named name, such as the shape of a point symbol): its content stream draws
// it about the origin within reach of it, in the colours set before it.
struct PdfForm {
    std::string name;
    double reach = 0;
    std::string content;
};

struct grcontext;
using grcontextP = grcontext *;

// A dialog's re-plot operation; the settings window calls it when the discrete
// colour scheme changes.
using Tprocedure = std::function<void()>;

// What the engine needs of a graph's settings window. The settings unit
// derives its window from this and installs a maker with setprefformmaker, so
// that grinit gives every graph its own window.
class GraphSettingsWindow : public Tform {
    Q_OBJECT
public:
    using Tform::Tform;
    // Shows the viewport in the "X start" .. "Y end" edits without treating
    // the filling as a change by the user.
    virtual void showviewport(const grcontext &grc) = 0;
};
using PrefFormMaker = std::function<GraphSettingsWindow *(grcontextP grc, QWidget *owner)>;
void setprefformmaker(PrefFormMaker maker);

struct grcontext {
    QString name;
    QImage *bitmap = nullptr;     // owned by the dialog
    QImage thumbnail;             // 80 x 80 picture of the last drawing
    QWidget *paintbox = nullptr;  // owned by the dialog
    std::vector<grobject> grobjects;
    double height = 0, width = 0;
    // The plot area's left edge in pixels: plotmargin, or more where the
    // labels left of the vertical axis and its title need more room; its top
    // edge: plottop, or more for the labels of the top margin and the legend;
    // the right margin: plotmargin, or more for the labels of the right margin
    // and the colour scale's; the bottom margin: plotbottom, or more for the
    // horizontal axis's tick labels where they stand turned (fitmargins,
    // graphaxes.h).
    double left = 60, top = 70, right = 60, bottom = 70;
    double xscalestart = 0, yscalestart = 0;
    double ellipselevel = 95;
    double symbolsize = 1.5;
    double xscaleend = 1, yscaleend = 1;
    double doublescalefact = 0;
    double colorscalemin = 0, colorscalemax = 0;
    double scalex = 0, scaley = 0;
    double xlabeloffset = 0;
    int M = 0, N = 0;
    int vertfontrotation = 90;
    int mintick = 11, mintick2 = 11;
    int penwidth = 1;
    int colorscheme = 0;
    int discretecolorscheme = 0;
    float fontsize = 11;
    bool xlabels = false, ylabels = false;
    bool grid = false;
    bool axes = true;
    bool centerAx = false;
    bool colors = true;
    bool polargrid = false;
    bool colorscale = false;
    bool ternary = false;
    bool legend = false;
    bool absolutex = false, absolutey = false;
    bool negativex = false, negativey = false;
    bool linearizey = false;
    bool pointsymbols = false;
    bool filledpoly = false;
    bool frame = true;
    bool blue = false;
    bool nohorizaxis = false, novertaxis = false;
    bool doublescale = false;
    bool flipaxes = false;
    bool svg = false, pdf = false;
    bool logx = false, logy = false;
    bool fixedlabels = false;
    QStringList xlabelstringlist, ylabelstringlist, legendstringlist;
    QString xlabeltext, ylabeltext, title;
    QString ternarylabel1, ternarylabel2, ternarylabel3;
    QString font = QStringLiteral("Segoe UI");
    TAlphaColor framecol = 0xFFADD8E6u; // light blue
    QPointer<GraphSettingsWindow> prefForm;
    TarrayCol legendcolors; // from index 1
    // The documents written by a drawing pass with svg or pdf set: the SVG
    // text in UTF-8 and the PDF bytes. The export writes them to their files.
    std::string svgfile, pdffile;
    Tprocedure plotcallback;
    TarrayD xlabelpos; // from index 1; empty: label i stands at i
    // A region shown whole at one scale for x and y, so that circles stay
    // round: while set, grsetscale widens it about its centre to the plot
    // area's shape, at every size (grfitviewport).
    struct Region {
        bool on = false;
        double xstart = 0, xend = 0, ystart = 0, yend = 0;
    } fitregion;
    // The content stream of the PDF being written and the byte offsets of
    // its objects 1, 2, ...
    std::string pdfcontent;
    std::vector<size_t> pdfoffsets;
    // The forms of the PDF being written, its objects after the content.
    std::vector<PdfForm> pdfforms;

    grcontext() = default;
    ~grcontext(); // frees the settings window
    grcontext &operator=(const grcontext &) = delete;

private:
    // Only grdetach copies a graph, and it detaches what a copy must not
    // share; only grattach moves one, keeping the window's parts.
    grcontext(const grcontext &) = default;
    grcontext &operator=(grcontext &&) = default;
    friend grcontextP grdetach(grcontextP grc);
    friend void grattach(grcontextP grc, grcontextP drawn);
};

// A new graph drawing into bitmap, shown by paintbox, with its own settings
// window owned by owner (when a settings window maker is installed).
grcontextP grinit(QImage *bitmap, QWidget *paintbox, QWidget *owner);
// Removes every object and the label, legend and position lists; settings,
// viewport and texts stay.
void grclear(grcontextP grc);
// Frees the graph with its settings window and thumbnail; grc becomes null.
void grfree(grcontextP &grc);
// An independent copy for the graphics basket: no bitmap, paint box or
// settings window; framecol back to the default. Owned by the caller.
void grcopy(grcontextP grc, grcontextP &copy);
// The settings of a graph for a drawing made away from its window (on a
// background task): none of its objects, and no bitmap, paint box, settings
// window or re-plot. Owned by the caller.
grcontextP grdetach(grcontextP grc);
// The window's graph grc takes all that the detached graph drawn holds (its
// objects, and the viewport, margins and thumbnail its drawing laid out),
// keeping its own bitmap, paint box, settings window and re-plot; drawn is
// left with grc's former objects, to be freed by its owner.
void grattach(grcontextP grc, grcontextP drawn);
// Appends a new object of a kind with its two points, layer and colour; the
// add routines set their other fields on it.
grobject &grnewobject(grcontextP grc, otype kind, double x1, double y1, double x2, double y2, int tag,
                      TAlphaColor colour);
// Appends copies of objects to the display list.
void grappend(grcontextP grc, const std::vector<grobject> &objects);
