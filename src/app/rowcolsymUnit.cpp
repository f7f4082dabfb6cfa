/*
 * Lets the user edit a colour and a symbol per group, with styles_ as the master copy between the
 * grid and the table. Opening derives styles_ from the rows read; each later edit, picked colour
 * or automatic choice changes styles_ first, then rebuilds the grid from it and writes all groups
 * to the table. The block read at opening is kept for these writes, so each one first checks that
 * the table still matches it. Image symbols take a separate path, straight into the main window's
 * pictures and onto the buttons.
 */
#include "app/rowcolsymUnit.h"

#include "table/maindata.h"
#include "table/tablecommand.h"
#include "graph/graphcolors.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// These positions must follow the order of the header labels set in the constructor.
constexpr int NameCol = 0, ColorCol = 1, SymbolCol = 2;

// The colour column painted as swatches, and the combo-box editors of the
// colour and symbol columns; the colour column has none while the
// alternative (picker) selector is chosen.
class StyleDelegate : public QStyledItemDelegate {
public:
    // Keeps a pointer to the check box instead of its state, so ticking it takes effect at the
    // next edit without telling the delegate.
    StyleDelegate(const QCheckBox *pickerCheck, QObject *parent)
        : QStyledItemDelegate(parent), pickerCheck_(pickerCheck)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // A null editor leaves the cell closed to typing. In the colour column the double click is
        // then answered by pickColor alone.
        if (index.column() == NameCol || (index.column() == ColorCol && pickerCheck_->isChecked()))
            return nullptr;
        auto *box = new QComboBox(parent);
        box->addItems(index.column() == ColorCol ? colors::names() : TmainData::symbolNames());
        return box;
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.column() != ColorCol)
            return QStyledItemDelegate::paint(painter, option, index);
        // The swatch takes its colour from the background that fillGrid sets, not from the cell's
        // text, so an item without that background would show the wrong colour.
        platform::paintswatch(*painter, option.rect, index.data(Qt::BackgroundRole).value<QBrush>().color());
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *box = static_cast<QComboBox *>(editor);
        // The match ignores case. A text that is not in the list gives index -1, and the box opens
        // with nothing chosen.
        box->setCurrentIndex(box->findText(index.data().toString(), Qt::MatchFixedString));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // Setting the data makes the grid emit cellChanged, which is how an edit reaches
        // symGridCellEditDone.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }

private:
    const QCheckBox *pickerCheck_;
};

} // namespace

// ---- Groups and their styles ----

std::vector<GroupStyle> groupStyles(const Tmyarray &arr)
{
    // Groups count from 1 and the vector from 0, hence g - 1 throughout. A group without rows
    // keeps the defaults of GroupStyle.
    std::vector<GroupStyle> styles(arr.numgroups1);
    for (int g = 1; g <= arr.numgroups1; ++g) {
        GroupStyle &s = styles[g - 1];
        s.name = arr.group1names.value(g - 1);
        bool any = false, sameSymbol = true, sameColor = true;
        QString symbol;
        TAlphaColor color = 0;
        for (int i = 1; i <= arr.numrows; ++i) {
            if (arr.group1nums[i] != g)
                continue;
            // For the same row i, rowsymbols counts from 0 and rowcolors from 1.
            const QString &sym = arr.rowsymbols[i - 1];
            // The group's first row sets the values that its other rows are compared with. Rows of
            // red, red, blue make sameColor false at the third row, and the group stays at the
            // default black.
            if (!any) {
                symbol = sym;
                color = arr.rowcolors[i];
                any = true;
            }
            sameSymbol = sameSymbol && sym == symbol;
            sameColor = sameColor && arr.rowcolors[i] == color;
        }
        // Symbol and colour are judged apart: a group of one colour with mixed symbols keeps its
        // colour and takes the default symbol.
        if (any && sameSymbol)
            s.symbol = symbol;
        if (any && sameColor)
            s.color = color;
    }
    return styles;
}

void applyGroupStyles(TmainData &d, const Tmyarray &arr, const std::vector<GroupStyle> &styles)
{
    // The rows and their groups are those read when the window opened.
    const std::vector<int> groups = arr.group1col > 0 ? std::vector<int>{arr.group1col} : std::vector<int>{};
    // An empty text means that nothing changed; otherwise the text is the message shown, and no
    // cell has been touched yet. Without a group column the list of columns to compare is empty.
    if (const QString changed = d.changedSince(arr.read, groups); !changed.isEmpty()) {
        platform::showError(changed);
        return;
    }
    GridModel &g = d.MainGrid;
    {
        // The inner block ends this update before finishTableChange runs.
        GridUpdate update(g);
        for (int i = 1; i <= arr.numrows; ++i) {
            // Row 1 of the block is table row firstrow: with firstrow 5, i = 3 gives row 7.
            const int group = arr.group1nums[i], r = arr.firstrow + i - 1;
            // Skipped rows keep their cells. The range test also guards the index group - 1 below.
            if (group == missinggroup || group < 1 || group > static_cast<int>(styles.size()))
                continue;
            // Table column 1 holds the colour as text and column 2 the symbol's name.
            g.setCell(1, r, colors::toText(styles[group - 1].color));
            g.setCell(2, r, styles[group - 1].symbol);
        }
    }
    // Called once after the loop, not per row, so that the whole write stays one undo step.
    finishTableChange(d);
}

void autoColors(std::vector<GroupStyle> &styles, int scheme)
{
    // The palette is sized to the number of groups before makepalette fills it, and is read from
    // index 0.
    TarrayCol palette(styles.size());
    makepalette(palette, static_cast<int>(styles.size()), scheme);
    for (size_t k = 0; k < styles.size(); ++k)
        styles[k].color = palette[k];
}

void autoSymbols(std::vector<GroupStyle> &styles)
{
    // The remainder starts the symbols again after sixteen: groups 1 and 17 both get symbol 0.
    for (size_t k = 0; k < styles.size(); ++k)
        styles[k].symbol = symbolname(static_cast<int>(k % 16));
}

bool openimage(TmainData &d, const QString &fname, int num)
{
    // The file is read into a local image, so the stored picture is replaced only after the load
    // has succeeded.
    QImage image;
    if (!image.load(fname)) {
        d.symbitmapnames[num].clear();
        return false;
    }
    d.symbitmaps[num] = image;
    d.symbitmapnames[num] = fname;
    return true;
}

// ---- The dialog ----

TrowcolsymForm::TrowcolsymForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("rowcolsymForm"));
    setWindowTitle(QStringLiteral("Row colors/symbols"));
    setAttribute(Qt::WA_DeleteOnClose);

    colorCheck = new QCheckBox(QStringLiteral("Alternative color selector"), this);
    colorCheck->setObjectName(QStringLiteral("colorCheck"));
    symGrid = new QTableWidget(0, 3, this);
    symGrid->setObjectName(QStringLiteral("symGrid"));
    symGrid->setHorizontalHeaderLabels({QStringLiteral("Group"), QStringLiteral("Color"), QStringLiteral("Symbol")});
    symGrid->verticalHeader()->hide();
    symGrid->horizontalHeader()->setDefaultSectionSize(100);
    symGrid->setSelectionMode(QAbstractItemView::NoSelection);
    // The delegate reads colorCheck, which must therefore be created before this line.
    symGrid->setItemDelegate(new StyleDelegate(colorCheck, symGrid));
    connect(symGrid, &QTableWidget::cellChanged, this, &TrowcolsymForm::symGridCellEditDone);
    // Connected whether or not the alternative selector is ticked; pickColor tests that itself at
    // each double click.
    connect(symGrid, &QTableWidget::cellDoubleClicked, this, &TrowcolsymForm::pickColor);

    auto *autocolorButton = new QPushButton(QStringLiteral("Auto colors"), this);
    autocolorButton->setObjectName(QStringLiteral("autocolorButton"));
    schemeCombo = new QComboBox(this);
    schemeCombo->setObjectName(QStringLiteral("schemeCombo"));
    // The index of an entry is passed on as the scheme number, so the order here must stay that of
    // autoColors.
    schemeCombo->addItems({QStringLiteral("Blue-yellow"), QStringLiteral("Pastels"), QStringLiteral("Primaries"),
                           QStringLiteral("Grays")});
    auto *autosymbolButton = new QPushButton(QStringLiteral("Auto symbols"), this);
    autosymbolButton->setObjectName(QStringLiteral("autosymbolButton"));
    connect(autocolorButton, &QPushButton::clicked, this, &TrowcolsymForm::autocolorButtonClick);
    connect(autosymbolButton, &QPushButton::clicked, this, &TrowcolsymForm::autosymbolButtonClick);

    auto *images = new QGridLayout;
    images->addWidget(new QLabel(QStringLiteral("Load image symbol"), this), 0, 0, 1, 4);
    for (int n = 1; n <= 8; ++n) {
        auto *b = new QPushButton(QStringLiteral("Image %1").arg(n), this);
        b->setObjectName(QStringLiteral("imageButton%1").arg(n));
        b->setIconSize(QSize(24, 24));
        // n is captured by value, as each button must keep its own number after the loop has moved
        // on.
        connect(b, &QPushButton::clicked, this, [this, n] { imageButtonClick(n); });
        imageButtons[n] = b;
        // Row 0 holds the label, and the buttons fill two rows of four: image 4 goes to row 1,
        // column 3, and image 5 to row 2, column 0.
        images->addWidget(b, 1 + (n - 1) / 4, (n - 1) % 4);
    }
    auto *closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *tools = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{colorCheck, autocolorButton, schemeCombo, autosymbolButton})
        tools->addWidget(w);
    tools->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Set color and symbol according to group"), this));
    layout->addWidget(symGrid, 1);
    layout->addLayout(tools);
    layout->addLayout(images);
    layout->addLayout(bottom);
    resize(420, 460);
}

void TrowcolsymForm::execute()
{
    // When no block can be read the window is not shown.
    if (!mainForm || !mainForm->getarray(arr, true))
        return;
    styles_ = groupStyles(*arr);
    fillGrid();
    showImages();
    show();
}

void TrowcolsymForm::fillGrid()
{
    // Setting items emits cellChanged just as an edit does. The flag makes symGridCellEditDone
    // ignore these signals; without it, filling would write to the table and start another fill.
    filling_ = true;
    symGrid->setRowCount(static_cast<int>(styles_.size()));
    for (int k = 0; k < static_cast<int>(styles_.size()); ++k) {
        const GroupStyle &s = styles_[k];
        auto *name = new QTableWidgetItem(s.name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        symGrid->setItem(k, NameCol, name);
        auto *color = new QTableWidgetItem(colors::toText(s.color));
        // The delegate paints this background in place of the text, so the tooltip is where the
        // colour's text can be read.
        color->setBackground(colors::toQColor(s.color));
        color->setToolTip(color->text());
        symGrid->setItem(k, ColorCol, color);
        symGrid->setItem(k, SymbolCol, new QTableWidgetItem(s.symbol));
    }
    filling_ = false;
}

void TrowcolsymForm::updategrid()
{
    // Writes the styles of all groups, not only the edited one. A group whose rows differed
    // therefore also takes the style the grid shows for it.
    if (arr && mainForm)
        applyGroupStyles(*mainForm, *arr, styles_);
}

// An edited colour is shown in its text form; every edit goes to the table at once.
void TrowcolsymForm::symGridCellEditDone(int row, int column)
{
    if (filling_ || row < 0 || row >= static_cast<int>(styles_.size()))
        return;
    GroupStyle &s = styles_[row];
    if (column == ColorCol)
        s.color = colors::fromTextOrBlack(symGrid->item(row, column)->text());
    else if (column == SymbolCol)
        s.symbol = TmainData::validsymbol(symGrid->item(row, column)->text());
    else
        return;
    // Rebuilding replaces the edited item too, so its text must be read into styles_ before this
    // call.
    fillGrid();
    updategrid();
}

// The alternative selector: a colour dialog on double click.
void TrowcolsymForm::pickColor(int row, int column)
{
    if (column != ColorCol || !colorCheck->isChecked() || row >= static_cast<int>(styles_.size()))
        return;
    QColorDialog dialog(colors::toQColor(styles_[row].color), this);
    dialog.setOption(QColorDialog::ShowAlphaChannel);
    // A cancelled dialog leaves styles_, the grid and the table as they were.
    if (platform::ui().execDialog(dialog) != QDialog::Accepted)
        return;
    styles_[row].color = colors::fromQColor(dialog.selectedColor());
    fillGrid();
    updategrid();
}

void TrowcolsymForm::autocolorButtonClick()
{
    autoColors(styles_, schemeCombo->currentIndex());
    fillGrid();
    updategrid();
}

void TrowcolsymForm::autosymbolButtonClick()
{
    autoSymbols(styles_);
    fillGrid();
    updategrid();
}

void TrowcolsymForm::imageButtonClick(int num)
{
    platform::FileRequest request;
    request.caption = QStringLiteral("Open");
    const QString name = platform::ui().openFileName(request);
    // An empty name means that no file was chosen.
    if (name.isEmpty() || !mainForm)
        return;
    // The picture goes directly to the main window, with no call of updategrid, since the groups'
    // styles do not change.
    openimage(*mainForm, name, num);
    showImages();
}

void TrowcolsymForm::showImages()
{
    for (int n = 1; n <= 8; ++n) {
        // The choice between the two yields a temporary image, which the reference keeps alive to
        // the end of the loop body. Copying a QImage shares its pixels, so this is cheap.
        const QImage &image = mainForm ? mainForm->symbitmaps[n] : QImage();
        // An empty picture gives an empty icon, which removes one shown before.
        imageButtons[n]->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    }
}
