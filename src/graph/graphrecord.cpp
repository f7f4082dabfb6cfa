/*
 * Creates, copies, swaps and frees graph contexts and appends to their display lists. A context
 * deletes its settings window when destroyed, so no two may hold the same window; grdetach and
 * grattach reset the pointer to keep that so. A drawing made elsewhere fills a grdetach copy and
 * comes back through grattach, after which the caller still frees the detached context.
 */
#include "graph/graphrecord.h"

namespace {
PrefFormMaker &prefformmaker()
{
    static PrefFormMaker maker;
    return maker;
}
} // namespace

void setprefformmaker(PrefFormMaker maker) { prefformmaker() = std::move(maker); }

// The QPointer reads null once the window has been destroyed with its owner, so it is not deleted
// twice.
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

grcontextP grdetach(grcontextP grc)
{
    // The objects and the documents of the last export are set aside, not
    // copied.
    grcontext aside;
    // Swapping is its own inverse: the first call empties these members before the copy, the
    // second gives them back.
    const auto setaside = [&] {
        aside.grobjects.swap(grc->grobjects);
        aside.svgfile.swap(grc->svgfile);
        aside.pdffile.swap(grc->pdffile);
        aside.pdfcontent.swap(grc->pdfcontent);
        aside.pdfoffsets.swap(grc->pdfoffsets);
    };
    setaside();
    auto *copy = new grcontext(*grc);
    setaside();
    copy->bitmap = nullptr;
    copy->paintbox = nullptr;
    copy->prefForm = nullptr;
    copy->plotcallback = nullptr;
    return copy;
}

void grattach(grcontextP grc, grcontextP drawn)
{
    // The move assignment below overwrites these members, so they are saved first.
    QImage *const bitmap = grc->bitmap;
    QWidget *const paintbox = grc->paintbox;
    const QPointer<GraphSettingsWindow> settings = grc->prefForm;
    Tprocedure replot = std::move(grc->plotcallback);
    std::vector<grobject> former = std::move(grc->grobjects);
    *grc = std::move(*drawn);
    grc->bitmap = bitmap;
    grc->paintbox = paintbox;
    grc->prefForm = settings;
    grc->plotcallback = std::move(replot);
    drawn->grobjects = std::move(former);
    drawn->prefForm = nullptr;
}

void grcopy(grcontextP grc, grcontextP &copy)
{
    copy = grdetach(grc);
    // Point lists and matrices stay shared with the original until edit() is called on one side.
    copy->grobjects = grc->grobjects;
    copy->framecol = grcontext().framecol;
    copy->svg = copy->pdf = false;
}

grobject &grnewobject(grcontextP grc, otype kind, double x1, double y1, double x2, double y2, int tag,
                      TAlphaColor colour)
{
    // The returned reference holds only until the next append, which may reallocate the vector.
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
