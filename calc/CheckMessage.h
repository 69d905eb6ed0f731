// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The message of a failed Vin > Vout check (ComputeFullTime, ComputeV0, ComputeVMax returning
// false), and its caption: one text for every program that solves the pool.

inline constexpr char kCheckMessage[] = "入水速度要大于出水速度！Vin must bigger than Vout!";
inline constexpr char kCheckCaption[] = "计算检查提示Compute Check Error";
