// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/Wording.h"

namespace {

constexpr TWording kEnglish{
    "the pool drains: more runs out than in, and the level falls from V0 to Vmax",
    "Vin and Vout are equal: the level never changes, so it never goes from V0 to Vmax",
    "more runs out than in and the pool starts at or below Vmax: the level only falls and never reaches Vmax",
    "more runs out than in and T is not above 0: the level only falls, and only a time that passes takes it from V0 "
    "down to Vmax",
    "exact: no solution, the divisor is exactly 0",
    "15 digits: ",
    " (the exact value rounded)",
    "; the exact value rounds to ",
    ", which differs in the last digit",
    "full at ",
    "down to Vmax at ",
    "today",
    "tomorrow",
    "on ",
    "no clock time: T is negative or too long for a calendar",
    "Relation:     ",
    "Solved for ",
    "Given:        ",
    "Substituted:  ",
    "Step ",
    "Answer:       ",
    "a pipe that fills the pool in ",
    "a drain that empties the pool in ",
    "Vin - Vout is negative: the pool drains, from V0 down to Vmax",
    "together: ",
    "about ",
};

constexpr TWording kChinese{
    "池水在减少：出水比入水多，水位从 V0 降到 Vmax",
    "入水速度等于出水速度：水位不变，不会从 V0 变到 Vmax",
    "出水比入水多，开始时的水量又不高于 Vmax：水位只降不升，永远到不了 Vmax",
    "出水比入水多，T 又不大于 0：水位只降不升，只有 T 大于 0 才能从 V0 降到 Vmax",
    "精确解：无，除数恰好为 0",
    "15 位有效数字：",
    "（精确值四舍五入）",
    "；精确值四舍五入为 ",
    "，末位不同",
    "满池时间：",
    "放到 Vmax 的时间：",
    "今天",
    "明天",
    "",
    "没有时刻：T 是负数或太长",
    "关系式：",
    "解出 ",
    "已知：",
    "代入：",
    "第 ",
    "答：",
    "一根进水管注满水池用时 ",
    "一根出水管放空水池用时 ",
    "Vin - Vout 是负数：池水在减少，从 V0 降到 Vmax",
    "合计：",
    "约 ",
};

} // namespace

const TWording& WordingFor(TLanguage language)
{
    return language == TLanguage::Chinese ? kChinese : kEnglish;
}

const char* RefusalText(const TWording& wording, TRefusal reason)
{
    switch (reason) {
    case TRefusal::EqualRates:
        return wording.EqualRates;
    case TRefusal::NeverReaches:
        break;
    case TRefusal::NoTimeToFall:
        return wording.NoTimeToFall;
    }
    return wording.NeverReaches;
}
