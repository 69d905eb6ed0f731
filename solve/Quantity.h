// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The five quantities by name, in the order the window reads its fields (V0, Vmax, Vout, Vin,
// T), and what kind of value each one is.

#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class TQuantity { V0, Vmax, Vout, Vin, T };

inline constexpr std::array<TQuantity, 5> kQuantities{TQuantity::V0, TQuantity::Vmax, TQuantity::Vout, TQuantity::Vin,
                                                      TQuantity::T};

enum class TKind { Volume, Rate, Time };

// "V0", "Vmax", "Vout", "Vin", "T".
std::string_view QuantityName(TQuantity quantity);
// The quantity named `name` in any letter case ("vmax", "VIN", "t"), or nothing.
std::optional<TQuantity> QuantityNamed(std::string_view name);
TKind KindOf(TQuantity quantity);

inline std::size_t IndexOf(TQuantity quantity)
{
    return static_cast<std::size_t>(quantity);
}
