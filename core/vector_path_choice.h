// Which kernel the SSE2 and AVX2 paths run, for either lane width. Included
// inside each of their unnamed namespaces after its lanes and kernels, so
// that it is compiled for that path's instruction set (the AVX2 file's
// target pragma covers it too). The AVX-512 path, which only ever sees
// wide networks, makes its own (vector_path_avx512.cpp).
//
// Narrow networks run per sample, wide ones in blocks. x86 has 8 vector
// registers, x86-64 16: the groups of lines and the feedback tiles are
// sized to fit.
#if defined(__x86_64__)
const int sampleGroups = 3;
#else
const int sampleGroups = 2;
#endif

template <class Lanes>
DelayNetworkKernel runVectorPath(const NetworkShapeArgs &net, double *s, double *y) {
  if (net.L <= sampleGroups * Lanes::W && runSamplePath<Lanes, sampleGroups>(net, s, y))
    return delayNetworkSampleKernel;
#if defined(__x86_64__)
  if (runBlocked<Lanes, 2, 4, 4, false>(net, s, y)) return delayNetworkBlockKernel;
#else
  if (runBlocked<Lanes, 2, 2, 2, false>(net, s, y)) return delayNetworkBlockKernel;
#endif
  return delayNetworkScalarKernel;
}
