#include "graph/graphview.h"

#include "graph/graphaxes.h"
#include "graph/graphdraw.h"
#include "graph/graphfiles.h"
#include "graph/graphprefUnit.h"
#include "graph/graphviewport.h"
#include "platform/backgroundtask.h"
#include "platform/largepages.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <memory>

namespace {
// A picture of tens of megabytes (the dendrogram of thousands of rows) in
// large pages: its first clearing would otherwise fault on every 4 KB.
QImage newbitmap(int width, int height)
{
    constexpr QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    const std::size_t line = std::size_t(std::max(width, 0)) * 4, bytes = line * std::size_t(std::max(height, 0));
    if (!platform::wholeLargePagesPay(bytes) || bytes / line != std::size_t(height))
        return QImage(width, height, format);
    // The picture's pages and their size, for giving them back.
    struct Mapped {
        void *data;
        std::size_t bytes;
    };
    try {
        auto mapped = std::make_unique<Mapped>(Mapped{nullptr, bytes});
        void *data = mapped->data = platform::mapLargePages(bytes);
        return QImage(static_cast<uchar *>(data), width, height, qsizetype(line), format,
                      [](void *info) {
                          const std::unique_ptr<Mapped> m(static_cast<Mapped *>(info));
                          platform::unmapLargePages(m->data, m->bytes);
                      },
                      mapped.release());
    } catch (const std::bad_alloc &) {
        return QImage(width, height, format); // null when there is no room at all
    }
}
} // namespace

TgraphView::TgraphView(int width, int height, QWidget *parent)
    : QWidget(parent), bitmap(newbitmap(width, height)), hint_(width, height)
{
    setObjectName(QStringLiteral("PaintBox1"));
    bitmap.fill(Qt::white);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

TgraphView::~TgraphView() { freegraph(); }

bool TgraphView::beginplot(QWidget *owner, Tprocedure replot)
{
    if (grc) {
        grclear(grc);
        return false;
    }
    grc = grinit(&bitmap, this, owner);
    grc->axes = true;
    grc->plotcallback = std::move(replot);
    return true;
}

void TgraphView::endplot()
{
    // With drawwhenshown, drawn at the next paint: the plots and resizes
    // before it draw once.
    if (drawwhenshown_)
        stale_ = true;
    else
        draw();
    update();
}

void TgraphView::draw()
{
    stale_ = false;
    grdraw(grc);
}

void TgraphView::drawifstale()
{
    if (stale_ && grc)
        draw();
}


void TgraphView::freegraph()
{
    stale_ = false;
    if (grc)
        grfree(grc);
}

void GraphDrawing::make(const std::function<void(grcontextP)> &add)
{
    std::vector<grobject>().swap(former_);
    add(grc_);
    if (platform::BackgroundTask::cancelled())
        return;
    platform::BackgroundTask::progress(50);
    grdraw(grc_);
}

std::shared_ptr<GraphDrawing> TgraphView::detach()
{
    drawnaway_ = true;
    auto drawing = std::make_shared<GraphDrawing>();
    drawing->former_.swap(grc->grobjects);
    grclear(grc);
    drawing->bitmap_ = newbitmap(bitmap.width(), bitmap.height());
    drawing->grc_ = grdetach(grc);
    drawing->grc_->bitmap = &drawing->bitmap_;
    return drawing;
}

void TgraphView::attach(GraphDrawing &drawing)
{
    grattach(grc, drawing.grc_);
    drawing.grc_->bitmap = nullptr;
    // The settings window learns the viewport.
    grsetscale(grc);
    if (drawing.bitmap_.size() == bitmap.size()) {
        bitmap.swap(drawing.bitmap_);
        stale_ = false;
        update();
    } else if (grc->plotcallback) {
        grc->plotcallback();
    }
}

void TgraphView::layoutgraph()
{
    const QSize size = picture_.isValid() ? picture_ : this->size();
    // The last endplot drew the graph at this size already: a large picture
    // (a dendrogram of thousands of rows) is not cleared and drawn again.
    if (!grc || size.width() == 0 || size.height() == 0 || size == bitmap.size())
        return;
    bitmap = newbitmap(size.width(), size.height());
    grsetscale(grc);
    if (drawnaway_ && grc->plotcallback) {
        bitmap.fill(Qt::white);
        update();
        grc->plotcallback();
        return;
    }
    endplot();
}

void TgraphView::setpicture(QSize size, double zoom)
{
    picture_ = size.expandedTo(QSize(1, 1));
    zoom_ = zoom;
    const QSize shown(qMax(1, qRound(picture_.width() * zoom)), qMax(1, qRound(picture_.height() * zoom)));
    if (shown != this->size())
        setFixedSize(shown);
    layoutgraph();
}

void TgraphView::sizepicture(QSize size, double zoom)
{
    // The bitmap first: the resize that follows then finds it at its size and draws nothing.
    if (const QSize picture = size.expandedTo(QSize(1, 1)); picture != bitmap.size())
        bitmap = newbitmap(picture.width(), picture.height());
    setpicture(size, zoom);
}

void TgraphView::copygraph()
{
    drawifstale();
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(bitmap);
}

void TgraphView::showsettings()
{
    auto *settings = grc ? qobject_cast<TgraphprefForm *>(grc->prefForm.data()) : nullptr;
    if (!settings)
        return;
    settings->init();
    // A window opened anew goes beside the graph it changes, not over it; a
    // window not yet shown is measured by what its controls ask for.
    if (!settings->isVisible())
        if (const QScreen *screen = window()->screen())
            settings->move(besideWindow(window()->frameGeometry(),
                                        settings->frameGeometry().size().expandedTo(settings->sizeHint()),
                                        screen->availableGeometry()));
    settings->show();
    settings->raise();
}

bool TgraphView::exportGraph(const QString &fileName)
{
    drawifstale();
    return grc && grexport(grc, fileName);
}

std::vector<platform::DrawnAxis> TgraphView::drawnAxes()
{
    drawifstale();
    return grc ? axisticklabels(grc) : std::vector<platform::DrawnAxis>();
}

void TgraphView::paintEvent(QPaintEvent *)
{
    drawifstale();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (picture_.isValid())
        painter.scale(zoom_, zoom_);
    painter.drawImage(QPointF(0, 0), bitmap);
}

void TgraphView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutgraph();
}
