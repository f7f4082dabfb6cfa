#pragma once
// The editor of the script window: a plain-text editor with a gutter of line
// numbers that shows line marks (the line of the last error), Pascal syntax
// colouring, and a completion list that opens after "." with parameter hints
// shown when "(" follows a completed name.

#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <set>

class QCompleter;

namespace platform {

class ScriptEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ScriptEditor(QWidget *parent = nullptr);

    // Marks or unmarks a line (counted from 0); marking a line that has the
    // mark, or unmarking one that has none, does nothing.
    void SetBreakPoint(int line, bool on);
    bool hasBreakPoint(int line) const { return marks_.count(line) != 0; }

    // The entries offered after "." ("ShowMessage()") and, in the same order,
    // the hint shown when "(" is typed after the entry's name.
    void setCompletion(const QStringList &entries, const QStringList &hints);
    QCompleter *completer() const { return completer_; }
    // The hint for the name before the cursor, or an empty text.
    QString parameterHint() const;

    int gutterWidth() const;
    void paintGutter(QPaintEvent *event);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void insertCompletion(const QString &entry);
    void updateMarks();

    QWidget *gutter_;
    std::set<int> marks_;
    QCompleter *completer_;
    QStringList entries_, hints_;
};

// Pascal colouring: keywords green, strings blue, delimiters red, "//" and
// "{ }" comments navy italic, "(* *)" comments black, numbers (decimal or
// "$" hexadecimal) fuchsia bold. Keywords are found in any letter case.
class PascalHighlighter : public QSyntaxHighlighter {
public:
    explicit PascalHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;
};

} // namespace platform
