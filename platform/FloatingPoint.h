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
//  - checked operations (FpAdd, FpSub, FpMul, FpDiv, FpToDouble) clear the flags, compute, test
//    invalid / divide-by-zero / overflow and throw EInvalidOp, EZeroDivide or EOverflow before
//    the caller can write the result anywhere;
//  - unchecked steps (FpMulStep, FpDivStep, FpAddStep, FpRoundToInteger) for a run of operations
//    whose faults are collected once at its end: FpClearFlags(), the steps, FpFaults().
// Underflow, denormal operands and inexact results are never faults.
//
// The 80-bit format is long double on x86-64 with GCC and Clang.

#include <cfloat>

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
unsigned short FpGetControlWord();
void FpSetControlWord(unsigned short control);
// True when the control word holds the setting of FpControlWord.
inline bool FpIsControlWord(unsigned short control)
{
    return (control & FpControlWordSettingBits) == FpControlWord;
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

long double FpAdd(long double a, long double b);   // a + b
long double FpSub(long double a, long double b);   // a - b
long double FpMul(long double a, long double b);   // a * b
long double FpDiv(long double a, long double b);   // a / b: 0/0 EInvalidOp, x/0 EZeroDivide

// Rounds to the nearest double, ties to even. A magnitude of 2^1024 - 2^970 or more would round
// beyond the largest finite double: EOverflow (an infinite argument too). A NaN: EInvalidOp.
// A magnitude below the double range becomes a subnormal double or zero without a failure.
double FpToDouble(long double x);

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

// Rounds to an integer in the current rounding mode (nearest, ties to even).
inline long double FpRoundToInteger(long double a)
{
    long double r;
    asm volatile("frndint" : "=t"(r) : "0"(a));
    return r;
}
