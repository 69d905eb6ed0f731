// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/Solving.h"

#include "calc/CheckMessage.h"
#include "calc/PoolDatas.h"

#include <utility>

namespace {

// The draining pool as a filling one: it runs from Vmax up to V0 at Vout - Vin.
TPoolDatas Reversed(TPoolDatas datas)
{
    std::swap(datas.V0, datas.Vmax);
    std::swap(datas.Vin, datas.Vout);
    return datas;
}

// T, V0 or Vmax by the window's operation; a draining pool by the same operation reversed
// (V0 of the reversed pool is Vmax of this one, and the other way round).
TSolution SolveChecked(const TProblem& problem)
{
    TPoolDatas datas = problem.Datas;
    TSolution solution;
    const bool fills = problem.Unknown == TQuantity::T ? ComputeFullTime(datas)
        : problem.Unknown == TQuantity::V0             ? ComputeV0(datas)
                                                       : ComputeVMax(datas);
    if (fills) {
        solution.Value = problem.Unknown == TQuantity::T ? datas.T
            : problem.Unknown == TQuantity::V0           ? datas.V0
                                                         : datas.Vmax;
        return solution;
    }
    if (!(datas.Vin < datas.Vout))
        throw ECheckFailed(TRefusal::EqualRates);
    if (problem.Unknown == TQuantity::T && !(datas.V0 > datas.Vmax))
        throw ECheckFailed(TRefusal::NeverReaches);
    // A falling level is above Vmax before T and at it after: with T of 0 or less the pool
    // would have to rise (or stand still) from V0 to Vmax, which the window refuses.
    if (problem.Unknown != TQuantity::T && !(datas.T > 0))
        throw ECheckFailed(TRefusal::NoTimeToFall);
    TPoolDatas reversed = Reversed(datas);
    solution.Draining = true;
    if (problem.Unknown == TQuantity::T) {
        ComputeFullTime(reversed);
        solution.Value = reversed.T;
    } else if (problem.Unknown == TQuantity::V0) {
        ComputeVMax(reversed);
        solution.Value = reversed.Vmax;
    } else {
        ComputeV0(reversed);
        solution.Value = reversed.V0;
    }
    return solution;
}

std::optional<mpq_class> SolveExactly(const TProblem& problem)
{
    const auto& x = problem.Exact;
    const mpq_class& v0 = x[IndexOf(TQuantity::V0)];
    const mpq_class& vmax = x[IndexOf(TQuantity::Vmax)];
    const mpq_class& vout = x[IndexOf(TQuantity::Vout)];
    const mpq_class& vin = x[IndexOf(TQuantity::Vin)];
    const mpq_class& t = x[IndexOf(TQuantity::T)];
    const mpq_class net = vin - vout;
    switch (problem.Unknown) {
    case TQuantity::T:
        if (net == 0)
            return std::nullopt;
        return mpq_class((vmax - v0) / net);
    case TQuantity::V0:
        return mpq_class(vmax - net * t);
    case TQuantity::Vmax:
        return mpq_class(v0 + net * t);
    case TQuantity::Vout:
    case TQuantity::Vin:
        break;
    }
    if (t == 0)
        return std::nullopt;
    if (problem.Unknown == TQuantity::Vout)
        return mpq_class(vin - (vmax - v0) / t);
    return mpq_class((vmax - v0) / t + vout);
}

} // namespace

ECheckFailed::ECheckFailed(TRefusal reason) : Exception(kCheckMessage), Reason(reason)
{ }

mpq_class ExactNetInflow(const TProblem& problem)
{
    return problem.Exact[IndexOf(TQuantity::Vin)] - problem.Exact[IndexOf(TQuantity::Vout)];
}

TSolution Solve(const TProblem& problem)
{
    TSolution solution;
    if (problem.Unknown == TQuantity::Vout || problem.Unknown == TQuantity::Vin) {
        TPoolDatas datas = problem.Datas;
        if (problem.Unknown == TQuantity::Vout) {
            ComputeVout(datas);
            solution.Value = datas.Vout;
        } else {
            ComputeVin(datas);
            solution.Value = datas.Vin;
        }
    } else {
        solution = SolveChecked(problem);
    }
    solution.Exact = SolveExactly(problem);
    return solution;
}
