// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/PoolTexts.h"

#include "calc/QuantityText.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

bool SameBits(const TPoolDatas& a, const TPoolDatas& b)
{
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): five doubles without padding, bit for bit
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(PoolTexts, SampleIsWrittenInFieldOrder)
{
    EXPECT_EQ(WritePoolTexts(SamplePoolDatas), (TPoolTexts{"10", "20", "2", "4", "0"}));
}

TEST(PoolTexts, TypedTextsAreRewrittenInTheStandardForm)
{
    TPoolDatas datas{};
    ReadPoolTexts({" 10 ", "2E1", "2", "4.0", "0"}, datas);
    ASSERT_TRUE(ComputeFullTime(datas));
    EXPECT_EQ(WritePoolTexts(datas), (TPoolTexts{"10", "20", "2", "4", "5"}));

    ReadPoolTexts({"0", "1", "0", "3", "0"}, datas);
    ASSERT_TRUE(ComputeFullTime(datas));
    EXPECT_EQ(WritePoolTexts(datas)[4], "0.333333333333333");
    // Read back, the shown digits are what the next command works with.
    ReadPoolTexts(WritePoolTexts(datas), datas);
    EXPECT_EQ(datas.T, 0.333333333333333);
}

// A read that fails: the fields before the failing one are stored, it and those after it are not.
struct TFailedRead {
    const char* name;
    TPoolTexts texts;
    bool overflow; // EOverflow, otherwise EConvertError
    const char* message;
    TPoolDatas after; // what datas holds afterwards, from {1, 2, 3, 4, 5}
};

constexpr TPoolDatas kBefore{1, 2, 3, 4, 5};

const TFailedRead kFailedReads[] = {
    {"a text that is no number, in the third field",
     {"10", "20", "abc", "x", "7"},
     false,
     "'abc' is not a valid floating point value",
     {10, 20, 3, 4, 5}},
    {"an empty first field", {"", "20", "2", "4", "0"}, false, "'' is not a valid floating point value", kBefore},
    {"beyond the double range, in the first field",
     {"1e400", "20", "2", "4", "0"},
     true,
     "Floating point overflow",
     kBefore},
    {"beyond the double range, negative, in the last field",
     {"0", "20", "2", "4", "-1E500"},
     true,
     "Floating point overflow",
     {0, 20, 2, 4, 5}},
};

TEST(PoolTexts, AFailedReadStopsAtItsField)
{
    for (const TFailedRead& read : kFailedReads) {
        SCOPED_TRACE(read.name);
        TPoolDatas datas = kBefore;
        try {
            ReadPoolTexts(read.texts, datas);
            ADD_FAILURE() << "read";
        } catch (const EOverflow& e) {
            EXPECT_TRUE(read.overflow);
            EXPECT_EQ(e.Message, read.message);
        } catch (const EConvertError& e) {
            EXPECT_FALSE(read.overflow);
            EXPECT_EQ(e.Message, read.message);
        }
        EXPECT_TRUE(SameBits(datas, read.after));
    }
}

TEST(PoolTexts, TinyAndNegativeZeroAreStoredAndWrittenAsZero)
{
    TPoolDatas datas{};
    ReadPoolTexts({"1e-400", "20", "2", "4", "-0"}, datas);
    EXPECT_EQ(datas.V0, 0.0);
    // A comparison with 0.0 accepts either zero, so the sign is checked by its bit; writing then
    // drops it.
    EXPECT_TRUE(std::signbit(datas.T));
    EXPECT_EQ(WritePoolTexts(datas), (TPoolTexts{"0", "20", "2", "4", "0"}));
}

TEST(PoolTexts, FollowsTheDecimalSeparator)
{
    SetDecimalSeparator(',');
    TPoolDatas datas{};
    ReadPoolTexts({"0", "1,5", "0", "3", "0"}, datas);
    ASSERT_TRUE(ComputeFullTime(datas));
    EXPECT_EQ(WritePoolTexts(datas), (TPoolTexts{"0", "1,5", "0", "3", "0,5"}));
    EXPECT_THROW(ReadPoolTexts({"1.5", "0", "0", "0", "0"}, datas), EConvertError);
    // Other tests write '.' in their texts, so the shared separator has to be set back.
    SetDecimalSeparator('.');
}

} // namespace
