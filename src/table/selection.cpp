#include "table/selection.h"

#include "table/maindata.h"

bool getarray(TmyarrayP &arr, bool acceptempty) { return mainForm->getarray(arr, acceptempty); }

bool getcolumns(TcolumnsP &columns) { return mainForm->getcolumns(columns); }

void getgroups_ascolumns(const TcolumnsP &srcols, TcolumnsP &destcols)
{
    mainForm->getgroups_ascolumns(srcols, destcols);
}
