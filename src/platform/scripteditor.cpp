/*
 * Extends a plain-text widget with a painted gutter, tinted marked lines, a completion popup and
 * Pascal colouring. Marked line numbers live in one set; changing it rebuilds the tints and
 * repaints the gutter, which hands its painting back to the editor. Apart from a few keys left to
 * an open popup, a key press goes to the base class first, and the text before the cursor then
 * decides whether the list opens, narrows or closes. The highlighter works line by line and passes
 * an unfinished comment on through the block state.
 */
#include "platform/scripteditor.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextBlock>
#include <QToolTip>

namespace platform {

namespace {

// Hands its painting to the editor because the block geometry calls needed for it are protected in
// QPlainTextEdit. The pointer is not owned: the editor is the parent and deletes this widget.
class Gutter : public QWidget {
public:
    explicit Gutter(ScriptEditor *editor) : QWidget(editor), editor_(editor) {}
    QSize sizeHint() const override { return {editor_->gutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { editor_->paintGutter(event); }

private:
    ScriptEditor *editor_;
};

QFont editorFont()
{
    QFont font(QStringLiteral("Courier New"));
    // QFontInfo gives the family really in use, so a different name means Courier New was not
    // matched and the system's fixed-width font takes over.
    if (QFontInfo(font).family() != font.family())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return font;
}

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

} // namespace

ScriptEditor::ScriptEditor(QWidget *parent)
    : QPlainTextEdit(parent), gutter_(new Gutter(this)), completer_(new QCompleter(this))
{
    setFont(editorFont());
    setTabStopDistance(4 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    setLineWrapMode(NoWrap);
    new PascalHighlighter(document());
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(gutterWidth(), 0, 0, 0); });
    // A non-zero dy means the text was scrolled, so the gutter shifts by the same amount;
    // otherwise the strip level with the changed text is repainted.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy)
            gutter_->scroll(0, dy);
        else
            gutter_->update(0, rect.y(), gutter_->width(), rect.height());
    });
    setViewportMargins(gutterWidth(), 0, 0, 0);
    completer_->setWidget(this);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    connect(completer_, qOverload<const QString &>(&QCompleter::activated), this, &ScriptEditor::insertCompletion);
}

// ---- Line marks and the gutter ----

void ScriptEditor::SetBreakPoint(int line, bool on)
{
    if (on)
        marks_.insert(line);
    else
        marks_.erase(line);
    updateMarks();
}

// A marked line also gets a tinted background across the editor.
void ScriptEditor::updateMarks()
{
    QList<QTextEdit::ExtraSelection> tints;
    for (int line : marks_) {
        const QTextBlock block = document()->findBlockByNumber(line);
        // A mark may lie past the last line. It stays in the set and gets no tint until a later
        // rebuild finds that line.
        if (!block.isValid())
            continue;
        QTextEdit::ExtraSelection tint;
        tint.format.setBackground(QColor(255, 220, 220));
        tint.format.setProperty(QTextFormat::FullWidthSelection, true);
        tint.cursor = QTextCursor(block);
        tints << tint;
    }
    setExtraSelections(tints);
    gutter_->update();
}

// The width follows the digits of the last line number, so it grows when 99 lines become 100. The
// 18 pixels leave room for the dot, which spans x = 3 to 13, and for the 3 pixels right of the
// numbers: the longest number starts at about x = 15.
int ScriptEditor::gutterWidth() const
{
    const int digits = QString::number(std::max(1, blockCount())).size();
    return 18 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

void ScriptEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    gutter_->setGeometry(QRect(r.left(), r.top(), gutterWidth(), r.height()));
}

void ScriptEditor::paintGutter(QPaintEvent *event)
{
    QPainter p(gutter_);
    p.fillRect(event->rect(), palette().color(QPalette::Window));
    const int lineHeight = fontMetrics().height();
    QTextBlock block = firstVisibleBlock();
    // contentOffset turns document coordinates into viewport ones. The gutter begins at the same
    // height as the viewport, so these y values fit both.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int bottom = top + qRound(blockBoundingRect(block).height());
        if (block.isVisible() && bottom >= event->rect().top()) {
            const int line = block.blockNumber();
            if (marks_.count(line)) {
                // The dot shrinks with small fonts: a line height of 16 gives 10 pixels, 3 below
                // the top of the line; a height of 9 gives 7 pixels, 1 below.
                const int d = std::min(10, lineHeight - 2);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(200, 0, 0));
                p.drawEllipse(QRect(3, top + (lineHeight - d) / 2, d, d));
            }
            p.setPen(palette().color(QPalette::PlaceholderText));
            p.drawText(0, top, gutter_->width() - 3, lineHeight, Qt::AlignRight, QString::number(line + 1));
        }
        block = block.next();
        top = bottom;
    }
}

// ---- Completion ----

void ScriptEditor::setCompletion(const QStringList &entries, const QStringList &hints)
{
    entries_ = entries;
    hints_ = hints;
    // The completer is the model's parent, and QCompleter deletes a replaced model that it is the
    // parent of, so repeated calls do not pile up models.
    completer_->setModel(new QStringListModel(entries, completer_));
}

// Works with the cursor just after a name or just after its "(". For "Foo.ShowMessage(" the
// bracket is dropped, the scan back stops at the ".", and "ShowMessage" matches the entry
// "ShowMessage()" cut at its bracket. The first match wins.
QString ScriptEditor::parameterHint() const
{
    const QTextCursor c = textCursor();
    QString before = c.block().text().left(c.positionInBlock());
    if (before.endsWith(QLatin1Char('(')))
        before.chop(1);
    qsizetype start = before.size();
    while (start > 0 && isNameChar(before[start - 1]))
        --start;
    const QString name = before.mid(start);
    for (qsizetype k = 0; k < entries_.size() && k < hints_.size(); ++k)
        if (!name.isEmpty() && entries_[k].section(QLatin1Char('('), 0, 0).compare(name, Qt::CaseInsensitive) == 0)
            return hints_[k];
    return {};
}

// The entry takes the place of the "." and of what was typed after it.
void ScriptEditor::insertCompletion(const QString &entry)
{
    QTextCursor c = textCursor();
    // The extra one covers the ".": after ".Sh" the prefix is "Sh", so three characters are
    // selected for replacement.
    c.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(completer_->completionPrefix().size()) + 1);
    if (!c.selectedText().startsWith(QLatin1Char('.')))
        c.clearSelection();
    c.insertText(entry);
    if (entry.endsWith(QLatin1String("()")))
        c.movePosition(QTextCursor::Left);
    setTextCursor(c);
}

void ScriptEditor::keyPressEvent(QKeyEvent *event)
{
    QAbstractItemView *popup = completer_->popup();
    // While the list is open, QCompleter offers keys to the editor first and acts on those it
    // leaves unaccepted. Passed on to the base class, Enter would break the line instead of
    // picking an entry.
    if (popup->isVisible()) {
        switch (event->key()) {
        case Qt::Key_Enter:
        case Qt::Key_Return:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: event->ignore(); return; // the completer takes them
        default: break;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
    const QString typed = event->text();
    if (typed == QLatin1String(".") && !entries_.isEmpty()) {
        completer_->setCompletionPrefix(QString());
        QRect r = cursorRect();
        r.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width());
        completer_->complete(r);
    } else if (typed == QLatin1String("(")) {
        popup->hide();
        const QString hint = parameterHint();
        if (!hint.isEmpty())
            QToolTip::showText(viewport()->mapToGlobal(cursorRect().bottomLeft()), hint, this);
    } else if (popup->isVisible()) {
        // What follows the "." narrows the list; anything else closes it.
        const QString line = textCursor().block().text().left(textCursor().positionInBlock());
        // The line is read after the base class has changed it, so Backspace widens the list
        // again. With nothing left after the ".", the empty prefix passes the test and the list
        // stays open.
        const qsizetype dot = line.lastIndexOf(QLatin1Char('.'));
        const QString prefix = dot < 0 ? QString() : line.mid(dot + 1);
        if (dot < 0 || !std::all_of(prefix.begin(), prefix.end(), isNameChar)) {
            popup->hide();
            return;
        }
        completer_->setCompletionPrefix(prefix);
        if (completer_->completionCount() == 0)
            popup->hide();
    }
}

// ---- Colouring ----

namespace {

enum BlockState { Plain = 0, InBrace = 1, InParenStar = 2 };

QTextCharFormat charFormat(const QColor &colour, bool bold = false, bool italic = false)
{
    QTextCharFormat f;
    f.setForeground(colour);
    if (bold)
        f.setFontWeight(QFont::Bold);
    f.setFontItalic(italic);
    return f;
}

// Built once, on the first call. New words must be in lower case, since the lookup lowers the text
// before comparing.
const QSet<QString> &pascalKeywords()
{
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char *w :
             {"and", "array", "begin", "break", "case", "class", "const", "continue", "div", "do", "downto", "else",
              "end", "except", "exit", "file", "finally", "for", "function", "goto", "if", "implementation", "in",
              "inherited", "interface", "label", "mod", "nil", "not", "object", "of", "or", "packed", "procedure",
              "program", "raise", "record", "repeat", "set", "shl", "shr", "then", "to", "try", "type", "unit",
              "until", "uses", "var", "while", "with", "xor"})
            s.insert(QLatin1String(w));
        return s;
    }();
    return words;
}

bool isDelimiter(QChar c) { return QStringLiteral(",;:.(){}[]=+-*/^%<>#").contains(c); }

} // namespace

PascalHighlighter::PascalHighlighter(QTextDocument *document) : QSyntaxHighlighter(document) {}

void PascalHighlighter::highlightBlock(const QString &text)
{
    static const QTextCharFormat keyword = charFormat(QColor(0, 128, 0));
    static const QTextCharFormat string = charFormat(Qt::blue);
    static const QTextCharFormat delimiter = charFormat(Qt::red);
    static const QTextCharFormat comment = charFormat(QColor(0, 0, 128), false, true);
    static const QTextCharFormat parenComment = charFormat(Qt::black);
    static const QTextCharFormat number = charFormat(QColor(255, 0, 255), true);

    const qsizetype n = text.size();
    qsizetype i = 0;
    // A comment that ends at `close` (or runs on to the next line).
    const auto commentTo = [&](const QString &close, BlockState open, const QTextCharFormat &format) {
        const qsizetype end = text.indexOf(close, i);
        const qsizetype stop = end < 0 ? n : end + close.size();
        setFormat(int(i), int(stop - i), format);
        i = stop;
        return end >= 0 ? Plain : open;
    };
    BlockState state = previousBlockState() == InBrace       ? InBrace
                       : previousBlockState() == InParenStar ? InParenStar
                                                             : Plain;
    if (state == InBrace)
        state = commentTo(QStringLiteral("}"), InBrace, comment);
    else if (state == InParenStar)
        state = commentTo(QStringLiteral("*)"), InParenStar, parenComment);
    // The order of the tests matters: "//" and "(*" come before the single delimiters "/" and "(",
    // and digits before names, because isNameChar accepts digits too.
    while (i < n && state == Plain) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        const qsizetype start = i;
        if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            setFormat(int(i), int(n - i), comment);
            i = n;
        } else if (c == QLatin1Char('{')) {
            state = commentTo(QStringLiteral("}"), InBrace, comment);
        } else if (c == QLatin1Char('(') && next == QLatin1Char('*')) {
            // Stepping over the opener keeps the "*" of "(*)" from being read as the start of
            // "*)". commentTo colours from i onwards, so the two opening characters are coloured
            // separately afterwards.
            i += 2;
            state = commentTo(QStringLiteral("*)"), InParenStar, parenComment);
            setFormat(int(start), 2, parenComment);
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++i;
            // A doubled quote does not end the string: in 'it''s' the pair at positions 3 and 4 is
            // skipped in one step and the quote at 6 closes it. Without a closing quote the colour
            // runs to the end of the line, and the next line starts afresh.
            while (i < n && (text[i] != c || (i + 1 < n && text[i + 1] == c)))
                i += text[i] == c ? 2 : 1;
            i = std::min(n, i + 1);
            setFormat(int(start), int(i - start), string);
        } else if (c.isDigit() || (c == QLatin1Char('$') && next.isLetterOrNumber())) {
            ++i;
            // A "." joins the number just when a digit follows: "3.14" is one number, while
            // "1..10" gives 1, two delimiters and 10.
            while (i < n && (text[i].isLetterOrNumber() || (text[i] == QLatin1Char('.') && i + 1 < n &&
                                                            text[i + 1].isDigit())))
                ++i;
            setFormat(int(start), int(i - start), number);
        } else if (isNameChar(c)) {
            while (i < n && isNameChar(text[i]))
                ++i;
            if (pascalKeywords().contains(text.mid(start, i - start).toLower()))
                setFormat(int(start), int(i - start), keyword);
        } else {
            if (isDelimiter(c))
                setFormat(int(i), 1, delimiter);
            ++i;
        }
    }
    // If this differs from the state stored before, Qt highlights the next line too, so opening or
    // closing a comment recolours the lines below.
    setCurrentBlockState(state);
}

} // namespace platform
