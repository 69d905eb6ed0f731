// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The two caption sets of the calculation area: the labels of the five fields and the captions
// of the six buttons, in the order they are applied (V0, Vin, Vout, Vmax, T labels; T, V0, Vin,
// Vout, VMax, sample buttons). The stored layout carries initial texts of its own that are
// replaced before the window is first shown.

#include <array>

struct TCaptionSet {
    const char* LabelV0;
    const char* LabelVin;
    const char* LabelVout;
    const char* LabelVmax;
    const char* LabelT;
    const char* ComputeFullTime;
    const char* ComputeV0;
    const char* ComputeVin;
    const char* ComputeVout;
    const char* ComputeVMax;
    const char* Sample;
};

inline constexpr TCaptionSet kChineseCaptions{"池子的初始容量V0",       "入水速度Vin",         "放水速度Vout",
                                              "池子的最大容量Vmax",     "装满时间T",           "计算装满时间T",
                                              "计算初始容量V0",         "计算入水速度Vin",     "计算放水速度Vout",
                                              "计算池子的最大容量VMax", "例子数据Sample Datas"};

inline constexpr TCaptionSet kEnglishCaptions{"Pool Init V0",
                                              "In Water Vin",
                                              "Out Water Vout",
                                              "Pools Max Vmax",
                                              "Full Time T",
                                              "Compute Full Time T",
                                              "Compute Init V0",
                                              "Compute In Water Vin",
                                              "Compute Out Water Vout",
                                              "Compute Max Pool Size VMax",
                                              "Sample Datas"};
