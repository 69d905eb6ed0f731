// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The five number fields of the calculation area as texts, in the order V0, Vmax, Vout, Vin, T,
// and their passage to and from TPoolDatas. The window copies its fields in and out; everything
// that decides what a field holds is here, so it is tested without a window.

#include "calc/PoolDatas.h"

#include <array>
#include <string>

using TPoolTexts = std::array<std::string, 5>;

// Reads the fields in order; each is converted (TextToQuantity) and stored (StoreQuantity) into
// its quantity before the next is read. The first failure (EConvertError, EOverflow) leaves at
// once: the quantities before it hold their new values, that one and the later ones keep theirs.
void ReadPoolTexts(const TPoolTexts& texts, TPoolDatas& datas);

// The five quantities in the standard text form (QuantityToText).
//   SamplePoolDatas -> {"10", "20", "2", "4", "0"}
TPoolTexts WritePoolTexts(const TPoolDatas& datas);
