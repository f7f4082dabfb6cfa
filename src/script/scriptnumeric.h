#pragma once
// The numeric routines of the script vocabulary: descriptive statistics,
// element-wise mathematics, matrix algebra, random deviates, quantiles and
// the straight-line fit. Each reads its arguments through scriptarrays.h,
// calls the numeric library and answers with a new script array or number.
// A result that would be undefined (no value present, a singular matrix, a
// logarithm of 0, ...) is a run-time error naming the routine; missing
// values are never computed with as numbers.

class TatVirtualMachine;

namespace scriptnumeric {

void meanProc(TatVirtualMachine &vm);
void medianProc(TatVirtualMachine &vm);
void skewProc(TatVirtualMachine &vm);
void kurtosisProc(TatVirtualMachine &vm);

void arrabsProc(TatVirtualMachine &vm);
void arrcosProc(TatVirtualMachine &vm);
void arrsinProc(TatVirtualMachine &vm);
void arrtanProc(TatVirtualMachine &vm);
void arrsqrtProc(TatVirtualMachine &vm);
void arrlnProc(TatVirtualMachine &vm);
void arrexpProc(TatVirtualMachine &vm);

void invProc(TatVirtualMachine &vm);
void arrmultProc(TatVirtualMachine &vm);
void svdProc(TatVirtualMachine &vm);
void eigProc(TatVirtualMachine &vm);
void covProc(TatVirtualMachine &vm);

void tanProc(TatVirtualMachine &vm);
void arctan2Proc(TatVirtualMachine &vm);
void fresnelProc(TatVirtualMachine &vm);
void gaussProc(TatVirtualMachine &vm);
void gammaProc(TatVirtualMachine &vm);
void invnormProc(TatVirtualMachine &vm);
void invchi2Proc(TatVirtualMachine &vm);
void linfitProc(TatVirtualMachine &vm);

} // namespace scriptnumeric
