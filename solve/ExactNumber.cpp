// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/ExactNumber.h"

#include "platform/FloatingPoint.h"

#include <cctype>

namespace {

constexpr int kSignificantDigits = 15;
// Fixed notation for decimal exponents E (|value| = 0.d1d2... x 10^E) in this range.
constexpr long kFixedLowest = -3;
constexpr long kFixedHighest = 15;

mpz_class PowerOfTen(unsigned long n)
{
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, n);
    return power;
}

// value * 10^n, n of either sign.
mpq_class Scaled(const mpq_class& value, long n)
{
    mpq_class scaled = value;
    if (n >= 0)
        scaled *= mpq_class(PowerOfTen(static_cast<unsigned long>(n)));
    else
        scaled /= mpq_class(PowerOfTen(static_cast<unsigned long>(-n)));
    return scaled;
}

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// The parts of a decimal text are taken from text[i] on, each moving i past what it takes.

// A '+' or a '-', if there is one: true for '-'.
bool TakeSign(const std::string& text, std::size_t& i)
{
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return text[i++] == '-';
    return false;
}

struct TMantissa {
    mpz_class Digits;        // all of them, as one integer: "12.50" -> 1250
    long FractionDigits = 0; // those after the separator: "12.50" -> 2
};

// Digits with at most one '.' or `separator` among them.
TMantissa TakeMantissa(const std::string& text, std::size_t& i, char separator)
{
    TMantissa mantissa;
    bool afterSeparator = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) {
            mantissa.Digits = mantissa.Digits * 10 + (text[i] - '0');
            mantissa.FractionDigits += afterSeparator ? 1 : 0;
        } else if (!afterSeparator && (text[i] == '.' || text[i] == separator)) {
            afterSeparator = true;
        } else {
            break;
        }
    }
    return mantissa;
}

// 'e' or 'E', a sign and digits, if they are there: "E-5" -> -5; 0 when they are not.
long TakeExponent(const std::string& text, std::size_t& i)
{
    if (i >= text.size() || (text[i] != 'e' && text[i] != 'E'))
        return 0;
    ++i;
    const bool negative = TakeSign(text, i);
    long exponent = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        exponent = exponent * 10 + (text[i] - '0');
    return negative ? -exponent : exponent;
}

} // namespace

mpq_class ExactDecimal(const std::string& text, char separator)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const bool negative = TakeSign(text, i);
    const TMantissa mantissa = TakeMantissa(text, i, separator);
    const long exponent = TakeExponent(text, i);
    mpq_class value = Scaled(mpq_class(mantissa.Digits), exponent - mantissa.FractionDigits);
    value.canonicalize();
    return negative ? mpq_class(-value) : value;
}

std::string FractionText(const mpq_class& value)
{
    return value.get_str();
}

std::string FifteenDigitText(const mpq_class& value, char separator)
{
    if (value == 0)
        return "0";
    const mpq_class magnitude = abs(value);
    // E with 10^(E-1) <= magnitude < 10^E, from the digit counts and then corrected.
    long exponent = static_cast<long>(mpz_sizeinbase(magnitude.get_num_mpz_t(), 10))
        - static_cast<long>(mpz_sizeinbase(magnitude.get_den_mpz_t(), 10));
    while (Scaled(magnitude, -exponent) >= 1)
        ++exponent;
    while (Scaled(magnitude, 1 - exponent) < 1)
        --exponent;

    // The 15 digits, the half rounded away from zero; 999...95 carries into a 16th digit.
    const mpq_class scaled = Scaled(magnitude, kSignificantDigits - exponent) + mpq_class(1, 2);
    mpz_class rounded = scaled.get_num() / scaled.get_den();
    if (rounded == PowerOfTen(kSignificantDigits)) {
        rounded /= 10;
        ++exponent;
    }
    std::string digits = rounded.get_str();
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const long count = static_cast<long>(digits.size());

    std::string text = value < 0 ? "-" : "";
    if (exponent >= kFixedLowest && exponent <= kFixedHighest) {
        if (exponent <= 0) {
            text += "0";
            text += separator;
            text += std::string(static_cast<std::size_t>(-exponent), '0') + digits;
        } else if (count <= exponent) {
            text += digits + std::string(static_cast<std::size_t>(exponent - count), '0');
        } else {
            text += digits.substr(0, static_cast<std::size_t>(exponent));
            text += separator;
            text += digits.substr(static_cast<std::size_t>(exponent));
        }
        return text;
    }
    text += digits.substr(0, 1);
    if (count > 1) {
        text += separator;
        text += digits.substr(1);
    }
    return text + "E" + std::to_string(exponent - 1);
}

long double ExtendedRatio(const mpq_class& ratio)
{
    if (mpz_fits_ulong_p(ratio.get_num_mpz_t()) && mpz_fits_ulong_p(ratio.get_den_mpz_t()))
        return FpDiv(static_cast<long double>(mpz_get_ui(ratio.get_num_mpz_t())),
                     static_cast<long double>(mpz_get_ui(ratio.get_den_mpz_t())));
    return static_cast<long double>(ratio.get_d());
}
