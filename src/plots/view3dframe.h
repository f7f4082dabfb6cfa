#pragma once
// The frame of the Plot menu's 3D views: the scene (Viewport3D1) left of an
// options panel above the button row with Close, Copy and Print. Copy puts a
// snapshot of the view on the clipboard; the controls that turn the view
// come from scene3d::ViewControls and go into the options panel.
//
// A view derives from Tview3dForm, adds its controls in its constructor and
// implements execute(): takearray with the view's own layout check, then
// rebuild the scene from the data (the scene of an earlier run is replaced)
// and show().

#include "numlib/records.h"
#include "platform/scene3dcontrols.h"
#include "platform/scene3dview.h"
#include "platform/viewform.h"

#include <QString>
#include <functional>

class Tview3dForm : public TviewForm {
    Q_OBJECT
public:
    // The entry of the dialog's Plot menu command.
    virtual void execute() = 0;
    void copyButtonClick() override;

    scene3d::SceneView *Viewport3D1 = nullptr;
    scene3d::ViewControls *controls = nullptr;

protected:
    explicit Tview3dForm(QWidget *owner);

    // The selection from the main window into arr (values missing as
    // missingcode), when the main window accepts it and check finds nothing
    // wrong with it; check returns the message that refuses it, shown as an
    // error. A refused selection leaves the earlier data and scene as they were.
    bool takearray(const std::function<QString(const Tmyarray &)> &check);
    scene3d::Scene &scene() { return Viewport3D1->scene(); }

    TmyarrayP arr;
};
