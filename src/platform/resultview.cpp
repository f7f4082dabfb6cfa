/*
 * Lays out result markup as lines of positioned runs and paints them in a scrolling view.
 * setmarkup drives it: a Layouter reads the markup and measures the runs, the view keeps the
 * lines, and the canvas sizes itself to them and paints them when asked. Layout and painting both
 * take their fonts from runfont, so the measured widths match the drawn text. Nothing wraps: a
 * line ends only where a tag begins a new one.
 */
#include "platform/resultview.h"

#include "platform/colors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>

namespace platform {

namespace {

constexpr int Margin = 6;

// The value of a tag's attribute, quoted or not: align="center" -> center.
QString attribute(const QString &tag, const QString &name)
{
    const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*\"?([^\">\\s]*)").arg(name),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(tag);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Lays out markup into lines while reading it tag by tag.
class Layouter {
public:
    // There is a current line from the start, since text appends to lines_.back(); even empty
    // markup gives one line.
    explicit Layouter(const ResultText &view) : view_(view) { lines_.emplace_back(); }

    std::vector<ResultLine> run(const QString &markup)
    {
        qsizetype i = 0;
        while (i < markup.size()) {
            const qsizetype open = markup.indexOf(QLatin1Char('<'), i);
            const qsizetype close = open < 0 ? -1 : markup.indexOf(QLatin1Char('>'), open);
            if (open < 0 || close < 0) {
                // A "<" that never closes is shown as text, along with all that follows it.
                text(markup.mid(i));
                break;
            }
            text(markup.mid(i, open - i));
            tag(markup.mid(open + 1, close - open - 1).trimmed());
            i = close + 1;
        }
        return std::move(lines_);
    }

private:
    void text(QString t)
    {
        // Tags were cut out before this point, so a decoded "<" cannot start one.
        t.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
        t.remove(QLatin1Char('\r'));
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (t.isEmpty())
            return;
        ResultRun r;
        r.text = t;
        r.bold = bold_ > 0;
        r.italic = italic_ > 0;
        r.shift = shift_;
        r.colour = colours_.empty() ? QColor(Qt::black) : colours_.back();
        r.x = x_;
        // The format must be set first, as bold, italic and the shift change the width; x_ then
        // stands where the next run starts.
        r.width = QFontMetrics(view_.runfont(r)).horizontalAdvance(t);
        x_ += r.width;
        lines_.back().runs.push_back(std::move(r));
    }

    void newline()
    {
        lines_.emplace_back();
        lines_.back().align = align_;
        x_ = 0;
    }

    void tag(const QString &t)
    {
        const QString name = t.section(QRegularExpression(QStringLiteral("\\s")), 0, 0).toLower();
        if (name == QLatin1String("br")) {
            newline();
        } else if (name == QLatin1String("p")) {
            // The alignment is set before newline, which copies it to the new line; "</p>" changes
            // it just for lines begun later.
            const QString a = attribute(t, QStringLiteral("align")).toLower();
            align_ = a == QLatin1String("center")  ? Qt::AlignHCenter
                     : a == QLatin1String("right") ? Qt::AlignRight
                                                   : Qt::AlignLeft;
            newline();
        } else if (name == QLatin1String("/p")) {
            align_ = Qt::AlignLeft;
        } else if (name == QLatin1String("hr")) {
            // The rule gets a line to itself, and the second newline puts the text after it below.
            newline();
            lines_.back().rule = true;
            newline();
        } else if (name == QLatin1String("ind")) {
            bool ok = false;
            const int at = attribute(t, QStringLiteral("x")).toInt(&ok);
            // Text already past the stop gets a space instead of moving back over itself: with
            // x="100", 80 goes to 100, but 120 goes to 120 plus a space's width.
            if (ok)
                x_ = x_ <= at ? at : x_ + QFontMetrics(view_.font()).horizontalAdvance(QLatin1Char(' '));
        } else if (name == QLatin1String("b") || name == QLatin1String("/b")) {
            count(bold_, name);
        } else if (name == QLatin1String("i") || name == QLatin1String("/i")) {
            count(italic_, name);
        } else if (name == QLatin1String("sup") || name == QLatin1String("sub")) {
            shift_ = name == QLatin1String("sup") ? 1 : -1;
        } else if (name == QLatin1String("/sup") || name == QLatin1String("/sub")) {
            shift_ = 0;
        } else if (name == QLatin1String("font")) {
            TAlphaColor c = colors::Black;
            // A colour that cannot be read still pushes an entry, the current colour, so that its
            // "</font>" does not pop the colour of an outer tag.
            colours_.push_back(colors::fromText(attribute(t, QStringLiteral("color")), c) ? colors::toQColor(c)
                                                                                         : currentcolour());
        } else if (name == QLatin1String("/font")) {
            if (!colours_.empty())
                colours_.pop_back();
        }
    }

    static void count(int &depth, const QString &name)
    {
        // Depths let nested tags work: after "<b><b></b>" the text is still bold, and a stray
        // closing tag leaves 0.
        depth = name.startsWith(QLatin1Char('/')) ? std::max(0, depth - 1) : depth + 1;
    }
    QColor currentcolour() const { return colours_.empty() ? QColor(Qt::black) : colours_.back(); }

    const ResultText &view_;
    std::vector<ResultLine> lines_;
    std::vector<QColor> colours_;
    Qt::Alignment align_ = Qt::AlignLeft;
    int x_ = 0, bold_ = 0, italic_ = 0, shift_ = 0;
};

} // namespace

// The surface the lines are painted on, as large as they need.
class ResultCanvas : public QWidget {
public:
    explicit ResultCanvas(ResultText *view) : view_(view) {}

    int lineheight() const { return QFontMetrics(font()).height() + 2; }

    void fit()
    {
        int w = 0;
        for (const ResultLine &line : view_->lines_)
            w = std::max(w, line.width());
        // The canvas is at least as wide as the viewport, so that centred and right-aligned lines
        // have room to shift.
        resize(std::max(w + 2 * Margin, view_->viewport()->width()),
               int(view_->lines_.size()) * lineheight() + 2 * Margin);
        // A new text of the same size would bring no repaint from resize.
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int h = lineheight();
        const QFontMetrics base(font());
        int top = Margin;
        for (const ResultLine &line : view_->lines_) {
            if (line.rule) {
                painter.setPen(QColor(Qt::gray));
                painter.drawLine(Margin, top + h / 2, width() - Margin, top + h / 2);
            }
            const int room = width() - 2 * Margin - line.width();
            const int left = Margin + (line.align & Qt::AlignHCenter ? room / 2 : line.align & Qt::AlignRight ? room : 0);
            for (const ResultRun &run : line.runs) {
                painter.setFont(view_->runfont(run));
                painter.setPen(run.colour);
                // The baseline comes from the canvas's own font, not the smaller one of the run;
                // with an ascent of 12, a superscript sits 4 pixels higher and a subscript 4
                // lower.
                const int baseline = top + base.ascent() - run.shift * base.ascent() / 3;
                painter.drawText(left + run.x, baseline, run.text);
            }
            top += h;
        }
    }

private:
    ResultText *view_;
};

ResultText::ResultText(QWidget *parent) : QScrollArea(parent)
{
    setWidget(new ResultCanvas(this));
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Base);
    setProperty("markup", QString());
}

QSize ResultText::sizeHint() const
{
    constexpr int MostLinesShown = 30;
    const auto *canvas = static_cast<const ResultCanvas *>(widget());
    int w = 0;
    for (const ResultLine &line : lines_)
        w = std::max(w, line.width());
    const int lines = int(lines_.size());
    const int shown = std::min(lines, MostLinesShown);
    // With 40 lines, 30 are shown and the scroll bar's width is added, so that it takes no room
    // from the widest line.
    const int scrollbar = shown < lines ? verticalScrollBar()->sizeHint().width() : 0;
    const int frame = 2 * frameWidth();
    return {frame + w + 2 * Margin + scrollbar, frame + std::max(shown, 1) * canvas->lineheight() + 2 * Margin};
}

QFont ResultText::runfont(const ResultRun &run) const
{
    QFont f = font();
    f.setBold(run.bold);
    f.setItalic(run.italic);
    if (run.shift != 0) {
        // pointSizeF is not positive for a font sized in pixels, so that case scales the pixel
        // size: 12 becomes 9.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * 0.75);
        else
            f.setPixelSize(std::max(1, f.pixelSize() * 3 / 4));
    }
    return f;
}

void ResultText::setmarkup(const QString &markup)
{
    setProperty("markup", markup);
    // The order counts: fit reads the new lines_, and so does sizeHint when the layout asks again
    // after updateGeometry.
    lines_ = Layouter(*this).run(markup);
    static_cast<ResultCanvas *>(widget())->fit();
    updateGeometry(); // the window may grow to show the new lines
}

QString ResultText::markup() const { return property("markup").toString(); }

} // namespace platform
