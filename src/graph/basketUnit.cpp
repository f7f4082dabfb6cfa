/*
 * Keeps copies of graphs together with a list of their thumbnails, and shows, merges, deletes,
 * saves and loads them. Row i of the list widget stands for basket[i], so add() and
 * deleteButtonClick() change both lists in one go, and a row number serves directly as an index
 * into the basket. Loaded graphs go through add() as well, which keeps the pairing and appends
 * them to what is already there. One graph and the merged view of all are opened by the same form,
 * told apart by the index -1.
 */
#include "graph/basketUnit.h"

#include "graph/basketmergeUnit.h"
#include "platform/modal.h"
#include "platform/speedbutton.h"
#include "platform/textfile.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

TbasketForm *basketForm = nullptr;

namespace {
QPushButton *button(const char *name, const char *caption)
{
    auto *b = new QPushButton(QLatin1String(caption));
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

TbasketForm::TbasketForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("basketForm"));
    setWindowTitle(QStringLiteral("Graphic basket"));

    // The thumbnails, 3 rows of 8 in view.
    TMSFMXBitmapSelector1 = new QListWidget(this);
    TMSFMXBitmapSelector1->setObjectName(QStringLiteral("TMSFMXBitmapSelector1"));
    TMSFMXBitmapSelector1->setViewMode(QListView::IconMode);
    TMSFMXBitmapSelector1->setIconSize(QSize(64, 64));
    TMSFMXBitmapSelector1->setGridSize(QSize(78, 78));
    TMSFMXBitmapSelector1->setMovement(QListView::Static);
    TMSFMXBitmapSelector1->setResizeMode(QListView::Adjust);
    TMSFMXBitmapSelector1->setFixedHeight(240);

    Label1 = new QLabel(QStringLiteral("Selected graphic:"));
    showButton = button("showButton", "Show");
    deleteButton = button("deleteButton", "Delete");
    Label2 = new QLabel(QStringLiteral("All graphics:"));
    mergeButton = button("mergeButton", "Show merged");
    loadButton = button("loadButton", "Load");
    saveButton = button("saveButton", "Save");
    closeButton = platform::speedbutton(nullptr, "closeButton", QStringLiteral("Close"), platform::ButtonImage::Close);

    // The labels and buttons were made without a parent. Adding them to a layout installed on this
    // window makes the window their parent, which then deletes them.
    auto *grid = new QGridLayout(this);
    grid->addWidget(TMSFMXBitmapSelector1, 0, 0, 1, 5);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(showButton, 1, 1);
    grid->addWidget(deleteButton, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(mergeButton, 2, 1);
    grid->addWidget(loadButton, 2, 2);
    grid->addWidget(saveButton, 2, 3);
    grid->addWidget(closeButton, 3, 4);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(4, 1);

    connect(showButton, &QPushButton::clicked, this, &TbasketForm::showButtonClick);
    connect(deleteButton, &QPushButton::clicked, this, &TbasketForm::deleteButtonClick);
    connect(mergeButton, &QPushButton::clicked, this, &TbasketForm::mergeButtonClick);
    connect(loadButton, &QPushButton::clicked, this, &TbasketForm::loadButtonClick);
    connect(saveButton, &QPushButton::clicked, this, &TbasketForm::saveButtonClick);
    connect(closeButton, &QToolButton::clicked, this, &TbasketForm::closeButtonClick);
    resize(640, 385);
}

TbasketForm::~TbasketForm() = default;

void TbasketForm::execute()
{
    show();
    raise();
}

void TbasketForm::add(grcontextP gr)
{
    auto *item = new QListWidgetItem(QIcon(QPixmap::fromImage(gr->thumbnail)), gr->name);
    TMSFMXBitmapSelector1->addItem(item);
    // The basket becomes the owner of the copy made here; gr itself is not stored. loadbasket()
    // relies on this, as its own graphs are destroyed when it returns.
    grcontextP copy = nullptr;
    grcopy(gr, copy);
    basket.emplace_back(copy);
}

void TbasketForm::showmerged(int index) { findorcreateform<TbasketmergeForm>(this)->execute(index); }

void TbasketForm::showButtonClick()
{
    const int row = TMSFMXBitmapSelector1->currentRow();
    // currentRow() is -1 when nothing is selected. That must not reach showmerged(), where -1
    // stands for all graphs.
    if (!basket.empty() && row >= 0)
        showmerged(row);
}

void TbasketForm::mergeButtonClick() { showmerged(-1); }

void TbasketForm::deleteButtonClick()
{
    const int row = TMSFMXBitmapSelector1->currentRow();
    if (row < 0)
        return;
    // takeItem() only detaches the item, so it has to be deleted here. The row was read beforehand
    // because removing an item can move the current row, and the same number is needed for the
    // basket.
    delete TMSFMXBitmapSelector1->takeItem(row);
    basket.erase(basket.begin() + row);
}

void TbasketForm::closeButtonClick() { close(); }

bool TbasketForm::savebasket(const QString &fileName)
{
    QString error;
    // The whole basket is encoded in memory before the write starts.
    if (platform::writeFileBytes(fileName, basketfilebytes(basket), &error))
        return true;
    platform::showError(error);
    return false;
}

bool TbasketForm::loadbasket(const QString &fileName)
{
    QByteArray bytes;
    QString error;
    TbasketList loaded;
    // The bytes are decoded only if the file could be read, and error holds the message of
    // whichever step failed. Decoding fills a separate list, so a damaged file adds no thumbnail
    // and no graph.
    if (!platform::readFileBytes(fileName, bytes, &error) || !readbasketfile(bytes, loaded, error)) {
        platform::showError(error);
        return false;
    }
    // With three graphs in the basket and two in the file, the new ones become rows 3 and 4,
    // counted from 0.
    for (const auto &g : loaded)
        add(g.get());
    return true;
}

void TbasketForm::saveButtonClick()
{
    platform::FileRequest request;
    request.caption = QStringLiteral("Save basket");
    const QString name = platform::ui().saveFileName(request);
    // An empty name means that no file was chosen, and nothing is written.
    if (!name.isEmpty())
        savebasket(name);
}

void TbasketForm::loadButtonClick()
{
    platform::FileRequest request;
    request.caption = QStringLiteral("Load basket");
    const QString name = platform::ui().openFileName(request);
    if (!name.isEmpty())
        loadbasket(name);
}
