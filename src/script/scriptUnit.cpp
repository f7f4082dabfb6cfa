#include "script/scriptUnit.h"

#include <QLabel>
#include <QVBoxLayout>

TscriptForm *scriptForm = nullptr;
TscriptoutputForm *scriptoutputForm = nullptr;

namespace {

void placeholderText(QWidget *window, const QString &text)
{
    auto *layout = new QVBoxLayout(window);
    layout->addWidget(new QLabel(text, window));
}

} // namespace

TscriptForm::TscriptForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("scriptForm"));
    setWindowTitle(QStringLiteral("Script"));
    resize(700, 500);
    placeholderText(this, QStringLiteral("Scripting is not available in this version."));
}

void TscriptForm::execute()
{
    show();
    raise();
}

TscriptoutputForm::TscriptoutputForm(QWidget *owner) : Tform(owner)
{
    setObjectName(QStringLiteral("scriptoutputForm"));
    setWindowTitle(QStringLiteral("Script output"));
    resize(408, 354);
    placeholderText(this, QString());
}
