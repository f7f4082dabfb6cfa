#include "graph/graphrecord.h"

namespace {
PrefFormMaker &prefformmaker()
{
    static PrefFormMaker maker;
    return maker;
}
} // namespace

void setprefformmaker(PrefFormMaker maker) { prefformmaker() = std::move(maker); }

grcontext::~grcontext() { delete prefForm.data(); }

grcontextP grinit(QImage *bitmap, QWidget *paintbox, QWidget *owner)
{
    auto *grc = new grcontext;
    grc->bitmap = bitmap;
    grc->paintbox = paintbox;
    if (prefformmaker())
        grc->prefForm = prefformmaker()(grc, owner);
    return grc;
}

void grclear(grcontextP grc)
{
    grc->grobjects.clear();
    grc->xlabelstringlist.clear();
    grc->ylabelstringlist.clear();
    grc->legendstringlist.clear();
    grc->legendcolors.clear();
    grc->xlabelpos.clear();
}

void grfree(grcontextP &grc)
{
    delete grc;
    grc = nullptr;
}

void grcopy(grcontextP grc, grcontextP &copy)
{
    copy = new grcontext(*grc);
    copy->bitmap = nullptr;
    copy->paintbox = nullptr;
    copy->prefForm = nullptr;
    copy->framecol = grcontext().framecol;
    // The copy outlives the dialog, so it must not call back into it.
    copy->plotcallback = nullptr;
    copy->svg = copy->pdf = false;
    copy->svgfile.clear();
    copy->pdffile.clear();
    copy->pdfcontent.clear();
    copy->pdfoffsets.clear();
}

grobject &grnewobject(grcontextP grc, otype kind, double x1, double y1, double x2, double y2, int tag,
                      TAlphaColor colour)
{
    grobject &o = grc->grobjects.emplace_back();
    o.otyp = kind;
    o.x1 = x1;
    o.y1 = y1;
    o.x2 = x2;
    o.y2 = y2;
    o.tag = tag;
    o.Color = colour;
    return o;
}

void grappend(grcontextP grc, const std::vector<grobject> &objects)
{
    grc->grobjects.insert(grc->grobjects.end(), objects.begin(), objects.end());
}
