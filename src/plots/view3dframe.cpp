/*
 * Sets up the window in which a 3D plot is shown, copies its picture to the clipboard and takes
 * over the selection that the view draws.
 */
#include "plots/view3dframe.h"

#include "table/selection.h"
#include "platform/modal.h"

#include <QClipboard>
#include <QGuiApplication>

Tview3dForm::Tview3dForm(QWidget *owner) : TviewForm(owner, 152), Viewport3D1(new scene3d::SceneView)
{
    Viewport3D1->setObjectName(QStringLiteral("Viewport3D1"));
    setview(Viewport3D1);
    controls = new scene3d::ViewControls(Viewport3D1, [this](QWidget *w) { addoptionwidget(w); }, this);
    resize(640, 480);
}

void Tview3dForm::copyButtonClick()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(Viewport3D1->snapshot());
}

bool Tview3dForm::takearray(const std::function<QString(const Tmyarray &)> &check)
{
    // Read into a local first, because arr may change only after both getarray and check have
    // accepted the data.
    TmyarrayP taken;
    if (!getarray(taken, false))
        return false;
    if (const QString refusal = check(*taken); !refusal.isEmpty()) {
        platform::showError(refusal);
        return false;
    }
    arr = std::move(taken);
    return true;
}
