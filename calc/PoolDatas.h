// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The five quantities of the pool filling problem, tied by Vmax = V0 + (Vin - Vout) * T, and the
// operations that solve that relation for one of them from the other four. Arithmetic runs in
// extended precision; the difference d, the numerator e and the product p are rounded to double
// as they are stored, and so is the result. No text, no window.
//
// Failure contract of every operation: EInvalidOp, EZeroDivide or EOverflow when a step faults
// (a result beyond the double range is an overflow); then, and when a precondition fails, the
// record is left exactly as it was.

struct TPoolDatas {
    double V0;   // volume at the start
    double Vmax; // capacity: the volume when full
    double Vout; // outflow rate
    double Vin;  // inflow rate
    double T;    // time until full
};

// V0 = 10, Vmax = 20, Vout = 2, Vin = 4, T = 0.
inline constexpr TPoolDatas SamplePoolDatas{10, 20, 2, 4, 0};

// Precondition of the three operations that return bool: d = dbl(Vin - Vout) > 0; false when it
// fails (equal rates included), true when the target has been set.

// T = dbl(dbl(Vmax - V0) / d).               Sample: T = 5.
bool ComputeFullTime(TPoolDatas& datas);
// V0 = dbl(Vmax - dbl(d * T)).
bool ComputeV0(TPoolDatas& datas);
// Vmax = dbl(V0 + dbl(d * T)).
bool ComputeVMax(TPoolDatas& datas);
// Vout = dbl(Vin - dbl(Vmax - V0) / T), the quotient in extended precision.
// T = 0: EZeroDivide, or EInvalidOp when also Vmax = V0.
void ComputeVout(TPoolDatas& datas);
// Vin = dbl(dbl(Vmax - V0) / T + Vout), the quotient in extended precision.
void ComputeVin(TPoolDatas& datas);
