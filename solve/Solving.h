// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Solving the relation for the unknown, with the window's operations (ComputeFullTime … ComputeVin
// on the doubles) and exactly (on the fractions).
//
// Where the window refuses (Vin - Vout not positive for T, V0 or Vmax), a draining pool is
// solved all the same: for T when the start is above the target (V0 > Vmax) and more runs out
// than in, for V0 and Vmax whenever more runs out than in. It is the window's operation on the
// pool seen the other way round (start and target, inflow and outflow swapped), so the numbers
// are rounded exactly as the window would round them. Every other refusal is ECheckFailed,
// which carries the window's check message and the reason.

#include "platform/Exceptions.h"
#include "solve/Problem.h"

#include <gmpxx.h>

#include <optional>

enum class TRefusal {
    EqualRates,   // Vin = Vout: the level never changes
    NeverReaches, // T: more runs out than in, and the start is not above the target
    NoTimeToFall, // V0, Vmax: more runs out than in, and T is not above 0
};

class ECheckFailed : public Exception {
public:
    explicit ECheckFailed(TRefusal reason);
    TRefusal Reason;
};

struct TSolution {
    double Value = 0;               // in the working units, as the window computes it
    std::optional<mpq_class> Exact; // none when the exact relation has no solution (a zero divisor)
    bool Draining = false;
};

// Throws ECheckFailed, EZeroDivide, EInvalidOp or EOverflow.
TSolution Solve(const TProblem& problem);

// Vin - Vout of the problem, exactly, as its sign decides between filling and draining.
mpq_class ExactNetInflow(const TProblem& problem);
