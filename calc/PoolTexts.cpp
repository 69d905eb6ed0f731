// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/PoolTexts.h"

#include "calc/QuantityText.h"

void ReadPoolTexts(const TPoolTexts& texts, TPoolDatas& datas)
{
    // Index i pairs with texts[i]: texts[2] sets Vout, texts[3] sets Vin.
    double* const quantities[] = {&datas.V0, &datas.Vmax, &datas.Vout, &datas.Vin, &datas.T};
    for (std::size_t i = 0; i < texts.size(); ++i)
        *quantities[i] = StoreQuantity(TextToQuantity(texts[i]));
}

TPoolTexts WritePoolTexts(const TPoolDatas& datas)
{
    // All entries are strings, so a swapped pair would still compile.
    return {QuantityToText(datas.V0), QuantityToText(datas.Vmax), QuantityToText(datas.Vout), QuantityToText(datas.Vin),
            QuantityToText(datas.T)};
}
