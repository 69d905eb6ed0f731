// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The decimal separator of a locale as one byte: the first character of its decimal point, or
// "." when the decimal point is longer than one character or is not a single-byte character.
//   German -> ','    English -> '.'

class QLocale;

char DecimalSeparatorOf(const QLocale& locale);
