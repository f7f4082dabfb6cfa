#include "graph/graphpoints.h"

#include "graph/graphcolors.h"
#include "graph/graphrows.h"
#include "graph/graphsymbols.h"

using namespace graphrows;

namespace {

// The shape kinds in the order of the symbol names (symbolname 0 to 15).
constexpr otype symbolkinds[16] = {otype::Dot,        otype::Cross,      otype::Square,   otype::Crossx,
                                   otype::Triangle,   otype::Circle,     otype::Diamond,  otype::Linesymbol,
                                   otype::Bar,        otype::Filledsq,   otype::Star,     otype::Oval,
                                   otype::Filledtri,  otype::Invtri,     otype::Fillinvtri, otype::Filldiamond};

// The picture number of "Image 1" to "Image 8", else 0.
int imagenumber(const QString &name)
{
    static const QString prefix = QStringLiteral("Image ");
    if (name.size() != prefix.size() + 1 || !name.startsWith(prefix))
        return 0;
    const QChar digit = name.back();
    return digit >= QLatin1Char('1') && digit <= QLatin1Char('8') ? digit.unicode() - '0' : 0;
}

// The kind and picture number of a symbol name; false for a name that is
// no symbol.
bool symbolmark(const QString &name, otype &kind, int &image)
{
    image = 0;
    if (const int i = findsymbol(name); i >= 0) {
        kind = symbolkinds[i];
        return true;
    }
    image = imagenumber(name);
    kind = otype::Image;
    return image > 0;
}

// A scatter of this many rows or more is one Points object: a display list
// of a hundred thousand point objects costs more to build and to walk than
// their drawing.
constexpr int seriesFrom = 1000;

// One point object of a symbol kind, or of picture number image.
void addmark(grcontextP grc, double x, double y, int layer, otype kind, int image, TAlphaColor colour)
{
    if (kind == otype::Image)
        addimage(grc, x, y, layer, image, colour);
    else
        addpointsymbol(grc, kind, x, y, layer, colour);
}

// The present points of x and y in row order, each marked by mark(i, kind,
// image, colour), which is false for a row drawn as nothing; as one series
// for a long scatter, else one object per point.
template <class Mark>
void plotpoints(grcontextP grc, const TarrayD &x, const TarrayD &y, int layer, bool swap, Mark mark)
{
    otype kind;
    int image;
    TAlphaColor c;
    if (rows(x) < seriesFrom) {
        eachpoint(x, y, swap, [&](int i, double u, double v) {
            if (mark(i, kind, image, c))
                addmark(grc, u, v, layer, kind, image, c);
        });
        return;
    }
    std::vector<SeriesPoint> points;
    points.reserve(rows(x));
    eachpoint(x, y, swap, [&](int i, double u, double v) {
        if (mark(i, kind, image, c))
            points.push_back({u, v, c, kind, image});
    });
    if (!points.empty())
        addpointseries(grc, std::move(points), layer);
}

} // namespace

otype symbolkindof(const QString &name)
{
    const int i = findsymbol(name);
    return i >= 0 ? symbolkinds[i] : otype::Dot;
}

void addsymbol(grcontextP grc, double x, double y, int layer, const QString &name, TAlphaColor colour)
{
    otype kind;
    int image;
    if (symbolmark(name, kind, image))
        addmark(grc, x, y, layer, kind, image, colour);
}

void plotpointsymbols(grcontextP grc, const TarrayD &x, const TarrayD &y, int layer, const QStringList &names,
                      const TarrayCol &colours, bool swap)
{
    // Rows of a table mostly share their symbol: the last name is looked up once.
    QString last;
    otype lastkind = otype::Dot;
    int lastimage = 0;
    bool lastmarked = false, any = false;
    plotpoints(grc, x, y, layer, swap, [&](int i, otype &kind, int &image, TAlphaColor &c) {
        const QString n = name(names, i - 1);
        if (!any || n != last) {
            last = n;
            lastmarked = symbolmark(n, lastkind, lastimage);
            any = true;
        }
        kind = lastkind;
        image = lastimage;
        c = colour(colours, i);
        return lastmarked;
    });
}

void plotxydots(grcontextP grc, const TarrayD &x, const TarrayD &y, TAlphaColor colour, bool swap)
{
    plotpoints(grc, x, y, 2, swap, [&](int, otype &kind, int &image, TAlphaColor &c) {
        kind = otype::Dot;
        image = 0;
        c = colour;
        return true;
    });
}

void plotseriesdots(grcontextP grc, const TarrayD &values, int offset, TAlphaColor colour, bool flip)
{
    for (int i = 1; i <= rows(values); ++i) {
        if (ismissing(values[i]))
            continue;
        double u, v;
        place(offset + i - 1, values[i], flip, u, v);
        adddot(grc, u, v, 2, colour);
    }
}
