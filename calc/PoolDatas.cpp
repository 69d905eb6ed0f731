#include "calc/PoolDatas.h"

// FIXME: stubs until the solvers land.
bool ComputeFullTime(TPoolDatas&) { return false; }
bool ComputeV0(TPoolDatas&) { return false; }
bool ComputeVMax(TPoolDatas&) { return false; }
void ComputeVout(TPoolDatas&) {}
void ComputeVin(TPoolDatas&) {}
