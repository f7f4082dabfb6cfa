#pragma once
// Edit > "Row colors/symbols ...": one colour and one plotting symbol per
// group of the first group column, written at once into the colour and
// symbol cells of every selected row of the group. Also loads the eight
// image symbols.

#include "numlib/records.h"
#include "platform/colors.h"
#include "platform/forms.h"

#include <QString>
#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QPushButton;
class QTableWidget;
class TmainData;

// One group's choice.
struct GroupStyle {
    QString name;
    TAlphaColor color = colors::Black;
    QString symbol = QStringLiteral("Dot");
};

// The groups of the selection's first group column with the colour and the
// symbol all their rows share ("Black" and "Dot" where they differ).
std::vector<GroupStyle> groupStyles(const Tmyarray &arr);
// Writes the choices into the colour and symbol cells of the selected rows
// (rows whose group is "?" keep theirs); one undo step. Writes nothing,
// saying why, once the table is another or its rows or group column changed
// since the selection was read.
void applyGroupStyles(TmainData &d, const Tmyarray &arr, const std::vector<GroupStyle> &styles);
// "Auto colors": the groups coloured from a scheme (0 "Blue-yellow", 1
// "Pastels", 2 "Primaries", 3 "Grays").
void autoColors(std::vector<GroupStyle> &styles, int scheme);
// "Auto symbols": the sixteen drawn symbols in turn.
void autoSymbols(std::vector<GroupStyle> &styles);
// Loads image symbol num (1..8) into the main window's pictures; a file that
// cannot be loaded clears the symbol's path.
bool openimage(TmainData &d, const QString &fname, int num);

class TrowcolsymForm : public Tform {
    Q_OBJECT
public:
    explicit TrowcolsymForm(QWidget *owner = nullptr);
    void execute();
    void updategrid();
    const std::vector<GroupStyle> &styles() const { return styles_; }

private:
    void fillGrid();
    void symGridCellEditDone(int row, int column);
    void pickColor(int row, int column);
    void autocolorButtonClick();
    void autosymbolButtonClick();
    void imageButtonClick(int num);
    void showImages();

    TmyarrayP arr;
    std::vector<GroupStyle> styles_;
    QTableWidget *symGrid;
    QCheckBox *colorCheck;
    QComboBox *schemeCombo;
    std::array<QPushButton *, 9> imageButtons{}; // 1..8
    bool filling_ = false;
};
