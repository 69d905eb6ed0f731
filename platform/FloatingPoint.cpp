// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FloatingPoint.h"

#include "platform/Exceptions.h"

#include <cmath>

void InitFloatingPoint()
{
    const unsigned short control = FpControlWord;
    const unsigned mxcsr = FpMxcsr;
    // fninit loads its own default control word, so fldcw must come after it.
    asm volatile("fninit\n\t"
                 "fldcw %0\n\t"
                 "ldmxcsr %1"
                 :
                 : "m"(control), "m"(mxcsr)
                 : "memory");
}

void FpSetControlWord(unsigned short control)
{
    asm volatile("fldcw %0" ::"m"(control) : "memory");
}

void FpThrowFault(unsigned faults)
{
    // Several bits may be set together after a run of unchecked steps: 0x0C gives EZeroDivide, and
    // the overflow test is not reached.
    if (faults & FpInvalid)
        throw EInvalidOp();
    if (faults & FpZeroDivide)
        throw EZeroDivide();
    if (faults & FpOverflow)
        throw EOverflow();
}

// Each checked operation is one asm statement: clear the flags, the instruction, read the status
// word. Nothing the compiler does can separate the three.
#define BRIMSOL_FP_CHECKED_BINARY(name, instruction)                                                                   \
    long double name(long double a, long double b)                                                                     \
    {                                                                                                                  \
        long double r;                                                                                                 \
        unsigned short status;                                                                                         \
        asm volatile("fnclex\n\t" instruction " %%st(1), %%st\n\t"                                                     \
                     "fnstsw %1"                                                                                       \
                     : "=t"(r), "=a"(status)                                                                           \
                     : "0"(a), "u"(b));                                                                                \
        FpThrowFault(status& FpFaultMask);                                                                             \
        return r;                                                                                                      \
    }

// The operands enter as a in st(0) and b in st(1), and the result replaces st(0), so the order is
// a - b and a / b: FpDiv(1, 4) gives 0.25.
BRIMSOL_FP_CHECKED_BINARY(FpAdd, "fadd")
BRIMSOL_FP_CHECKED_BINARY(FpSub, "fsub")
BRIMSOL_FP_CHECKED_BINARY(FpMul, "fmul")
BRIMSOL_FP_CHECKED_BINARY(FpDiv, "fdiv")

#undef BRIMSOL_FP_CHECKED_BINARY

void FpThrowStoreFault(double stored)
{
    // FpToDouble calls this only for a non-finite value, so whatever is not a NaN here is an
    // infinity.
    if (std::isnan(stored))
        throw EInvalidOp();
    throw EOverflow();
}
