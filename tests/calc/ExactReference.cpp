// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ExactReference.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>

namespace ExactReference {

namespace {

struct TBinaryFormat {
    int significandBits;
    long lowestQuantumExponent; // exponent of the smallest subnormal
    long overflowExponent;      // magnitudes from 2^this on are out of range
};
constexpr TBinaryFormat Extended{64, -16445, 16384};
constexpr TBinaryFormat Double{53, -1074, 1024};

mpq_class PowerOfTwo(long e)
{
    mpz_class p = 1;
    if (e >= 0) {
        mpz_mul_2exp(p.get_mpz_t(), p.get_mpz_t(), static_cast<mp_bitcnt_t>(e));
        return mpq_class(p);
    }
    mpz_mul_2exp(p.get_mpz_t(), p.get_mpz_t(), static_cast<mp_bitcnt_t>(-e));
    return mpq_class(mpz_class(1), p);
}

// floor(log2(a)) for a > 0.
long FloorLog2(const mpq_class& a)
{
    // The difference of the bit lengths is the wanted exponent or one more: 3/4 gives 2 - 3 = -1,
    // which holds, while 4/7 gives 3 - 3 = 0 and is lowered to -1.
    const long e = static_cast<long>(mpz_sizeinbase(a.get_num_mpz_t(), 2))
        - static_cast<long>(mpz_sizeinbase(a.get_den_mpz_t(), 2));
    return a >= PowerOfTwo(e) ? e : e - 1;
}

// The integer nearest to x >= 0, ties to even.
mpz_class RoundToInteger(const mpq_class& x)
{
    mpz_class q;
    mpz_class r;
    mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), x.get_num_mpz_t(), x.get_den_mpz_t());
    const int half = cmp(mpz_class(2 * r), x.get_den());
    if (half > 0 || (half == 0 && mpz_odd_p(q.get_mpz_t())))
        ++q;
    return q;
}

std::optional<mpq_class> Round(const mpq_class& x, const TBinaryFormat& format)
{
    if (x == 0)
        return mpq_class(0);
    const mpq_class a = abs(x);
    const long quantum = std::max(FloorLog2(a) - (format.significandBits - 1), format.lowestQuantumExponent);
    mpq_class rounded = mpq_class(RoundToInteger(a / PowerOfTwo(quantum))) * PowerOfTwo(quantum);
    if (rounded >= PowerOfTwo(format.overflowExponent))
        return std::nullopt;
    return x < 0 ? mpq_class(-rounded) : rounded;
}

// value * 10^n, by the same factor decomposition as the code (10^(n mod 32), 10^(32 ...),
// 10^(512 ...), with 10^4608 repeated beyond the tables), each step rounded.
std::optional<mpq_class> Scale(mpq_class value, long long n)
{
    const bool up = n >= 0;
    long long m = up ? n : -n;
    auto apply = [&](long k) -> bool {
        const mpq_class f = ExtendedPowerOfTen(k);
        auto r = RoundExtended(up ? mpq_class(value * f) : mpq_class(value / f));
        if (!r)
            return false;
        value = *r;
        return true;
    };
    if (m % 32 != 0 && !apply(static_cast<long>(m % 32)))
        return std::nullopt;
    if ((m / 32) % 16 != 0 && !apply(static_cast<long>(32 * ((m / 32) % 16))))
        return std::nullopt;
    long long big = m / 512;
    while (big > 9 && value != 0) {
        if (!apply(512L * 9))
            return std::nullopt;
        big -= 9;
    }
    if (value != 0 && big != 0 && big <= 9 && !apply(static_cast<long>(512 * big)))
        return std::nullopt;
    return value;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One run of digits from text[i] on, i moved past it, accumulated as acc = acc * 10 + digit with
// both steps rounded to the extended format; acc becomes nullopt once a step overflows. The
// number of digits.
long long AccumulateDigits(const std::string& text, std::size_t& i, std::optional<mpq_class>& acc)
{
    long long count = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++count) {
        if (acc)
            acc = RoundExtended(*acc * 10);
        if (acc)
            acc = RoundExtended(*acc + (text[i] - '0'));
    }
    return count;
}

// The exponent from text[i] on, i moved past it: 0 without one; its value built digit by digit,
// the reading stopping once it reaches 500.
long long ReadExponent(const std::string& text, std::size_t& i)
{
    if (i >= text.size() || (text[i] != 'E' && text[i] != 'e'))
        return 0;
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long exponent = 0;
    while (i < text.size() && IsDigit(text[i]) && exponent < 500)
        exponent = exponent * 10 + (text[i++] - '0');
    return negative ? -exponent : exponent;
}

// The decimal exponent E with 10^(E-1) <= a < 10^E, found by exact comparison; a is |value|.
long DecimalExponent(const mpq_class& a, double value)
{
    long e = static_cast<long>(std::floor(std::log10(std::fabs(value)))) + 1;
    while (a >= PowerOfTen(e))
        ++e;
    while (a < PowerOfTen(e - 1))
        --e;
    return e;
}

// The 18 digits rounded to 15, half up on the 16th and carrying to the left, trailing zeros
// dropped; a carry out of the first digit leaves "1" and raises e.
std::string FifteenDigits(std::string digits, long& e)
{
    const bool up = digits[15] >= '5';
    digits.resize(15);
    if (up) {
        int k = 14;
        while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9')
            digits[static_cast<std::size_t>(k--)] = '0';
        if (k < 0) {
            digits = "1";
            ++e;
        } else {
            ++digits[static_cast<std::size_t>(k)];
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    return digits;
}

// The digits d1 d2 ... of 0.d1 d2 ... x 10^e in fixed notation (for -3 <= e <= 15) or scientific
// notation, after the sign.
std::string Layout(const std::string& sign, const std::string& digits, long e, char separator)
{
    std::string text = sign;
    const long k = static_cast<long>(digits.size());
    if (e >= -3 && e <= 15) {
        if (e >= 1) {
            std::string integer = digits.substr(0, static_cast<std::size_t>(std::min(e, k)));
            integer.append(static_cast<std::size_t>(std::max(0L, e - k)), '0');
            text += integer;
            if (k > e)
                text += separator + digits.substr(static_cast<std::size_t>(e));
        } else {
            text += "0";
            text += separator;
            text += std::string(static_cast<std::size_t>(-e), '0') + digits;
        }
    } else {
        text += digits.substr(0, 1);
        if (k > 1)
            text += separator + digits.substr(1);
        text += "E" + std::to_string(e - 1);
    }
    return text;
}

} // namespace

std::optional<mpq_class> RoundExtended(const mpq_class& x)
{
    return Round(x, Extended);
}

std::optional<mpq_class> RoundDouble(const mpq_class& x)
{
    return Round(x, Double);
}

mpq_class PowerOfTen(long k)
{
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(k < 0 ? -k : k));
    return k < 0 ? mpq_class(mpz_class(1), p) : mpq_class(p);
}

// The rounded power is dereferenced untested, so 10^k must lie within the extended range; Scale
// asks for 4608 at most.
mpq_class ExtendedPowerOfTen(long k)
{
    static std::map<long, mpq_class> cache;
    auto it = cache.find(k);
    if (it == cache.end())
        it = cache.emplace(k, *RoundExtended(PowerOfTen(k))).first;
    return it->second;
}

mpq_class FromLongDouble(long double x)
{
    assert(std::isfinite(x));
    // The 80-bit layout: 64-bit significand, then sign and 15-bit biased exponent.
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof bytes);
    std::uint64_t significand;
    std::memcpy(&significand, bytes, 8);
    const unsigned signExponent = bytes[8] | (static_cast<unsigned>(bytes[9]) << 8);
    const long biased = signExponent & 0x7FFF;
    // The significand is read as an integer, hence the extra 63: 1.0 is 2^63 with biased exponent
    // 16383, giving 2^63 * 2^-63. A biased exponent of 0 has the same scale as 1.
    const long exponent = (biased == 0 ? 1 : biased) - 16383 - 63;
    mpq_class value = mpq_class(mpz_class(static_cast<unsigned long>(significand))) * PowerOfTwo(exponent);
    return (signExponent & 0x8000) ? mpq_class(-value) : value;
}

mpq_class FromDouble(double x)
{
    // Widening to long double is exact, so one decoder serves both types.
    return FromLongDouble(x);
}

double ToDouble(const mpq_class& x)
{
    // mpq_get_d truncates; for a value that is a double, truncation is exact.
    const double d = x.get_d();
    assert(FromDouble(d) == x);
    return d;
}

TReading Read(const std::string& text, char separator)
{
    TReading reading;
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size && text[i] == ' ')
        ++i;
    if (i < size && (text[i] == '+' || text[i] == '-'))
        reading.negative = text[i++] == '-';

    std::optional<mpq_class> acc = mpq_class(0);
    const std::size_t numberStart = i;
    AccumulateDigits(text, i, acc);
    long long fraction = 0;
    if (i < size && text[i] == separator) {
        ++i;
        fraction = AccumulateDigits(text, i, acc);
    }
    if (i == numberStart)
        return reading;

    const long long exponent = ReadExponent(text, i);
    while (i < size && text[i] == ' ')
        ++i;
    if (i != size || !acc)
        return reading;

    const auto scaled = Scale(*acc, exponent - fraction);
    if (!scaled)
        return reading;
    reading.valid = true;
    reading.value = reading.negative ? mpq_class(-*scaled) : *scaled;
    return reading;
}

std::string Write(double value, char separator)
{
    if (value == 0)
        return "0";
    const mpq_class a = abs(FromDouble(value));
    long e = DecimalExponent(a, value);

    // 18 digits: a * 10^(18 - E) by the rounded factors, then to an integer, ties to even.
    mpz_class n = RoundToInteger(*Scale(a, 18 - e));
    if (n >= PowerOfTen(18)) {
        n = RoundToInteger(*RoundExtended(mpq_class(n, 10)));
        ++e;
    }
    const std::string digits = n.get_str();
    assert(digits.size() == 18);

    const std::string fifteen = FifteenDigits(digits, e);
    return Layout(value < 0 ? "-" : "", fifteen, e, separator);
}

TSolved Solve(TTarget target, const TPool& pool)
{
    TSolved solved;
    // One rounding step; after the first fault the remaining steps do not matter.
    auto rounded = [&](std::optional<mpq_class> (*round)(const mpq_class&), const mpq_class& x) -> mpq_class {
        const auto r = solved.fault ? std::optional<mpq_class>(0) : round(x);
        solved.fault = solved.fault || !r;
        return r.value_or(0);
    };
    auto dbl = [&](const mpq_class& x) { return rounded(RoundDouble, x); };
    auto ext = [&](const mpq_class& x) { return rounded(RoundExtended, x); };
    auto quotient = [&](const mpq_class& num, const mpq_class& den) -> mpq_class {
        // GMP cannot divide by zero, so the fault is set first. A step that has faulted also
        // yields zero and may arrive here as the divisor.
        if (den == 0) {
            solved.fault = true;
            return 0;
        }
        return ext(num / den);
    };

    switch (target) {
    case TTarget::FullTime:
    case TTarget::V0:
    case TTarget::VMax: {
        const mpq_class d = dbl(ext(pool.Vin - pool.Vout));
        // Must come before the sign test: a faulted difference is zero and would otherwise be
        // reported as not filling.
        if (solved.fault)
            return solved;
        // A zero or negative difference is an answer, not a fault, and the division below then
        // always has a positive divisor.
        if (!(d > 0)) {
            solved.filled = false;
            return solved;
        }
        if (target == TTarget::FullTime) {
            solved.result = dbl(quotient(dbl(ext(pool.Vmax - pool.V0)), d));
        } else {
            const mpq_class p = dbl(ext(d * pool.T));
            solved.result = target == TTarget::V0 ? dbl(ext(pool.Vmax - p)) : dbl(ext(pool.V0 + p));
        }
        return solved;
    }
    case TTarget::Vout:
    case TTarget::Vin: {
        const mpq_class e = dbl(ext(pool.Vmax - pool.V0));
        // Unlike d and p above, q stays in extended precision for the last operation; rounding it
        // to double here could change the result. A zero pool.T ends as a fault.
        const mpq_class q = quotient(e, pool.T);
        solved.result = target == TTarget::Vout ? dbl(ext(pool.Vin - q)) : dbl(ext(q + pool.Vout));
        return solved;
    }
    }
    return solved;
}

} // namespace ExactReference
