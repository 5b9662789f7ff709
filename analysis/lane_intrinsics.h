// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The AVX-512 intrinsics of the range's lanes (GCC and Clang on x86-64).
// GCC 12's intrinsics start some results from a value set to itself, which
// -Winit-self reports wherever they are inlined: not in the files that
// include this.

#include <immintrin.h>

#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
