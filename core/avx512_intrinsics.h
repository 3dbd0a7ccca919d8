// The AVX-512 intrinsics, for the files built with AVX-512 flags.
//
// GCC 12's AVX-512 header makes its undefined vectors from themselves (__Y = __Y), and its
// uninitialised-value warnings then report that line at every inlined use, over a thousand
// a build and none of them about the including file. The warnings are off for the header
// alone and stay on for the code that includes it.
#pragma once

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
