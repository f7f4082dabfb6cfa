#pragma once
// VURN_WIDE_VECTORS before a function compiles it for the wider vector units
// as well (AVX-512, AVX2) and picks the version the processor has when the
// program starts. Files with such loops are compiled without fused
// multiply-adds, so every version rounds as the plain one.

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define VURN_WIDE_VECTORS __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define VURN_WIDE_VECTORS
#endif
