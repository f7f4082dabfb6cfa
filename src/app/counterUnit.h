#pragma once
// Edit > "Counter ...": a tally window that counts into one row of the
// table. Each selected data column becomes a counter with "+" and "-"
// buttons; the keys 1-9, 0 and a-z press the "+" buttons. Closing writes
// the counts that changed back into their cells.

#include "numlib/records.h"
#include "platform/forms.h"

#include <QFrame>
#include <QString>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QWidget;
class TmainData;

// The counts, apart from the window.
class CounterTally {
public:
    struct Counter {
        QString name;
        long long start = 0; // the count read from the cell
        long long count = 0;
    };

    // Takes the selected row and data columns; shows the message and
    // returns false when the selection is not one data row.
    bool start(const TmainData &d);

    int row() const { return row_; }
    int colstart() const { return colstart_; }
    int size() const { return static_cast<int>(counters_.size()); }
    const Counter &counter(int i) const { return counters_[i]; } // i from 0
    long long total() const { return total_; }

    void plus(int i);
    bool minus(int i); // false at a count of 0
    // Counter i's share of the total in percent, truncated.
    int share(int i) const;

    // The counter a typed character presses (from 0), or -1.
    static int counterForKey(QChar ch);
    static QString plusCaption(int i);
    // The tone of counter i: 440 Hz, a semitone higher for each further counter.
    static int beepFrequency(int i);

    // Writes the counts that differ from their start values into their
    // cells; nothing, saying why, when the table is another than the one
    // counted in or its rows or columns moved meanwhile.
    void writeBack(TmainData &d) const;

private:
    std::vector<Counter> counters_;
    int row_ = 0, colstart_ = 0;
    TableStamp read_;
    long long total_ = 0; // counts start up to the int range each, so their sum needs more
};

// One counter's panel.
class Tcpanel : public QFrame {
    Q_OBJECT
public:
    Tcpanel(int index, QWidget *parent);
    QLabel *namelabel;
    QProgressBar *progressbar;
    QLineEdit *edit;
    QPushButton *plusbutton, *minusbutton;
    int index;
};

class TcounterForm : public Tform {
    Q_OBJECT
public:
    explicit TcounterForm(QWidget *owner = nullptr);
    void execute();
    void done(int result) override;
    const CounterTally &tally() const { return tally_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void plusbuttonclick(int index);
    void minusbuttonclick(int index);
    void showCount(int index);
    void updateprogress();
    void changefonts();

    CounterTally tally_;
    std::vector<Tcpanel *> cpanels;
    QWidget *Rectangle1;
    QPlainTextEdit *Memo1;
    QCheckBox *beepCheck, *beep10Check;
    QLineEdit *Edit1;
    bool written_ = false;
};
