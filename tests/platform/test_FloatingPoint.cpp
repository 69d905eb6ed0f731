// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/FloatingPoint.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <typeinfo>

namespace {

// Operands are read through volatile objects, so the compiler cannot know them; the literal rows
// of the fault table check the same with values it does know.
volatile long double runtimeZero = 0;
volatile long double runtimeOne = 1;
volatile long double runtimeLargest = std::numeric_limits<long double>::max();

long double Zero()
{
    return runtimeZero;
}
long double One()
{
    return runtimeOne;
}
long double Largest()
{
    return runtimeLargest;
}

unsigned Mxcsr()
{
    unsigned value;
    // The instruction can store the SSE control and status register only to memory, hence the "=m"
    // operand.
    asm volatile("stmxcsr %0" : "=m"(value));
    return value;
}

class FloatingPoint : public ::testing::Test {
protected:
    void SetUp() override { InitFloatingPoint(); }
};

TEST_F(FloatingPoint, InitialisationMasksEveryFault)
{
    // In an x87 control word the low six bits are the masks. Here they are 0x32, which masks
    // denormal, underflow and precision, so invalid, zero divide and overflow would trap until
    // InitFloatingPoint runs.
    FpSetControlWord(0x1332); // a setting with traps, as another library might leave it
    InitFloatingPoint();
    EXPECT_TRUE(FpIsControlWord(FpGetControlWord())) << std::hex << FpGetControlWord();
    // The low six bits of MXCSR are sticky flags that earlier code may have set, so they are
    // removed before the control bits are compared.
    EXPECT_EQ(Mxcsr() & ~0x3Fu, FpMxcsr);
    EXPECT_EQ(FpFaults(), 0u);
}

TEST_F(FloatingPoint, OperandsKeepTheirOrder)
{
    // Subtraction and division show a swap of the operands: it would give -6 instead of 6, and 0.4
    // instead of 2.5. The factor One() keeps the left operand unknown to the compiler.
    EXPECT_EQ(FpSub(10 * One(), 4), 6);
    EXPECT_EQ(FpDiv(10 * One(), 4), 2.5L);
    EXPECT_EQ(FpAdd(10 * One(), 4), 14);
    EXPECT_EQ(FpMul(10 * One(), 4), 40);
}

TEST_F(FloatingPoint, ResultsCarryTheFullSignificandTiesToEven)
{
    // Next to 1 the step of a 64-bit significand is 2^-63. With 53-bit rounding the small term
    // would vanish in the addition and the difference would be 0.
    EXPECT_EQ(FpSub(FpAdd(One(), 0x1p-63L), One()), 0x1p-63L);           // 64 bits kept
    EXPECT_EQ(FpAdd(One(), 0x1p-64L), 1.0L);                             // tie: to even
    // 1 + 2^-63 ends in an odd bit, and half a step more lies midway to 1 + 2^-62. The even
    // neighbour is the upper one, so this tie goes up where the one before went down.
    EXPECT_EQ(FpAdd(FpAdd(One(), 0x1p-63L), 0x1p-64L), 1.0L + 0x1p-62L); // tie: to even, up
    EXPECT_EQ(FpAdd(One(), 0x1.000002p-64L), 1.0L + 0x1p-63L);           // above the tie
    // The significand of 1/3 repeats the bits 1010 without end. What is cut off after 64 bits is
    // more than half a step, so the last digit rounds up from A to B.
    EXPECT_EQ(FpDiv(One(), 3), 0xAAAAAAAAAAAAAAABp-65L);
}

struct TFaultCase {
    const char* name;
    std::function<long double()> operation;
    // A type_info cannot be copied, so the row holds a reference. The object that typeid gives
    // lives until the program ends.
    const std::type_info& failure;
    const char* message;
};

TEST_F(FloatingPoint, FaultsThrowTheirFailure)
{
    const long double inf = std::numeric_limits<long double>::infinity();
    const char* const invalid = "Invalid floating point operation";
    const char* const zeroDivide = "Floating point division by zero";
    const char* const overflow = "Floating point overflow";
    const TFaultCase cases[] = {
        {"0/0", [] { return FpDiv(Zero(), Zero()); }, typeid(EInvalidOp), invalid},
        {"0/0 literal", [] { return FpDiv(0.0L, 0.0L); }, typeid(EInvalidOp), invalid},
        {"1/0", [] { return FpDiv(One(), Zero()); }, typeid(EZeroDivide), zeroDivide},
        {"-1/-0 literal", [] { return FpDiv(-1.0L, -0.0L); }, typeid(EZeroDivide), zeroDivide},
        {"inf-inf", [inf] { return FpSub(inf * One(), inf); }, typeid(EInvalidOp), invalid},
        {"0*inf", [inf] { return FpMul(Zero(), inf); }, typeid(EInvalidOp), invalid},
        {"max+max", [] { return FpAdd(Largest(), Largest()); }, typeid(EOverflow), overflow},
        {"max*2 literal", [] { return FpMul(std::numeric_limits<long double>::max(), 2.0L); }, typeid(EOverflow),
         overflow},
        {"1/tiny", [] { return FpDiv(One(), 1e-4940L); }, typeid(EOverflow), overflow},
        {"double overflow", [] { return static_cast<long double>(FpToDouble(1e309L * One())); }, typeid(EOverflow),
         overflow},
        {"double of inf", [inf] { return static_cast<long double>(FpToDouble(inf)); }, typeid(EOverflow), overflow},
        {"double of NaN", [] { return static_cast<long double>(FpToDouble(std::nanl(""))); }, typeid(EInvalidOp),
         invalid},
    };
    for (const TFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        // 42 marks a destination that was not written. The failure has to leave the operation
        // before its result is assigned, so the value must still be 42 after the handler.
        long double destination = 42;
        try {
            destination = c.operation();
            ADD_FAILURE() << "no failure, result " << static_cast<double>(destination);
        } catch (const EMathError& e) {
            // typeid on the reference gives the class actually thrown, so a sibling or a derived
            // class does not pass as the expected one.
            EXPECT_EQ(typeid(e), c.failure);
            EXPECT_EQ(e.Message, c.message);
        }
        EXPECT_EQ(destination, 42);
    }
}

TEST_F(FloatingPoint, UnderflowInexactAndDenormalsAreNoFaults)
{
    // The product, 1e-8000, is below the smallest extended subnormal and becomes 0 without an
    // exception.
    EXPECT_EQ(FpMul(1e-4000L * One(), 1e-4000L), 0);
    // 2^-16382 is the smallest normal extended value. A quarter of it, 2^-16384, still fits as a
    // subnormal and must not be flushed to 0.
    EXPECT_GT(FpDiv(0x1p-16382L * One(), 4), 0); // an extended subnormal
    EXPECT_EQ(FpToDouble(1e-400L * One()), 0);
    // 2^-1074 is the smallest positive double, so it survives the conversion, while 1e-400 in the
    // line before is too small and gives 0.
    EXPECT_EQ(FpToDouble(0x1p-1074L * One()), std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(FpAdd(std::numeric_limits<double>::denorm_min(), Zero()), 0x1p-1074L);
    EXPECT_NO_THROW(FpDiv(One(), 3));
}

TEST_F(FloatingPoint, FlagsFromEarlierOperationsDoNotLeak)
{
    FpClearFlags();
    (void)FpMulStep(Largest(), 2);
    // The step left its overflow flag standing and threw nothing. Were that flag still seen by the
    // FpAdd that follows, a harmless 1 + 2 would throw EOverflow.
    EXPECT_EQ(FpFaults(), FpOverflow);
    EXPECT_EQ(FpAdd(One(), 2), 3); // a checked operation starts from clear flags
    FpClearFlags();
    EXPECT_EQ(FpFaults(), 0u);
}

TEST_F(FloatingPoint, UnfoldedStepsCollectTheirFaults)
{
    FpClearFlags();
    (void)FpDivStep(Zero(), Zero());
    (void)FpDivStep(One(), Zero());
    // Flags add up over several steps: 0/0 sets invalid, 1/0 sets zero divide, and neither clears
    // the other. Callers must therefore clear them before a new series.
    EXPECT_EQ(FpFaults(), FpInvalid | FpZeroDivide);
    FpClearFlags();
    (void)FpDivStep(0.0L, 0.0L); // known to the compiler, still executed
    EXPECT_EQ(FpFaults(), FpInvalid);
    FpClearFlags();
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4; rounding halves up would
    // give 3 for the first.
    EXPECT_EQ(FpRoundToInt64(2.5L * One()), 2);
    EXPECT_EQ(FpRoundToInt64(3.5L * One()), 4);
    EXPECT_EQ(FpRoundToInt64(-0.5L * One()), 0);
    EXPECT_EQ(FpRoundToInt64(-2.5L * One()), -2);
    // The half at the end needs more digits than a double holds, so the value must stay long
    // double up to the rounding. The tie then goes from the odd ...999 to the even 10^18.
    EXPECT_EQ(FpRoundToInt64(999999999999999999.5L * One()), 1000000000000000000);
}

TEST_F(FloatingPoint, ThrowFaultOrder)
{
    EXPECT_NO_THROW(FpThrowFault(0));
    // When several flags are set, one exception is thrown: invalid comes before zero divide, and
    // zero divide before overflow.
    EXPECT_THROW(FpThrowFault(FpInvalid | FpOverflow | FpZeroDivide), EInvalidOp);
    EXPECT_THROW(FpThrowFault(FpZeroDivide | FpOverflow), EZeroDivide);
    EXPECT_THROW(FpThrowFault(FpOverflow), EOverflow);
    EXPECT_NO_THROW(FpThrowFault(0x30)); // precision and underflow bits
}

} // namespace
