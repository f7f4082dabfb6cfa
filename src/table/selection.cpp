/*
 * Forwards each reader to the main window's table through mainForm, so that object must exist
 * before a dialog calls one of these functions.
 */
#include "table/selection.h"

#include "table/maindata.h"

bool getarray(TmyarrayP &arr, bool acceptempty) { return mainForm->getarray(arr, acceptempty); }

bool getfilledarray(TmyarrayP &arr) { return mainForm->getfilledarray(arr); }

bool getcolumns(TcolumnsP &columns) { return mainForm->getcolumns(columns); }

bool getcolumnsorgroups(TcolumnsP &columns) { return mainForm->getcolumnsorgroups(columns); }

void getgroups_ascolumns(const TcolumnsP &srcols, TcolumnsP &destcols)
{
    mainForm->getgroups_ascolumns(srcols, destcols);
}
