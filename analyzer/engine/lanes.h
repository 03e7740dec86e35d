// Loops over a year's rows that the processor's lanes speed up: a function
// marked ZEB_LANE_CLONES has its loops vectorized (which the build's -O2
// leaves out) and is built twice on x86-64, for AVX2 and for the baseline;
// the loader picks the one the processor runs.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define ZEB_LANE_CLONES \
  __attribute__((target_clones("avx2", "default"), optimize("tree-vectorize", "vect-cost-model=dynamic")))
#else
#define ZEB_LANE_CLONES
#endif
