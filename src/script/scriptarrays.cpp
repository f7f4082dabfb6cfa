/*
 * Checks the array arguments of script routines and copies them to and from the numeric library's
 * arrays, where slot 0 stays unused. arrayarg and matrixarg fetch an argument; vectorof and
 * matrixof test its shape and copy it, in one block where the storage allows and element by
 * element otherwise; vectorvalue and matrixvalue copy results back. A failed shape test ends in
 * fail, which does not return, so the code after it relies on the shape.
 */
#include "script/scriptarrays.h"

#include <algorithm>

namespace scriptarrays {

void fail(const TatVirtualMachine &vm, const QString &text)
{
    vm.RaiseError(vm.MethodName() + QStringLiteral(": ") + text);
}

const script::Array &arrayarg(const TatVirtualMachine &vm, int index)
{
    const script::Value &v = vm.GetInputArg(index);
    if (!v.isArray())
        fail(vm, QStringLiteral("argument %1 must be an array").arg(index + 1));
    return v.arrayValue();
}

const script::Array &matrixarg(const TatVirtualMachine &vm, int index)
{
    const script::Array &a = arrayarg(vm, index);
    if (a.dimensions() != 2)
        fail(vm, QStringLiteral("argument %1 must be a matrix").arg(index + 1));
    return a;
}

// The lower bound is not looked at: an array 0..4 counts 4 rows, and its element 0 is left out of
// the copies. An upper bound below 1 counts as 0.
int rowsof(const script::Array &a) { return static_cast<int>(std::max<std::int64_t>(a.high(1), 0)); }

int colsof(const script::Array &a)
{
    return a.dimensions() < 2 ? 0 : static_cast<int>(std::max<std::int64_t>(a.high(2), 0));
}

namespace {

// Whether element (i, j) from 1 sits at storage offset (i - 1) * cols + j - 1.
bool plainscriptdoubles(const script::Array &a)
{
    // An array that starts at 0 stores element 0 first, so a block copy would shift its values by
    // one; it takes the element-by-element path.
    return a.elementType() == script::ElementType::Double && a.low(1) == 1 &&
           (a.dimensions() == 1 || a.low(2) == 1);
}

} // namespace

TarrayD vectorof(const TatVirtualMachine &vm, const script::Array &a) { return vectorof(vm, a, rowsof(a)); }

TarrayD vectorof(const TatVirtualMachine &vm, const script::Array &a, int n)
{
    if (a.dimensions() != 1)
        fail(vm, QStringLiteral("a vector is needed"));
    if (n > rowsof(a))
        fail(vm, QStringLiteral("the vector has %1 elements, %2 are needed").arg(rowsof(a)).arg(n));
    TarrayD v(size_t(n) + 1, 0.0);
    if (plainscriptdoubles(a)) {
        std::copy_n(a.doubles(), n, v.begin() + 1);
        return v;
    }
    for (int i = 1; i <= n; ++i)
        v[i] = a.number(i);
    return v;
}

TarrayDD matrixof(const TatVirtualMachine &vm, const script::Array &a, int m, int n)
{
    if (a.dimensions() != 2)
        fail(vm, QStringLiteral("a matrix is needed"));
    if (m > rowsof(a) || n > colsof(a))
        fail(vm, QStringLiteral("the matrix is %1 by %2, %3 by %4 is needed")
                     .arg(rowsof(a))
                     .arg(colsof(a))
                     .arg(m)
                     .arg(n));
    TarrayDD out(m + 1, n + 1, 0.0);
    if (plainscriptdoubles(a)) {
        // Rows lie a full matrix width apart, not n: for a block 3 wide of a matrix 5 wide, row 2
        // starts at offset 5.
        const std::int64_t stride = a.count(2);
        // Without columns out[i] has slot 0 alone, so &out[i][1] must not be formed.
        for (int i = 1; i <= m && n > 0; ++i)
            std::copy_n(a.doubles() + (i - 1) * stride, n, &out[i][1]);
        return out;
    }
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j)
            out[i][j] = a.number(i, j);
    return out;
}

void refusemissing(const TatVirtualMachine &vm, const TarrayDD &a, int m, int n)
{
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j)
            if (ismissing(a[i][j]))
                fail(vm, QStringLiteral("missing value"));
}

script::Value vectorvalue(const TarrayD &v, int n)
{
    script::Value out = script::Array::vector(n);
    std::copy_n(v.begin() + 1, n, out.mutableArray().doubles());
    return out;
}

script::Value matrixvalue(const TarrayDD &a, int m, int n)
{
    script::Value out = script::Array::matrix(m, n);
    double *to = out.mutableArray().doubles();
    // The new matrix is exactly n wide, so the target moves on by n a row with no gap.
    for (int i = 1; i <= m && n > 0; ++i, to += n)
        std::copy_n(&a[i][1], n, to);
    return out;
}

} // namespace scriptarrays
