// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/QuantityText.h"

#include "calc/PowersOfTen.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

namespace {

char decimalSeparator = '.';

// An exponent stops being read once it reaches this, so 1E5000 leaves its last "0" unread.
constexpr int ExponentStop = 500;
// A longer fraction cannot change the result: even the largest extended accumulator (below
// 1.2E4932) scaled by 10^-(this) is zero. Bounding it keeps the scale arithmetic in range.
constexpr long long FractionDigitsBound = 1'000'000'000'000'000LL;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Past the blanks at p. A blank is the space character only; a tab or any other character is
// not one. A field that has blanks has one or two, a number that changes from text to text, so a
// loop's exit would be mispredicted: the first two are stepped over without a branch, and the
// loop is left to longer runs.
const char* SkipBlanks(const char* p)
{
    p += *p == ' ';
    p += *p == ' ';
    while (*p == ' ')
        ++p;
    return p;
}

// The x87 setting of a text reading. A caller whose control word already works as FpControlWord
// (the program's own, or Linux's default) keeps it: loading a different control word costs more
// than the whole reading. Any other is replaced for the reading and put back afterwards, with no
// fault flag left behind that its unmasked faults could trap on.
class TReadingSetting {
public:
    TReadingSetting() : saved(FpGetControlWord()), replaced(!FpActsAsControlWord(saved))
    {
        if (replaced) {
            FpSetControlWord(FpControlWord);
            FpTakeFaults();
        }
    }
    ~TReadingSetting()
    {
        if (replaced) {
            FpTakeFaults();
            FpSetControlWord(saved);
        }
    }
    TReadingSetting(const TReadingSetting&) = delete;
    TReadingSetting& operator=(const TReadingSetting&) = delete;

private:
    unsigned short saved;
    bool replaced;
};

// Any 19 digits make an integer below 10^19, which is below 2^64.
constexpr std::ptrdiff_t AlwaysExactDigits = 19;

// A well-formed text taken apart by ScanText: its sign, its digits and the power of ten that
// scales them. The digits are accumulated as acc = acc * 10 + digit, each step rounded to the
// extended format. While acc stays below 2^64 every step is an integer the 64-bit significand
// holds exactly, so the first AlwaysExactDigits digits are accumulated in integer arithmetic,
// with the same result (`leading`); only the digits after them need rounded steps.
struct TNumberText {
    bool negative = false;
    const char* digits = nullptr;     // the first digit, or the separator when no digit precedes it
    std::ptrdiff_t integerDigits = 0; // the digits before the separator (all, without one)
    std::ptrdiff_t digitCount = 0;    // the digits before and after it
    std::uint64_t leading = 0;
    long long scale = 0; // the power of ten: the exponent minus the number of fraction digits

    // The i-th digit's value, the separator skipped.
    int Digit(std::ptrdiff_t i) const { return digits[i + (i >= integerDigits ? 1 : 0)] - '0'; }
};

// The first AlwaysExactDigits digits of a number as an integer, taken from its one or two runs
// of digits as the scan meets them.
class TLeadingDigits {
public:
    // Past the run of digits that starts at p; those among the first AlwaysExactDigits of the
    // number are accumulated, the others only passed over.
    const char* Take(const char* p)
    {
        for (; exactLeft > 0 && IsDigit(*p); ++p, --exactLeft)
            value = value * 10 + static_cast<std::uint64_t>(*p - '0');
        while (IsDigit(*p))
            ++p;
        return p;
    }

    std::uint64_t Value() const { return value; }

private:
    std::uint64_t value = 0;
    std::ptrdiff_t exactLeft = AlwaysExactDigits;
};

// Reads the text from left to right, in the order of what it accepts: blanks, a sign, digits
// with at most one separator among them, an exponent, blanks. False as soon as it meets anything
// else. The text's terminating '\0' matches none of the characters looked for, so each step
// stops at the end of the text without a bound of its own; only a '\0' separator needs the end
// tested.
bool ScanText(const std::string& text, TNumberText& number)
{
    const char* p = text.c_str();
    const char* const end = p + text.size();

    // Blanks, then an optional sign. Most texts start without a blank, a branch they predict
    // well, and the rest of the scan then need not wait for the steps over blanks.
    if (*p == ' ')
        p = SkipBlanks(p);
    if (*p == '+' || *p == '-')
        number.negative = *p++ == '-';

    // The integer digits, then the fraction: the separator and more digits. At least one digit or
    // the separator.
    number.digits = p;
    TLeadingDigits leading;
    p = leading.Take(p);
    number.integerDigits = p - number.digits;
    long long fractionDigits = 0;
    if (*p == decimalSeparator && p != end) {
        const char* const fractionStart = ++p;
        p = leading.Take(p);
        fractionDigits = std::min(static_cast<long long>(p - fractionStart), FractionDigitsBound);
        number.digitCount = p - fractionStart;
    }
    if (p == number.digits)
        return false;
    number.digitCount += number.integerDigits;
    number.leading = leading.Value();

    // An optional exponent: "E" or "e", an optional sign, digits until its value reaches
    // ExponentStop.
    int exponent = 0;
    if (*p == 'E' || *p == 'e') {
        ++p;
        bool exponentNegative = false;
        if (*p == '+' || *p == '-')
            exponentNegative = *p++ == '-';
        for (; IsDigit(*p) && exponent < ExponentStop; ++p)
            exponent = exponent * 10 + (*p - '0');
        if (exponentNegative)
            exponent = -exponent;
    }

    // Blanks, then the end of the text.
    p = SkipBlanks(p);
    if (p != end)
        return false;
    number.scale = exponent - fractionDigits;
    return true;
}

// From this on a unit in the last place of the 64-bit significand is 32 or more, so a digit,
// at most 9, is less than half of one: acc * 10 + digit rounds to nearest back to acc * 10.
constexpr long double DigitsNoLongerCount = 0x1p68L;

// The accumulation of the digits after the exact ones, each step rounded. Once the product
// reaches DigitsNoLongerCount, adding the digit leaves it as it is, and so it does at every
// later step, as the accumulator only grows: the remaining digits only multiply it by 10.
long double AccumulateRest(const TNumberText& number)
{
    long double acc = static_cast<long double>(number.leading);
    std::ptrdiff_t i = AlwaysExactDigits;
    for (; i < number.digitCount; ++i) {
        const long double product = FpMulStep(acc, 10);
        if (product >= DigitsNoLongerCount) {
            acc = product;
            ++i;
            break;
        }
        acc = FpAddStep(product, static_cast<long double>(number.Digit(i)));
    }
    for (; i < number.digitCount; ++i)
        acc = FpMulStep(acc, 10);
    return acc;
}

// The text's sign.
long double ApplySign(const TNumberText& number, long double value)
{
    return number.negative ? -value : value;
}

// The accumulated digits scaled by the power of ten, then the sign.
long double ScaleAndSign(const TNumberText& number, long double acc)
{
    return ApplySign(number, PowersOfTen::Scale(acc, number.scale));
}

// The accumulator of digits that fit a signed integer, with the text's sign: the sign before
// the scaling, which gives the same value, as rounding to nearest is symmetric. The sign goes into
// the integer, where it costs no branch that a mix of signs would mispredict; only -0, which
// no integer holds, takes one.
long double SignedInteger(const TNumberText& number)
{
    const auto magnitude = static_cast<std::int64_t>(number.leading);
    const std::int64_t signMask = -static_cast<std::int64_t>(number.negative); // 0 or all ones
    const long double value = static_cast<long double>((magnitude ^ signMask) - signMask);
    if (magnitude == 0 && number.negative) [[unlikely]]
        return -value;
    return value;
}

// A value below 2^64 scaled by 10^n, n up to this, stays below the extended format's largest
// value (about 1.19E4932, and 2^64 * 10^4912 is about 1.8E4931), rounding included; scaling
// down cannot overflow at all, and no step on finite operands is an invalid operation.
constexpr long long FaultFreeScale = 4912;
// The 18 significant digits of a decimal form, rounded to nearest from the exact magnitude.
constexpr std::uint64_t TenPow15 = 1'000'000'000'000'000ULL;
constexpr std::uint64_t TenPow18 = 1'000'000'000'000'000'000ULL;
constexpr int DecimalFormDigits = 18;
constexpr int TextDigits = 15;
// Fixed notation covers decimal exponents -3 ... 15 (0.0001 up to below 1E15).
constexpr int FixedLowest = -3;
constexpr int FixedHighest = 15;

struct TDecimalForm {
    int exponent;            // |value| = 0.d1 d2 ... x 10^exponent
    char digits[TextDigits]; // d1 ... dk, d1 non-zero, no trailing zeros
    int count;               // k, 1 ... 15
};

// "00" ... "99": two digits per division, so that writing 15 digits takes a short chain of
// dependent divisions rather than one per digit.
constexpr auto DigitPairs = [] {
    struct {
        char chars[200];
    } pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs.chars[2 * i] = static_cast<char>('0' + i / 10);
        pairs.chars[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// The `count` (even) decimal digits of n < 10^count, leading zeros included, ending at `last`.
void WriteDigitPairs(std::uint64_t n, char* last, int count)
{
    for (; count > 0; count -= 2, n /= 100) {
        const std::size_t pair = 2 * static_cast<std::size_t>(n % 100);
        *--last = DigitPairs.chars[pair + 1];
        *--last = DigitPairs.chars[pair];
    }
}

// The 15 digits of 10^14 <= n < 10^15, in two independent halves.
void WriteFifteenDigits(std::uint64_t n, char* digits)
{
    constexpr std::uint64_t TenPow8 = 100'000'000;
    const std::uint64_t high = n / TenPow8; // 7 digits
    char highDigits[8];
    WriteDigitPairs(high, highDigits + 8, 8);
    std::copy(highDigits + 1, highDigits + 8, digits);
    WriteDigitPairs(n % TenPow8, digits + TextDigits, 8);
}

// The decimal form a finite non-zero magnitude is written from: its decimal exponent and 18
// digits, rounded to 15 digits.
TDecimalForm DecimalForm(double magnitude)
{
    TDecimalForm form{};
    int exponent = PowersOfTen::DecimalExponent(magnitude);

    // The 18 digits of magnitude * 10^(18 - E), rounded to an integer, ties to even.
    auto eighteen =
        static_cast<std::uint64_t>(FpRoundToInt64(PowersOfTen::Scale(magnitude, DecimalFormDigits - exponent)));
    if (eighteen >= TenPow18) {
        eighteen = static_cast<std::uint64_t>(FpRoundToInt64(FpDivStep(static_cast<long double>(eighteen), 10)));
        ++exponent;
    }

    // Rounded half up at the 16th digit; a carry out of the first digit gives 1 and E + 1.
    std::uint64_t fifteen = eighteen / 1000;
    if (eighteen % 1000 >= 500)
        ++fifteen;
    if (fifteen == TenPow15) {
        fifteen /= 10;
        ++exponent;
    }

    // The digits without trailing zeros.
    WriteFifteenDigits(fifteen, form.digits);
    int count = TextDigits;
    while (form.digits[count - 1] == '0')
        --count;
    form.exponent = exponent;
    form.count = count;
    return form;
}

// The characters of a written quantity, built on the stack: the longest texts, such as
// "-0.000123456789012345" and "-1.23456789012345E-308", have 22.
class TTextBuilder {
public:
    void Add(char c)
    {
        assert(length < Capacity);
        chars[length++] = c;
    }
    void Add(const char* first, const char* last)
    {
        while (first != last)
            Add(*first++);
    }
    void AddZeros(int count)
    {
        for (int i = 0; i < count; ++i)
            Add('0');
    }
    std::string Text() const { return std::string(chars, length); }

private:
    static constexpr std::size_t Capacity = 24;
    char chars[Capacity];
    std::size_t length = 0;
};

void AddFixed(TTextBuilder& out, const TDecimalForm& form, char separator)
{
    const int e = form.exponent;
    if (e >= 1) {
        const int integerDigits = std::min(e, form.count);
        out.Add(form.digits, form.digits + integerDigits);
        out.AddZeros(e - integerDigits);
        if (form.count > e) {
            out.Add(separator);
            out.Add(form.digits + e, form.digits + form.count);
        }
        return;
    }
    out.Add('0');
    out.Add(separator);
    out.AddZeros(-e);
    out.Add(form.digits, form.digits + form.count);
}

void AddScientific(TTextBuilder& out, const TDecimalForm& form, char separator)
{
    out.Add(form.digits[0]);
    if (form.count > 1) {
        out.Add(separator);
        out.Add(form.digits + 1, form.digits + form.count);
    }
    out.Add('E');
    const int power = form.exponent - 1;
    if (power < 0)
        out.Add('-');
    // |E - 1| is at most 324: three digits, without leading zeros.
    const int magnitude = power < 0 ? -power : power;
    if (magnitude >= 100)
        out.Add(static_cast<char>('0' + magnitude / 100));
    if (magnitude >= 10)
        out.Add(static_cast<char>('0' + magnitude / 10 % 10));
    out.Add(static_cast<char>('0' + magnitude % 10));
}

} // namespace

void SetDecimalSeparator(char c)
{
    decimalSeparator = c;
}

long double TextToQuantity(const std::string& text)
{
    TNumberText number;
    if (!ScanText(text, number))
        throw EConvertError::InvalidFloat(text);
    const bool fitsInteger = number.digitCount <= AlwaysExactDigits;
    const bool fitsSigned = fitsInteger && number.leading <= std::uint64_t{INT64_MAX};
    // A whole number below 2^63 is loaded exactly under any control word and cannot fault:
    // nothing to set up. Even reading the control word costs a fair part of such a reading.
    if (fitsSigned && number.scale == 0)
        return SignedInteger(number);

    const TReadingSetting setting;
    // Digits that fit the integer accumulator and a scale that cannot overflow: no step can
    // fault, so the flags need not be looked at.
    if (fitsSigned && number.scale <= FaultFreeScale)
        return PowersOfTen::Scale(SignedInteger(number), number.scale);
    if (fitsInteger && number.scale <= FaultFreeScale)
        return ScaleAndSign(number, static_cast<long double>(number.leading));
    // More digits than the integer accumulator holds, but each rounded step multiplies by 10 at
    // most: with their count added to the scale still within range, no step can fault either.
    if (const std::ptrdiff_t roundedSteps = number.digitCount - AlwaysExactDigits;
        roundedSteps <= FaultFreeScale && roundedSteps + number.scale <= FaultFreeScale)
        return ScaleAndSign(number, AccumulateRest(number));

    // Otherwise the faults of the rounded steps gather in the sticky flags: cleared once before
    // them, looked at once after them. Leaving the extended range anywhere makes the text not
    // valid; the flags it raised are cleared.
    FpTakeFaults();
    const long double value = ScaleAndSign(number, AccumulateRest(number));
    if ((FpTakeFaults() & (FpOverflow | FpInvalid)) != 0)
        throw EConvertError::InvalidFloat(text);
    return value;
}

std::string QuantityToText(double value)
{
    // Zero, infinities, NaN.
    if (value == 0)
        return "0";
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    const TDecimalForm form = DecimalForm(std::fabs(value));
    const char separator = decimalSeparator;
    TTextBuilder out;
    if (value < 0)
        out.Add('-');
    // Fixed notation in its range, scientific notation outside it.
    if (form.exponent >= FixedLowest && form.exponent <= FixedHighest)
        AddFixed(out, form, separator);
    else
        AddScientific(out, form, separator);
    return out.Text();
}
