// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/PoolDatas.h"

#include "platform/FloatingPoint.h"

#include <optional>

// Each operation works on locals and writes its target only as its very last step, so a failure
// thrown by any checked step leaves the record as it was. Doubles widen to extended exactly.

namespace {

// d = dbl(Vin - Vout): the net inflow; the pool fills only when it is positive.
double NetInflow(const TPoolDatas& datas)
{
    return FpToDouble(FpSub(datas.Vin, datas.Vout));
}

// e = dbl(Vmax - V0): the volume still to fill.
double VolumeToFill(const TPoolDatas& datas)
{
    return FpToDouble(FpSub(datas.Vmax, datas.V0));
}

// p = dbl(d * T): the net volume that runs in over the time T, when the pool fills at all.
std::optional<double> InflowVolume(const TPoolDatas& datas)
{
    const double d = NetInflow(datas);
    if (!(d > 0))
        return std::nullopt;
    return FpToDouble(FpMul(d, datas.T));
}

} // namespace

bool ComputeFullTime(TPoolDatas& datas)
{
    const double d = NetInflow(datas);
    if (!(d > 0))
        return false;
    const double e = VolumeToFill(datas);
    datas.T = FpToDouble(FpDiv(e, d));
    return true;
}

bool ComputeV0(TPoolDatas& datas)
{
    const std::optional<double> p = InflowVolume(datas);
    if (!p)
        return false;
    datas.V0 = FpToDouble(FpSub(datas.Vmax, *p));
    return true;
}

bool ComputeVMax(TPoolDatas& datas)
{
    const std::optional<double> p = InflowVolume(datas);
    if (!p)
        return false;
    datas.Vmax = FpToDouble(FpAdd(datas.V0, *p));
    return true;
}

void ComputeVout(TPoolDatas& datas)
{
    const double e = VolumeToFill(datas);
    datas.Vout = FpToDouble(FpSub(datas.Vin, FpDiv(e, datas.T)));
}

void ComputeVin(TPoolDatas& datas)
{
    const double e = VolumeToFill(datas);
    datas.Vin = FpToDouble(FpAdd(FpDiv(e, datas.T), datas.Vout));
}
