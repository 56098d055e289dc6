// What the machine can do, beside what the program does: for each piece of work that matters
// to the user's wait, the bare kernel that does the same work with nothing around it, and the
// program's own call on the same input. Every figure is meant as a ratio of two lines of one
// run, the program's over its limit.

#include <benchmark/benchmark.h>

// [SECTION] The paint pass and its kernels

// [SECTION] The reader and its kernel
