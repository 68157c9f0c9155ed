// The check of the fuzz targets: a property that does not hold stops the
// run, so libFuzzer keeps the input that broke it.
#pragma once

#include <cstdio>

#define FUZZ_CHECK(condition)                                                                     \
    do {                                                                                          \
        if (!(condition)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            __builtin_trap();                                                                     \
        }                                                                                         \
    } while (false)
