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

} // namespace

otype symbolkindof(const QString &name)
{
    const int i = findsymbol(name);
    return i >= 0 ? symbolkinds[i] : otype::Dot;
}

void addsymbol(grcontextP grc, double x, double y, int layer, const QString &name, TAlphaColor colour)
{
    if (const int i = findsymbol(name); i >= 0)
        addpointsymbol(grc, symbolkinds[i], x, y, layer, colour);
    else if (const int image = imagenumber(name))
        addimage(grc, x, y, layer, image, colour);
}

void plotpointsymbols(grcontextP grc, const TarrayD &x, const TarrayD &y, int layer, const QStringList &names,
                      const TarrayCol &colours, bool swap)
{
    grc->grobjects.reserve(grc->grobjects.size() + rows(x));
    eachpoint(x, y, swap,
              [&](int i, double u, double v) { addsymbol(grc, u, v, layer, name(names, i - 1), colour(colours, i)); });
}

void plotxydots(grcontextP grc, const TarrayD &x, const TarrayD &y, TAlphaColor colour, bool swap)
{
    eachpoint(x, y, swap, [&](int, double u, double v) { adddot(grc, u, v, 2, colour); });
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
