/*
 * Measures where the texts and circles of a graph's SVG document fall and lists those that leave
 * the bitmap. outsidebitmap writes the document and hands it to svgmarks, which finds the elements
 * by regular expression and gives each a box. Text widths come from a canvas set to the graph's
 * font; circle boxes follow from the attributes alone.
 */
#include "pictureinbitmap.h"

#include "graph/graphcanvas.h"
#include "graph/graphdraw.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QTransform>
#include <cmath>

namespace plottest {

namespace {

double attribute(const QString &element, const char *name)
{
    const QRegularExpression re(QStringLiteral(R"re( %1="([-0-9.eE+]+)")re").arg(QLatin1String(name)));
    return re.match(element).captured(1).toDouble();
}

} // namespace

std::vector<SvgMark> svgmarks(const grcontext &grc, const std::string &svg)
{
    QImage scratch(10, 10, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(scratch);
    canvas.setFont(grc.font, grc.fontsize);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(grc.fontsize))));
    const QFontMetricsF metrics(font);
    std::vector<SvgMark> marks;
    const QString doc = QString::fromStdString(svg);
    static const QRegularExpression texts(QStringLiteral(R"(<text([^>]*)>([^<]*)</text>)"));
    for (auto m = texts.globalMatch(doc); m.hasNext();) {
        const auto found = m.next();
        const QString attributes = found.captured(1);
        // Entities are decoded before measuring, so an escaped ampersand counts as one character,
        // not five.
        const QString text = QTextDocumentFragment::fromHtml(found.captured(2)).toPlainText();
        const double w = canvas.textWidth(text);
        // The glyphs' box about the start of the baseline.
        QRectF box(0, -metrics.ascent(), w, metrics.ascent() + metrics.descent());
        static const QRegularExpression turned(QStringLiteral(R"(translate\(([-0-9.eE+]+),([-0-9.eE+]+)\),rotate\(([-0-9.eE+]+)\))"));
        const auto t = turned.match(attributes);
        if (t.hasMatch()) {
            // QTransform applies the step added last first: the box turns about the start of the
            // baseline and then moves into place. A quarter turn makes a 40 by 10 box 10 by 40.
            box = QTransform().translate(t.captured(1).toDouble(), t.captured(2).toDouble())
                      .rotate(t.captured(3).toDouble())
                      .mapRect(box);
        } else {
            // With x = 100 and a text 40 wide, the box starts at 100 by default, at 80 for a
            // middle anchor and at 60 for an end anchor.
            double x = attribute(attributes, "x");
            if (attributes.contains(QLatin1String(R"(text-anchor="middle")")))
                x -= w / 2;
            else if (attributes.contains(QLatin1String(R"(text-anchor="end")")))
                x -= w;
            box.translate(x, attribute(attributes, "y"));
        }
        marks.push_back({found.captured(0).toStdString(), box, t.hasMatch()});
    }
    static const QRegularExpression circles(QStringLiteral(R"(<(circle|ellipse)[^>]*>)"));
    for (auto m = circles.globalMatch(doc); m.hasNext();) {
        const QString element = m.next().captured(0);
        const double cx = attribute(element, "cx"), cy = attribute(element, "cy");
        const double rx = element.startsWith(QLatin1String("<circle")) ? attribute(element, "r") : attribute(element, "rx");
        const double ry = element.startsWith(QLatin1String("<circle")) ? rx : attribute(element, "ry");
        marks.push_back({element.toStdString(), QRectF(cx - rx, cy - ry, 2 * rx, 2 * ry)});
    }
    return marks;
}

std::vector<std::string> outsidebitmap(grcontextP grc)
{
    const std::string svg = grsvgdocument(grc);
    // In a bitmap 400 wide, a box may reach from -1 to 401.
    const QRectF bitmap = QRectF(0, 0, grc->bitmap->width(), grc->bitmap->height()).adjusted(-1, -1, 1, 1);
    std::vector<std::string> outside;
    for (const SvgMark &mark : svgmarks(*grc, svg))
        if (!bitmap.contains(mark.box))
            outside.push_back(mark.element);
    return outside;
}

} // namespace plottest
