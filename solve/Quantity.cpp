// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/Quantity.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::array<std::string_view, 5> kNames{"V0", "Vmax", "Vout", "Vin", "T"};

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string_view QuantityName(TQuantity quantity)
{
    return kNames[IndexOf(quantity)];
}

std::optional<TQuantity> QuantityNamed(std::string_view name)
{
    for (TQuantity quantity : kQuantities)
        if (SameIgnoringCase(name, QuantityName(quantity)))
            return quantity;
    return std::nullopt;
}

TKind KindOf(TQuantity quantity)
{
    switch (quantity) {
    case TQuantity::V0:
    case TQuantity::Vmax:
        return TKind::Volume;
    case TQuantity::Vout:
    case TQuantity::Vin:
        return TKind::Rate;
    case TQuantity::T:
        break;
    }
    return TKind::Time;
}
