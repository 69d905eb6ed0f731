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

TEST(PoolTexts, StopsAtTheFirstFieldThatIsNoNumber)
{
    const TPoolDatas before{1, 2, 3, 4, 5};
    TPoolDatas datas = before;
    try {
        ReadPoolTexts({"10", "20", "abc", "x", "7"}, datas);
        FAIL() << "read";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'abc' is not a valid floating point value");
    }
    EXPECT_TRUE(SameBits(datas, TPoolDatas{10, 20, 3, 4, 5}));

    datas = before;
    try {
        ReadPoolTexts({"", "20", "2", "4", "0"}, datas);
        FAIL() << "read";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'' is not a valid floating point value");
    }
    EXPECT_TRUE(SameBits(datas, before));
}

TEST(PoolTexts, NumberBeyondTheDoubleRangeIsAnOverflow)
{
    const TPoolDatas before{1, 2, 3, 4, 5};
    TPoolDatas datas = before;
    try {
        ReadPoolTexts({"1e400", "20", "2", "4", "0"}, datas);
        FAIL() << "read";
    } catch (const EOverflow& e) {
        EXPECT_EQ(e.Message, "Floating point overflow");
    }
    EXPECT_TRUE(SameBits(datas, before));

    datas = before;
    EXPECT_THROW(ReadPoolTexts({"0", "20", "2", "4", "-1E500"}, datas), EOverflow);
    EXPECT_TRUE(SameBits(datas, TPoolDatas{0, 20, 2, 4, 5}));
}

TEST(PoolTexts, TinyAndNegativeZeroAreStoredAndWrittenAsZero)
{
    TPoolDatas datas{};
    ReadPoolTexts({"1e-400", "20", "2", "4", "-0"}, datas);
    EXPECT_EQ(datas.V0, 0.0);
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
    SetDecimalSeparator('.');
}

} // namespace
