#include "platform/resultgrid.h"
#include "platform/resultgridsource.h"
#include "platform/resulttext.h"

#include "platform/numberformat.h"

#include <algorithm>
#include <utility>
#include <functional>

#include <QAbstractTableModel>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QStyle>
#include <QHeaderView>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyledItemDelegate>

// The cells of a result grid, read by the view as it scrolls, so that a long
// table costs no widget per cell.
class ResultGridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    static constexpr int SwatchRole = Qt::UserRole + 1;
    static constexpr int CrossedRole = Qt::UserRole + 2;
    static constexpr int LinkRole = Qt::UserRole + 3;
    struct Format {
        bool bold = false;
        Qt::Alignment align = Qt::AlignLeft;
        bool crossed = false; // a swatch crossed by its two diagonals
        bool link = false;    // the text is <a href="target">caption</a>
    };

    using Source = std::function<QString(int c, int r)>;

    // The stored cells, or those of the source filled in once asked for.
    const CellStore &cells() const
    {
        if (!source_)
            return cells_;
        if (!cached_) {
            cache_ = filled();
            cached_ = true;
        }
        return cache_;
    }
    bool hassource() const { return static_cast<bool>(source_); }
    bool updating() const { return updates_ > 0; }
    bool hasformats() const { return !formats_.empty(); }
    int cols() const { return source_ ? sourcecols_ : cells_.colCount(); }
    int rows() const { return source_ ? sourcerows_ : cells_.rowCount(); }
    QString text(int c, int r) const { return source_ ? source_(c, r) : cells_.text(c, r); }
    void setsource(int cols, int rows, Source text)
    {
        reset([&] {
            cells_.resize(0, 0);
            backgrounds_.clear();
            swatches_.clear();
            formats_.clear();
            cache_ = CellStore();
            cached_ = false;
            source_ = std::move(text);
            sourcecols_ = std::max(cols, 0);
            sourcerows_ = std::max(rows, 0);
        });
    }
    // A source's cells are plain but for the links it gives (linktext).
    Format format(int c, int r) const
    {
        if (source_) {
            const QString t = source_(c, r);
            return Format{.link = t.startsWith(QLatin1String("<a href=\"")) && t.endsWith(QLatin1String("</a>"))};
        }
        const auto f = formats_.find({c, r});
        return f == formats_.end() ? Format{} : f->second;
    }
    void setformat(int c, int r, const Format &format)
    {
        detach();
        formats_[{c, r}] = format;
        changed(c, r);
    }
    TAlphaColor background(int c, int r) const { return source_ ? colors::White : backgrounds_[slot(c, r)]; }
    TAlphaColor swatch(int c, int r) const { return source_ ? 0 : swatches_[slot(c, r)]; }

    void resize(int cols, int rows)
    {
        detach();
        cols = std::max(cols, 0);
        rows = std::max(rows, 0);
        if (cols == cells_.colCount() && rows == cells_.rowCount())
            return;
        std::vector<TAlphaColor> kept(size_t(cols) * size_t(rows), colors::White);
        std::vector<TAlphaColor> keptSwatches(size_t(cols) * size_t(rows), 0);
        for (int c = 0; c < std::min(cols, cells_.colCount()); ++c)
            for (int r = 0; r < std::min(rows, cells_.rowCount()); ++r) {
                kept[size_t(c) * rows + r] = background(c, r);
                keptSwatches[size_t(c) * rows + r] = swatch(c, r);
            }
        reset([&] {
            cells_.resize(cols, rows);
            backgrounds_ = std::move(kept);
            swatches_ = std::move(keptSwatches);
            std::erase_if(formats_, [&](const auto &f) { return f.first.first >= cols || f.first.second >= rows; });
        });
    }
    void setcells(const CellStore &cells)
    {
        reset([&] {
            source_ = nullptr;
            cache_ = CellStore();
            cells_ = cells;
            backgrounds_.assign(size_t(cells.colCount()) * size_t(cells.rowCount()), colors::White);
            swatches_.assign(backgrounds_.size(), 0);
            formats_.clear();
        });
    }
    void settext(int c, int r, const QString &text)
    {
        detach();
        cells_.set(c, r, text);
        changed(c, r);
    }
    void setbackground(int c, int r, TAlphaColor colour)
    {
        detach();
        backgrounds_[slot(c, r)] = colour;
        changed(c, r);
    }
    void setswatch(int c, int r, TAlphaColor colour, bool crossed = false)
    {
        detach();
        swatches_[slot(c, r)] = colour;
        const auto f = formats_.find({c, r});
        if (f != formats_.end())
            f->second.crossed = crossed;
        else if (crossed)
            formats_[{c, r}].crossed = true;
        changed(c, r);
    }

    // Changes between begin and end reach the view at once: as one reset
    // where the grid's shape changed among them, else as one change of
    // every cell, so that the view keeps its scroll bars and sections and
    // repaints only the cells.
    enum class Ended { No, Reset, Refilled };
    void begin()
    {
        if (updates_++ == 0)
            reshaped_ = false;
    }
    Ended end()
    {
        if (updates_ == 0 || --updates_ > 0)
            return Ended::No;
        if (reshaped_) {
            endResetModel();
            return Ended::Reset;
        }
        if (rows() > 0 && cols() > 0)
            emit dataChanged(index(0, 0), index(rows() - 1, cols() - 1));
        return Ended::Refilled;
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows(); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : cols(); }
    QVariant data(const QModelIndex &at, int role) const override
    {
        if (!at.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole: return text(at.column(), at.row());
        case Qt::BackgroundRole: return colors::toQColor(background(at.column(), at.row()));
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(Qt::Alignment(format(at.column(), at.row()).align | Qt::AlignVCenter));
        case Qt::FontRole:
            if (format(at.column(), at.row()).bold) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        case SwatchRole: {
            const TAlphaColor colour = swatch(at.column(), at.row());
            return colour ? QVariant(colors::toQColor(colour)) : QVariant();
        }
        case CrossedRole: return format(at.column(), at.row()).crossed;
        case LinkRole: return format(at.column(), at.row()).link;
        default: return {};
        }
    }

private:
    CellStore filled() const
    {
        CellStore s;
        s.resize(sourcecols_, sourcerows_);
        for (int c = 0; c < sourcecols_; ++c)
            for (int r = 0; r < sourcerows_; ++r)
                s.set(c, r, source_(c, r));
        return s;
    }
    // A write to a grid fed by a source stores its cells first.
    void detach()
    {
        if (!source_)
            return;
        cells_ = filled();
        backgrounds_.assign(size_t(sourcecols_) * size_t(sourcerows_), colors::White);
        swatches_.assign(backgrounds_.size(), 0);
        source_ = nullptr;
        cache_ = CellStore();
        cached_ = false;
    }
    size_t slot(int c, int r) const { return size_t(c) * size_t(cells_.rowCount()) + size_t(r); }
    // A change of the grid's shape; within begin and end the reset begins
    // before the first such change and ends with the batch.
    template <class F> void reset(F change)
    {
        if (updates_ > 0) {
            if (!std::exchange(reshaped_, true))
                beginResetModel();
            change();
            return;
        }
        beginResetModel();
        change();
        endResetModel();
    }
    void changed(int c, int r)
    {
        if (updates_ == 0)
            emit dataChanged(createIndex(r, c), createIndex(r, c));
    }

    CellStore cells_;
    Source source_;
    int sourcecols_ = 0, sourcerows_ = 0;
    mutable CellStore cache_;
    mutable bool cached_ = false;
    std::vector<TAlphaColor> backgrounds_, swatches_;
    std::map<std::pair<int, int>, Format> formats_;
    int updates_ = 0;
    bool reshaped_ = false;
};

namespace {

// The target and caption of a link cell's text <a href="target">caption</a>;
// false for any other text.
bool resultgridlink(const QString &text, QString &target, QString &caption)
{
    static const QRegularExpression anchor(QStringLiteral("^<a href=\"([^\"]*)\">(.*)</a>$"));
    const QRegularExpressionMatch m = anchor.match(text);
    if (!m.hasMatch())
        return false;
    target = m.captured(1);
    caption = m.captured(2);
    return true;
}

// Paints swatch cells and the turned texts of a header row 0.
class ResultGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    bool turnedheader = false;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QVariant swatch = index.data(ResultGridModel::SwatchRole);
        const bool turned = turnedheader && index.row() == 0;
        QString target, caption;
        if (index.data(ResultGridModel::LinkRole).toBool() &&
            resultgridlink(index.data().toString(), target, caption)) {
            paintlink(painter, option, index, caption);
            return;
        }
        if (!swatch.isValid() && !turned) {
            painttext(painter, option, index);
            return;
        }
        painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
        if (swatch.isValid()) {
            platform::paintswatch(*painter, option.rect, swatch.value<QColor>());
            if (index.data(ResultGridModel::CrossedRole).toBool()) {
                const QRect r = option.rect;
                painter->save();
                painter->setPen(Qt::black);
                painter->drawLine(r.bottomLeft(), r.topRight());
                painter->drawLine(r.topLeft(), r.bottomRight());
                painter->restore();
            }
            return;
        }
        painter->save();
        painter->translate(option.rect.bottomLeft());
        painter->rotate(-90);
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::Text));
        const QRect upright(2, 0, option.rect.height() - 4, option.rect.width());
        painter->drawText(upright, Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        painter->restore();
    }

private:
    // A plain cell: its background, then its text in its font and alignment
    // within the margins the style's item element keeps, cut with an
    // ellipsis only where it is wider than the cell. Drawn here rather than
    // by the style, which lays every text out twice: a grid of numbers
    // repaints hundreds of cells.
    static void painttext(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index)
    {
        painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
        QString text = index.data().toString();
        if (text.isEmpty())
            return;
        const QVariant bold = index.data(Qt::FontRole);
        const QFont font = bold.isValid() ? bold.value<QFont>().resolve(option.font) : option.font;
        const QStyle *style = option.widget ? option.widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
        const QRect area = option.rect.adjusted(margin, 0, -margin, 0);
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(text) > area.width())
            text = metrics.elidedText(text, Qt::ElideRight, area.width());
        painter->save();
        painter->setFont(font);
        painter->setPen(option.palette.color(QPalette::Text));
        painter->drawText(area, int(index.data(Qt::TextAlignmentRole).value<Qt::Alignment>()), text);
        painter->restore();
    }

    static void paintlink(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                          const QString &caption)
    {
        painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
        painter->save();
        QFont font = option.font;
        font.setUnderline(true);
        painter->setFont(font);
        painter->setPen(option.palette.color(QPalette::Link));
        painter->drawText(option.rect.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, caption);
        painter->restore();
    }
};

} // namespace

namespace platform {

TAlphaColor ptint(double p) { return p < 0.05 ? colors::AttributeBackground : colors::White; }

void paintswatch(QPainter &painter, const QRect &cell, const QColor &colour)
{
    painter.fillRect(cell.adjusted(1, 1, -1, -1), colour);
}

ResultGrid::ResultGrid(QWidget *parent) : QTableView(parent), model_(new ResultGridModel(this))
{
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setDefaultSectionSize(100);
    verticalHeader()->setDefaultSectionSize(20);
    setItemDelegate(new ResultGridDelegate(this));
    // A reset of the model gives every section its default size again.
    connect(model_, &QAbstractItemModel::modelReset, this, &ResultGrid::applysizes);
    connect(this, &QTableView::clicked, this, &ResultGrid::cellclicked);
}

QSize ResultGrid::sizeHint() const
{
    const_cast<ResultGrid *>(this)->fitcolumns(); // the size of what the columns show
    constexpr int MostRowsShown = 20;
    const int frame = 2 * frameWidth();
    const int rows = verticalHeader()->length(), columns = horizontalHeader()->length();
    const int shown = std::min(rows, MostRowsShown * verticalHeader()->defaultSectionSize());
    const int shownwidth = std::min(columns, MostWidthShown);
    const int rightbar = shown < rows ? verticalScrollBar()->sizeHint().width() : 0;
    const int bottombar = shownwidth < columns ? horizontalScrollBar()->sizeHint().height() : 0;
    return {frame + shownwidth + rightbar, frame + std::max(shown, 1) + bottombar};
}

void ResultGrid::setlink(int c, int r, const QString &target, const QString &caption)
{
    setcell(c, r, linktext(target, caption));
    auto f = model_->format(c, r);
    f.link = true;
    model_->setformat(c, r, f);
}

bool ResultGrid::islink(int c, int r) const { return model_->format(c, r).link; }

void ResultGrid::cellclicked(const QModelIndex &at)
{
    QString target, caption;
    if (at.isValid() && islink(at.column(), at.row()) && resultgridlink(cell(at.column(), at.row()), target, caption))
        emit anchorclicked(at.column(), at.row(), target);
}

void ResultGrid::setrowselection()
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFocusPolicy(Qt::StrongFocus);
}

int ResultGrid::selectedrow() const
{
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ResultGrid::selectrow(int r)
{
    if (r < 0 || r >= rowCount())
        selectionModel()->clearSelection();
    else
        selectRow(r);
}

void ResultGrid::applysizes()
{
    for (size_t c = 0; c < colwidths_.size(); ++c)
        if (colwidths_[c] > 0)
            setColumnWidth(static_cast<int>(c), colwidths_[c]);
    if (turnedheight_ > 0)
        setRowHeight(0, turnedheight_);
    fitlater();
    updateGeometry(); // the window may grow to show the new columns
}

void ResultGrid::setswatch(int c, int r, TAlphaColor colour) { model_->setswatch(c, r, colour); }
TAlphaColor ResultGrid::swatch(int c, int r) const { return model_->swatch(c, r); }
void ResultGrid::setcrossed(int c, int r) { model_->setswatch(c, r, colors::White, true); }
bool ResultGrid::crossed(int c, int r) const { return model_->format(c, r).crossed; }

void ResultGrid::setturnedheader(int height)
{
    turnedheight_ = height;
    static_cast<ResultGridDelegate *>(itemDelegate())->turnedheader = height > 0;
    setRowHeight(0, height > 0 ? height : verticalHeader()->defaultSectionSize());
    viewport()->update();
}

void ResultGrid::setcolwidth(int c, int width)
{
    if (c >= static_cast<int>(colwidths_.size()))
        colwidths_.resize(size_t(c) + 1, 0);
    colwidths_[size_t(c)] = width;
    // Narrow columns (a grid of squares) go below the style's minimum.
    if (width > 0 && width < horizontalHeader()->minimumSectionSize())
        horizontalHeader()->setMinimumSectionSize(width);
    setColumnWidth(c, width);
}

int ResultGrid::colCount() const { return model_->cols(); }
int ResultGrid::rowCount() const { return model_->rows(); }
void ResultGrid::setsize(int cols, int rows)
{
    model_->resize(cols, rows);
    std::erase_if(spans_, [&](const auto &s) { return s.first.first >= cols || s.first.second >= rows; });
    applyspans();
}

void ResultGrid::setspan(int c, int r, int cols)
{
    spans_[{c, r}] = std::clamp(cols, 1, std::max(1, colCount() - c));
    applyspans();
}

// The view forgets its spans when the model is reset; they are laid anew
// from the record.
void ResultGrid::applyspans()
{
    clearSpans();
    for (const auto &[at, cols] : spans_)
        if (cols > 1)
            QTableView::setSpan(at.second, at.first, 1, cols);
}

int ResultGrid::span(int c, int r) const
{
    const auto s = spans_.find({c, r});
    return s == spans_.end() ? 1 : s->second;
}

void ResultGrid::setbold(int c, int r, bool bold)
{
    auto f = model_->format(c, r);
    f.bold = bold;
    model_->setformat(c, r, f);
}

void ResultGrid::setalignment(int c, int r, Qt::Alignment horizontal)
{
    auto f = model_->format(c, r);
    f.align = horizontal & Qt::AlignHorizontal_Mask;
    model_->setformat(c, r, f);
}

bool ResultGrid::bold(int c, int r) const { return model_->format(c, r).bold; }
Qt::Alignment ResultGrid::alignment(int c, int r) const { return model_->format(c, r).align; }
void ResultGrid::setcell(int c, int r, const QString &text)
{
    model_->settext(c, r, text);
    if (!model_->updating())
        fitlater();
}
void ResultGrid::setbackground(int c, int r, TAlphaColor colour) { model_->setbackground(c, r, colour); }

void ResultGrid::setp(int c, int r, double p, int precision)
{
    setbackground(c, r, ptint(p));
    setcell(c, r, numfmt::gen(p, precision, 2));
}

void ResultGrid::setcells(const CellStore &cells)
{
    model_->setcells(cells);
    spans_.clear();
    applyspans();
}
QString ResultGrid::cell(int c, int r) const { return model_->text(c, r); }
TAlphaColor ResultGrid::background(int c, int r) const { return model_->background(c, r); }
const CellStore &ResultGrid::cells() const { return model_->cells(); }
void ResultGrid::beginupdate() { model_->begin(); }
void ResultGrid::endupdate()
{
    if (model_->end() == ResultGridModel::Ended::Refilled) {
        // As after a reset: no row stays selected, and the columns fit the
        // new texts from their own widths.
        if (selectionModel())
            selectionModel()->clearSelection();
        fitfromleast_ = true;
        fitlater();
    }
    applyspans();
}

// The pixels a cell's text takes in the grid's font, plain and bold, and
// the margins the delegate keeps around it. ASCII texts (numbers, mostly)
// are measured from a table of the characters' advances, two pixels added
// for any kerning, so that a grid of thousands of numbers is measured at
// once.
struct ResultGrid::TextMeasure {
    class Widths {
    public:
        explicit Widths(const QFont &font) : metrics_(font)
        {
            for (int ch = 0; ch < 128; ++ch)
                advance_[ch] = metrics_.horizontalAdvance(QChar(ch));
        }
        int operator()(std::string_view utf8) const
        {
            int width = 2;
            for (const char ch : utf8) {
                if (static_cast<unsigned char>(ch) >= 128)
                    return metrics_.horizontalAdvance(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
                width += advance_[static_cast<unsigned char>(ch)];
            }
            return width;
        }

    private:
        QFontMetrics metrics_;
        int advance_[128];
    };
    static QFont bolded(QFont f)
    {
        f.setBold(true);
        return f;
    }
    TextMeasure(const QFont &f, int margin) : font(f), plain(f), bold(bolded(f)), margin(margin) {}

    QFont font;
    Widths plain, bold;
    int margin;
};

const ResultGrid::TextMeasure &ResultGrid::measure() const
{
    if (!measure_ || measure_->font != font())
        measure_ = std::make_shared<TextMeasure>(
            font(), 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1);
    return *measure_;
}

// A fit after the writes of this turn of the event loop, when the cells'
// swatches, links and spans are known too; a size asked for earlier fits at
// once.
void ResultGrid::fitlater()
{
    if (std::exchange(fitpending_, true))
        return;
    QMetaObject::invokeMethod(this, [this] { fitcolumns(); }, Qt::QueuedConnection);
}

// Columns as wide as their widest text, never narrower than they are: a
// number cut to "2...." is no result. A width of a column's own is its
// least (a heading "Armed.Forces" is not cut to its column); swatches,
// links, merged headings and turned headers do not count; a grid fed by a
// source is not read whole.
void ResultGrid::fitcolumns()
{
    if (!std::exchange(fitpending_, false) || model_->hassource())
        return;
    constexpr int Widest = 600;
    const TextMeasure &m = measure();
    const CellStore &cells = model_->cells();
    const bool formats = model_->hasformats();
    // After a refill a column starts from its least width (setcolwidth, or
    // the default), as after a reset, and may narrow.
    const bool fromleast = std::exchange(fitfromleast_, false);
    const QSize hint = fromleast ? sizeHint() : QSize();
    for (int c = 0; c < cells.colCount(); ++c) {
        const int least = size_t(c) < colwidths_.size() && colwidths_[size_t(c)] > 0
                              ? colwidths_[size_t(c)]
                              : horizontalHeader()->defaultSectionSize();
        int widest = fromleast ? least : columnWidth(c);
        for (int r = 0; r < cells.rowCount(); ++r) {
            const std::string_view text = cells.view(c, r);
            if (text.empty() || (turnedheight_ > 0 && r == 0) || model_->swatch(c, r) != 0 ||
                (!spans_.empty() && span(c, r) > 1))
                continue;
            const ResultGridModel::Format f = formats ? model_->format(c, r) : ResultGridModel::Format{};
            if (!f.link)
                widest = std::max(widest, std::min(Widest, m.margin + (f.bold ? m.bold : m.plain)(text)));
        }
        if (widest > columnWidth(c) || (fromleast && widest != columnWidth(c)))
            setColumnWidth(c, widest);
    }
    // The window may grow to show wider columns; a layout pass for a hint
    // that stayed (a table wider than is shown) would repaint it whole.
    if (fromleast && sizeHint() != hint)
        updateGeometry();
}

QString linktext(const QString &target, const QString &caption)
{
    return QStringLiteral("<a href=\"") + target + QStringLiteral("\">") + caption + QStringLiteral("</a>");
}

void setcellsource(ResultGrid &grid, int cols, int rows, std::function<QString(int c, int r)> text)
{
    static_cast<ResultGridModel *>(grid.model())->setsource(cols, rows, std::move(text));
}

namespace {

// The rows (columns) of a source read to estimate its text's length.
constexpr int SampleLines = 64;

// Up to `most` of the indices 0..n-1, evenly spread.
std::vector<int> spread(int n, int most)
{
    std::vector<int> at;
    const int k = std::min(n, most);
    for (int i = 0; i < k; ++i)
        at.push_back(int(double(i) * n / k));
    return at;
}

} // namespace

double gridtextlength(const ResultGrid &grid)
{
    const auto *model = static_cast<const ResultGridModel *>(grid.model());
    const int cols = model->cols(), rows = model->rows();
    if (cols == 0 || rows == 0)
        return 0;
    const std::vector<int> cs = model->hassource() ? spread(cols, SampleLines) : spread(cols, cols);
    const std::vector<int> rs = model->hassource() ? spread(rows, SampleLines) : spread(rows, rows);
    double read = 0;
    for (int r : rs)
        for (int c : cs)
            read += model->hassource() ? model->text(c, r).size() : double(model->cells().view(c, r).size());
    // Each cell ends in a TAB, the last of a row in CR LF.
    const double cells = double(cols) * rows;
    return read * cells / (double(cs.size()) * rs.size()) + cells + rows;
}

bool gridcopyallowed(const ResultGrid &grid)
{
    const auto *model = static_cast<const ResultGridModel *>(grid.model());
    return copyallowed(gridtextlength(grid), double(model->cols()) * model->rows());
}

namespace {

// The rows of a grid whose text one piece makes.
constexpr int PieceRows = 64;

// The UTF-8 of a cell's text and its separator onto the end of out: a short
// ASCII text (a number, mostly) byte for byte in one append, without a text
// of its own made for it.
void appendutf8(QByteArray &out, const QString &text, const char *separator)
{
    constexpr qsizetype Short = 62;
    char bytes[Short + 2];
    const qsizetype n = text.size();
    if (n > Short || std::any_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() >= 0x80; })) {
        out += text.toUtf8();
        out += separator;
        return;
    }
    for (qsizetype i = 0; i < n; ++i)
        bytes[i] = char(text[i].unicode());
    qsizetype end = n;
    for (const char *s = separator; *s; ++s)
        bytes[end++] = *s;
    out.append(bytes, end);
}

} // namespace

QByteArray gridtoutf8(const ResultGrid &grid, const CellStore::Spread &spread)
{
    const auto *model = static_cast<const ResultGridModel *>(grid.model());
    const int cols = model->cols(), rows = model->rows();
    if (cols == 0 || rows == 0)
        return {};
    const double perrow = gridtextlength(grid) / rows;
    std::vector<QByteArray> pieces(size_t((rows + PieceRows - 1) / PieceRows));
    const auto work = [&](int piece) {
        // Made apart and moved in whole: pieces side by side in the vector
        // would share the cache line their every append writes.
        QByteArray t;
        const int first = piece * PieceRows, last = std::min(rows, first + PieceRows);
        t.reserve(qsizetype(perrow * (last - first) * 1.05));
        for (int r = first; r < last; ++r)
            for (int c = 0; c < cols; ++c)
                appendutf8(t, model->text(c, r), c == cols - 1 ? "\r\n" : "\t");
        pieces[size_t(piece)] = std::move(t);
    };
    if (spread)
        spread(int(pieces.size()), work);
    else
        for (int piece = 0; piece < int(pieces.size()); ++piece)
            work(piece);
    // Each piece goes as soon as it is in the whole text.
    qsizetype length = 0;
    for (const QByteArray &t : pieces)
        length += t.size();
    QByteArray all;
    all.reserve(length);
    for (QByteArray &t : pieces) {
        all += t;
        t = QByteArray();
    }
    return all;
}

QString gridtotext(const ResultGrid &grid) { return QString::fromUtf8(gridtoutf8(grid)); }

} // namespace platform
