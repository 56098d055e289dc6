#pragma once
// What the processor can do beyond the baseline the program is built for, asked once. Code
// with a faster path for such processors builds it under TRAZEL_AVX2_PATHS, as a function of
// its own with __attribute__((target("avx2"))), and takes it where ProcessorHasAvx2() says so.

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TRAZEL_AVX2_PATHS 1

inline bool ProcessorHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif
