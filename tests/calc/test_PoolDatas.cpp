// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/PoolDatas.h"

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <typeinfo>

// Found by argument lookup from the assertion messages, so beside TPoolDatas.
static std::ostream& operator<<(std::ostream& out, const TPoolDatas& d)
{
    // Printed with the stream's default six digits, so records that differ in their last bits can
    // look equal in a message.
    return out << "{V0 " << d.V0 << ", Vmax " << d.Vmax << ", Vout " << d.Vout << ", Vin " << d.Vin << ", T " << d.T
               << "}";
}

namespace {

constexpr double Max = std::numeric_limits<double>::max();

// Comparing bytes tells -0.0 from 0.0, which == on the fields would not; this relies on the record
// being five doubles without padding.
bool SameBits(const TPoolDatas& a, const TPoolDatas& b)
{
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): five doubles without padding, bit for bit
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The five operations behind one signature; the three with a precondition report it.
using TOperation = std::function<bool(TPoolDatas&)>;
struct TNamedOperation {
    const char* name;
    TOperation run;
};
const TNamedOperation FullTime{"ComputeFullTime", ComputeFullTime};
const TNamedOperation V0{"ComputeV0", ComputeV0};
const TNamedOperation VMax{"ComputeVMax", ComputeVMax};
// There is no precondition to report here, so the wrapper answers true and the tables can expect
// true from a successful run of either kind.
const TNamedOperation Vout{"ComputeVout", [](TPoolDatas& d) {
                               ComputeVout(d);
                               return true;
                           }};
const TNamedOperation Vin{"ComputeVin", [](TPoolDatas& d) {
                              ComputeVin(d);
                              return true;
                          }};

struct TSolveCase {
    const char* name;
    TNamedOperation operation;
    TPoolDatas before;
    TPoolDatas after;
};

TEST(PoolDatas, SolvesTheRelation)
{
    const TPoolDatas solved{10, 20, 2, 4, 5};
    // The precondition looks at the rates and not at the volumes: going from 20 to 10 at d = 2 is
    // accepted and gives T = -5.
    const TSolveCase cases[] = {
        {"sample time", FullTime, SamplePoolDatas, solved},
        {"emptying pool", FullTime, {20, 10, 2, 4, 0}, {20, 10, 2, 4, -5}},
        {"already full", FullTime, {7, 7, 1, 2, 9}, {7, 7, 1, 2, 0}},
        {"third", FullTime, {0, 1, 0, 3, 0}, {0, 1, 0, 3, 1.0 / 3.0}},
        {"V0 back", V0, {0, 20, 2, 4, 5}, solved},
        {"Vmax back", VMax, {10, 0, 2, 4, 5}, solved},
        {"Vout back", Vout, {10, 20, 0, 4, 5}, solved},
        {"Vin back", Vin, {10, 20, 2, 0, 5}, solved},
        {"negative V0", V0, {0, 5, 2, 4, 5}, {-5, 5, 2, 4, 5}},
        {"negative time", VMax, {10, 0, 2, 4, -5}, {10, 0, 2, 4, -5}},
        {"Vout equal rates", Vout, {10, 20, 3, 3, 5}, {10, 20, 1, 3, 5}},
        {"Vin equal rates", Vin, {10, 20, 3, 3, 5}, {10, 20, 3, 5, 5}},
        {"Vout negative T", Vout, {0, 10, 9, 1, -2}, {0, 10, 6, 1, -2}},
        // Underflow is no failure: the result becomes zero or subnormal.
        {"time underflows", FullTime, {0, 1e-300, 0, 1e300, 1}, {0, 1e-300, 0, 1e300, 0}},
        {"Vin subnormal", Vin, {0, 1e-300, 0, 0, 1e10}, {0, 1e-300, 0, 1e-310, 1e10}},
    };
    for (const TSolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPoolDatas datas = c.before;
        EXPECT_TRUE(c.operation.run(datas));
        EXPECT_TRUE(SameBits(datas, c.after)) << datas << " expected " << c.after;
    }
}

TEST(PoolDatas, RoundsToDoubleOnlyWhereStored)
{
    // p = dbl(d * T): (1 + 2^-30)^2 = 1 + 2^-29 + 2^-60 loses its 2^-60 before the sum, which then
    // cancels exactly. Without the rounded p the result would keep 2^-60.
    const double d = 1 + 0x1p-30;
    TPoolDatas vmax{-1, 0, 0, d, d};
    ASSERT_TRUE(ComputeVMax(vmax));
    EXPECT_EQ(vmax.Vmax, 0x1p-29);
    TPoolDatas v0{0, 1, 0, d, d};
    ASSERT_TRUE(ComputeV0(v0));
    EXPECT_EQ(v0.V0, -0x1p-29);

    // e / T stays extended: Vin = 1/3 as a double minus 1/3 in extended is the double's own
    // rounding error, -683 / 2^65; a quotient rounded to double would give 0.
    TPoolDatas vout{0, 1, 0, 0x1.5555555555555p-2, 3};
    ComputeVout(vout);
    EXPECT_EQ(vout.Vout, -0x1.558p-56);
    // With e = -1 the quotient is negative, so Vout + e / T repeats the difference that Vin - e /
    // T gave above.
    TPoolDatas vin{0, -1, 0x1.5555555555555p-2, 0, 3};
    ComputeVin(vin);
    EXPECT_EQ(vin.Vin, -0x1.558p-56);
}

TEST(PoolDatas, PreconditionLeavesTheRecordUnchanged)
{
    // The three records have d = 0, -2 and -1e-300: a solver with a precondition needs d > 0, with
    // no tolerance around zero.
    const TPoolDatas equalRates{10, 20, 3, 3, 7};
    const TPoolDatas drainingPool{10, 20, 4, 2, 7};
    const TPoolDatas tinyNegative{10, 20, 1e-300, 0, 7};
    for (const TNamedOperation& op : {FullTime, V0, VMax}) {
        for (const TPoolDatas& before : {equalRates, drainingPool, tinyNegative}) {
            SCOPED_TRACE(op.name);
            TPoolDatas datas = before;
            EXPECT_FALSE(op.run(datas));
            EXPECT_TRUE(SameBits(datas, before)) << datas;
        }
    }
}

struct TFaultCase {
    const char* name;
    TNamedOperation operation;
    TPoolDatas before;
    // A reference, because std::type_info cannot be copied; the object that typeid yields lives
    // until the program ends.
    const std::type_info& failure;
    const char* message;
};

TEST(PoolDatas, FaultsLeaveTheRecordUnchanged)
{
    const char* const zeroDivide = "Floating point division by zero";
    const char* const invalid = "Invalid floating point operation";
    const char* const overflow = "Floating point overflow";
    // In "e beyond range Vout" the quotient 2 * Max / 3 would fit a double, so the overflow shows
    // that e itself is rounded to a double first. "d beyond range" shows the same for d, as 1 / (2
    // * Max) would be tiny. In "Vmax beyond range" p = Max still fits and the sum 2 * Max does
    // not.
    const TFaultCase cases[] = {
        {"Vin after start", Vin, SamplePoolDatas, typeid(EZeroDivide), zeroDivide},
        {"Vout after start", Vout, SamplePoolDatas, typeid(EZeroDivide), zeroDivide},
        {"Vin minus zero time", Vin, {10, 20, 2, 4, -0.0}, typeid(EZeroDivide), zeroDivide},
        {"Vout zero by zero", Vout, {5, 5, 2, 4, 0}, typeid(EInvalidOp), invalid},
        {"Vin zero by zero", Vin, {5, 5, 2, 4, -0.0}, typeid(EInvalidOp), invalid},
        {"time beyond range", FullTime, {0, 1e300, 0, 1e-300, 3}, typeid(EOverflow), overflow},
        {"d beyond range", FullTime, {0, 1, -Max, Max, 3}, typeid(EOverflow), overflow},
        {"d beyond range V0", V0, {0, 1, -Max, Max, 3}, typeid(EOverflow), overflow},
        {"e beyond range", FullTime, {-Max, Max, 0, 1, 3}, typeid(EOverflow), overflow},
        {"e beyond range Vout", Vout, {-Max, Max, 0, 1, 3}, typeid(EOverflow), overflow},
        {"e beyond range Vin", Vin, {-Max, Max, 0, 1, 3}, typeid(EOverflow), overflow},
        {"p beyond range V0", V0, {0, 1, 0, 1e200, 1e200}, typeid(EOverflow), overflow},
        {"p beyond range Vmax", VMax, {0, 1, 0, 1e200, 1e200}, typeid(EOverflow), overflow},
        {"Vmax beyond range", VMax, {Max, 1, 0, Max, 1}, typeid(EOverflow), overflow},
        {"V0 beyond range", V0, {1, -Max, 0, Max, 1}, typeid(EOverflow), overflow},
        {"Vout beyond range", Vout, {0, 1e300, 0, 1, 1e-300}, typeid(EOverflow), overflow},
        {"Vin beyond range", Vin, {0, 1e300, 0, 1, 1e-300}, typeid(EOverflow), overflow},
    };
    for (const TFaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        TPoolDatas datas = c.before;
        try {
            c.operation.run(datas);
            ADD_FAILURE() << "no failure: " << datas;
        } catch (const EMathError& e) {
            // typeid of the reference gives the class actually thrown, so a class derived from the
            // expected one fails too.
            EXPECT_EQ(typeid(e), c.failure);
            EXPECT_EQ(e.Message, c.message);
        }
        EXPECT_TRUE(SameBits(datas, c.before)) << datas;
    }
}

} // namespace
