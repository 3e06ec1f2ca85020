#pragma once
// The instruction sets the SIMD kernels are built for: Highway's own set, and AVX-512 with VBMI,
// which Highway leaves out unless asked and whose byte permutes the 3-byte kernels use.
//
// Every file that includes a Highway header includes this one before it. The files must agree:
// each file's dispatch reads the set of the file, and where one inline function of Highway is
// shared between files (as in a build without inlining), a file that disagrees picks a kernel it
// does not have.

#ifndef HWY_WANT_AVX3_DL
#define HWY_WANT_AVX3_DL
#endif
