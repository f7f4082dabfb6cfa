/*
 * Shows a block of table cells as a coloured image with a colour scale and optional contour lines.
 * execute() takes the block and, if that succeeds, starts the plot; columnsplot() then reads the
 * block and the check boxes, so it needs an array already taken. The range shown on the colour
 * scale comes from matrixrange().
 */
#include "plots/matrixplotUnit.h"

#include "graph/graphUnit.h"
#include "numlib/runningrange.h"

#include <QCheckBox>

// Both indices run from 1 to the given counts, so the matrix must reach at least [rows][columns].
void matrixrange(const TarrayDD &matrix, int rows, int columns, double &min, double &max)
{
    RunningRange range;
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= columns; ++j)
            range.addpresent(matrix[i][j]);
    // A block of missing cells has no range: its bar reads 0 to 0.
    min = range.empty() ? 0 : range.lo;
    max = range.empty() ? 0 : range.hi;
}

TAlphaColor contourcolor(int colorscheme) { return colorscheme == 0 ? colors::Black : 0xFF0000FFu; }

TmatrixplotForm::TmatrixplotForm(QWidget *owner) : TplotForm(owner, 392, 360)
{
    setObjectName(QStringLiteral("matrixplotForm"));
    setWindowTitle(QStringLiteral("Matrix plot"));
    interCheck = addcheck("interCheck", QStringLiteral("Interpolate"));
    contoursCheck = addcheck("contoursCheck", QStringLiteral("Contours"));
    xlabelsCheck = addcheck("xlabelsCheck", QStringLiteral("Column labels"));
    ylabelsCheck = addcheck("ylabelsCheck", QStringLiteral("Row labels"));
}

void TmatrixplotForm::execute()
{
    restart();
    if (takearray(false))
        showplot();
}

// One world unit per cell: column j spans x from j - 1 to j, row i spans y
// from -i to -i + 1, and the label strings stand at the cells' centres.
void TmatrixplotForm::columnsplot()
{
    if (beginplot())
        grc->xlabeloffset = -0.5;
    const int R = arr->numrows, C = arr->numcolumns;
    grc->xlabels = xlabelsCheck->isChecked();
    if (grc->xlabels) {
        grc->M = C;
        grc->xlabelstringlist = arr->colnames.mid(0, C);
    }
    grc->ylabels = ylabelsCheck->isChecked();
    if (grc->ylabels) {
        grc->N = R;
        grc->ylabelstringlist = arr->rownames.mid(0, R);
    }
    grsetscale(grc);
    double min, max;
    // The range covers only the plotted R by C block, so the bar's ends are that block's own
    // extremes.
    matrixrange(arr->arr, R, C, min, max);
    addmatrix(grc, arr->arr, 0, -R, C, 0, 0, NoMask, interCheck->isChecked());
    if (contoursCheck->isChecked())
        plotcontours(grc, arr->arr, 0, -R, C, 0, false, TarrayD(), TarrayD(), 10, missingcode, missingcode,
                     contourcolor(grc->colorscheme));
    grc->colorscale = true;
    grc->colorscalemin = min;
    grc->colorscalemax = max;
    // The limits enclose the cells exactly: 3 rows by 4 columns give x from 0 to 4 and y from -3
    // to 0. Row 1 lies between -1 and 0 and so comes out on top. The grsetscale() call after them
    // works with these limits.
    grc->xscalestart = 0;
    grc->xscaleend = C;
    grc->yscalestart = -R;
    grc->yscaleend = 0;
    grc->negativey = true;
    grsetscale(grc);
    endplot();
}
