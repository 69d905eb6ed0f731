// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Extended-precision arithmetic with fault detection. The process runs the x87 unit with every
// fault masked (InitFloatingPoint); a fault is found afterwards in the unit's sticky status flags,
// never by a trap, because a C++ exception cannot be thrown from a signal handler.
//
// Every operation is a single x87 instruction inside an asm statement: the compiler can neither
// fold it at compile time nor move it across the flag test, and each result is rounded once to
// the 64-bit significand of the extended format, ties to even.
//
// Two families:
//  - checked operations (FpAdd, FpSub, FpMul, FpDiv, FpToDouble) throw EInvalidOp, EZeroDivide or
//    EOverflow for a fault before the caller can write the result anywhere: the four arithmetic
//    ones clear the flags, compute and test invalid / divide-by-zero / overflow; FpToDouble
//    tells its two faults from the double it stored, with the same outcome;
//  - unchecked steps (FpMulStep, FpDivStep, FpAddStep, FpRoundToInt64) for a run of operations
//    whose faults are collected once at its end: FpClearFlags(), the steps, FpFaults().
// Underflow, denormal operands and inexact results are never faults.
//
// The 80-bit format is long double on x86-64 with GCC and Clang.

#include <cfloat>
#include <cmath>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");
static_assert(DBL_MANT_DIG == 53, "double must be IEEE 754 binary64");

// x87 control word: all six faults masked, 64-bit precision, round to nearest, affine infinity.
inline constexpr unsigned short FpControlWord = 0x133F;
// The bits of the control word that carry a setting; bit 6 is reserved and reads back as 1.
inline constexpr unsigned short FpControlWordSettingBits = 0x1F3F;
// MXCSR: all six SSE faults masked, round to nearest, flags clear.
inline constexpr unsigned FpMxcsr = 0x1F80;

// Loads FpControlWord and FpMxcsr and clears both units' flags. Called first thing in main().
void InitFloatingPoint();

// The x87 control word, read and loaded (code that must restore a caller's setting, tests).
// Reading it is cheap; loading one that differs from the word in force costs as much as a
// hundred arithmetic steps on current processors.
inline unsigned short FpGetControlWord()
{
    unsigned short control;
    asm volatile("fnstcw %0" : "=m"(control)::"memory");
    return control;
}
void FpSetControlWord(unsigned short control);
// True when the control word holds the setting of FpControlWord.
inline bool FpIsControlWord(unsigned short control)
{
    return (control & FpControlWordSettingBits) == FpControlWord;
}
// The bits that can change what an operation gives: the six fault masks (an unmasked fault
// traps), precision and rounding. The infinity bit (12) has no effect on any x86-64 processor,
// so Linux's default 0x037F works exactly as FpControlWord.
inline constexpr unsigned short FpControlWordEffectBits = 0x0F3F;
// True when operations under this control word give what they give under FpControlWord.
inline bool FpActsAsControlWord(unsigned short control)
{
    return (control & FpControlWordEffectBits) == (FpControlWord & FpControlWordEffectBits);
}

// x87 status-word bits that count as faults; a stack fault also sets the invalid bit.
inline constexpr unsigned FpInvalid = 0x01;
inline constexpr unsigned FpZeroDivide = 0x04;
inline constexpr unsigned FpOverflow = 0x08;
inline constexpr unsigned FpFaultMask = FpInvalid | FpZeroDivide | FpOverflow;

// Throws the failure for the first fault present in `faults`, in the order invalid operation,
// division by zero, overflow; returns when none is present.
void FpThrowFault(unsigned faults);

// ---- checked operations --------------------------------------------------------------------

long double FpAdd(long double a, long double b); // a + b
long double FpSub(long double a, long double b); // a - b
long double FpMul(long double a, long double b); // a * b
long double FpDiv(long double a, long double b); // a / b: 0/0 EInvalidOp, x/0 EZeroDivide

// Throws the failure of a store that gave `stored`: EInvalidOp for a NaN, else EOverflow.
[[noreturn]] void FpThrowStoreFault(double stored);

// Rounds to the nearest double, ties to even. A magnitude of 2^1024 - 2^970 or more would round
// beyond the largest finite double: EOverflow (an infinite argument too). A NaN: EInvalidOp.
// A magnitude below the double range becomes a subnormal double or zero without a failure.
inline double FpToDouble(long double x)
{
    // Rounding to nearest, exactly the magnitudes from 2^1024 - 2^970 on become an infinity, an
    // infinity stays one and a NaN stays a NaN: the stored double tells each fault, and the
    // flags, whose clearing costs several times the store, are left alone.
    double r;
    asm volatile("fstpl %0" : "=m"(r) : "t"(x) : "st");
    if (!std::isfinite(r))
        FpThrowStoreFault(r);
    return r;
}

// ---- unchecked steps -----------------------------------------------------------------------

inline void FpClearFlags()
{
    asm volatile("fnclex" ::: "memory");
}

// The fault bits raised since the last FpClearFlags().
inline unsigned FpFaults()
{
    unsigned short status;
    asm volatile("fnstsw %0" : "=am"(status)::"memory");
    return status & FpFaultMask;
}

// The fault bits raised since the flags were last cleared, which are then cleared. Reading the
// status word costs far less than clearing it, so the flags are cleared only when one is set.
inline unsigned FpTakeFaults()
{
    const unsigned faults = FpFaults();
    if (faults != 0)
        FpClearFlags();
    return faults;
}

inline long double FpMulStep(long double a, long double b)
{
    long double r;
    asm volatile("fmul %%st(1), %%st" : "=t"(r) : "0"(a), "u"(b));
    return r;
}

inline long double FpDivStep(long double a, long double b)
{
    long double r;
    asm volatile("fdiv %%st(1), %%st" : "=t"(r) : "0"(a), "u"(b));
    return r;
}

inline long double FpAddStep(long double a, long double b)
{
    long double r;
    asm volatile("fadd %%st(1), %%st" : "=t"(r) : "0"(a), "u"(b));
    return r;
}

// Rounds to the nearest integer (ties to even) and returns it; the magnitude must be below 2^63.
// One instruction, where a C++ conversion would switch the rounding to truncation and back.
inline std::int64_t FpRoundToInt64(long double a)
{
    std::int64_t r;
    asm volatile("fistpll %0" : "=m"(r) : "t"(a) : "st");
    return r;
}
