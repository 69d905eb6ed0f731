#include "calc/QuantityText.h"

#include "calc/PowersOfTen.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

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

// The x87 setting of a text reading: FpControlWord in force and no fault flag pending, the
// caller's control word put back afterwards. Clearing the flags costs far more than reading
// them, so they are cleared only when a fault flag is actually set.
class TReadingSetting {
public:
    TReadingSetting() : saved(FpGetControlWord())
    {
        if (!FpIsControlWord(saved))
            FpSetControlWord(FpControlWord);
        ClearFaults();
    }
    ~TReadingSetting()
    {
        if (!FpIsControlWord(saved))
            FpSetControlWord(saved);
    }
    TReadingSetting(const TReadingSetting&) = delete;
    TReadingSetting& operator=(const TReadingSetting&) = delete;

    // The faults raised since construction, which are cleared.
    static unsigned ClearFaults()
    {
        const unsigned faults = FpFaults();
        if (faults != 0)
            FpClearFlags();
        return faults;
    }

private:
    unsigned short saved;
};

// The digits of a text as acc = acc * 10 + digit, each step rounded to the extended format.
// While acc stays below 2^64 every step is an integer the 64-bit significand holds exactly, so
// those steps are done in integer arithmetic with the same result; the rounded extended steps
// take over from the first digit that would leave that range.
class TDigitAccumulator {
public:
    void Add(char digit)
    {
        const auto d = static_cast<unsigned>(digit - '0');
        if (exact) {
            if (integer < ExactLimit / 10 || (integer == ExactLimit / 10 && d <= ExactLimit % 10)) {
                integer = integer * 10 + d;
                return;
            }
            exact = false;
            wide = static_cast<long double>(integer);
        }
        wide = FpAddStep(FpMulStep(wide, 10), static_cast<long double>(d));
    }

    long double Value() const { return exact ? static_cast<long double>(integer) : wide; }

private:
    static constexpr std::uint64_t ExactLimit = ~std::uint64_t{0};
    bool exact = true;
    std::uint64_t integer = 0;
    long double wide = 0;
};

// Steps 1 to 9 of reading: scans the syntax, accumulates and scales the digits; false when the
// text is not well formed. Whether the value left the extended range is in the fault flags.
bool ReadText(const std::string& text, long double& result)
{
    const char* p = text.data();
    const char* const end = p + text.size();
    const char separator = decimalSeparator;

    // 1. leading blanks; 2. sign.
    while (p != end && *p == ' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    // 3. integer digits; 4. fraction.
    const char* const numberStart = p;
    TDigitAccumulator acc;
    while (p != end && IsDigit(*p))
        acc.Add(*p++);
    long long fractionDigits = 0;
    if (p != end && *p == separator) {
        ++p;
        while (p != end && IsDigit(*p)) {
            acc.Add(*p++);
            if (fractionDigits < FractionDigitsBound)
                ++fractionDigits;
        }
    }
    // 5. at least one digit or the separator.
    if (p == numberStart)
        return false;

    // 6. exponent.
    int exponent = 0;
    if (p != end && (*p == 'E' || *p == 'e')) {
        ++p;
        bool exponentNegative = false;
        if (p != end && (*p == '+' || *p == '-')) {
            exponentNegative = *p == '-';
            ++p;
        }
        while (p != end && IsDigit(*p) && exponent < ExponentStop)
            exponent = exponent * 10 + (*p++ - '0');
        if (exponentNegative)
            exponent = -exponent;
    }

    // 7. trailing blanks, then the end of the text.
    while (p != end && *p == ' ')
        ++p;
    if (p != end)
        return false;

    // 8. scale; 9. sign.
    result = PowersOfTen::Scale(acc.Value(), exponent - fractionDigits);
    if (negative)
        result = -result;
    return true;
}

// The 18 significant digits of a decimal form, rounded to nearest from the exact magnitude.
constexpr std::uint64_t TenPow15 = 1'000'000'000'000'000ULL;
constexpr std::uint64_t TenPow18 = 1'000'000'000'000'000'000ULL;
constexpr int DecimalFormDigits = 18;
constexpr int TextDigits = 15;
// Fixed notation covers decimal exponents -3 ... 15 (0.0001 up to below 1E15).
constexpr int FixedLowest = -3;
constexpr int FixedHighest = 15;

struct TDecimalForm {
    int exponent;                  // |value| = 0.d1 d2 ... x 10^exponent
    char digits[TextDigits];       // d1 ... dk, d1 non-zero, no trailing zeros
    int count;                     // k, 1 ... 15
};

// Steps 2 to 4 of writing: decimal exponent, 18 digits, rounded to 15 digits.
TDecimalForm DecimalForm(double magnitude)
{
    TDecimalForm form{};
    int exponent = PowersOfTen::DecimalExponent(magnitude);

    // 2. digits of magnitude * 10^(18 - E), rounded to an integer, ties to even.
    long double scaled = FpRoundToInteger(PowersOfTen::Scale(magnitude, DecimalFormDigits - exponent));
    if (scaled >= static_cast<long double>(TenPow18)) {
        scaled = FpRoundToInteger(FpDivStep(scaled, 10));
        ++exponent;
    }
    const auto eighteen = static_cast<std::uint64_t>(scaled);

    // 3. round half up at the 16th digit; a carry out of the first digit gives 1 and E + 1.
    std::uint64_t fifteen = eighteen / 1000;
    if (eighteen % 1000 >= 500)
        ++fifteen;
    if (fifteen == TenPow15) {
        fifteen /= 10;
        ++exponent;
    }

    // 4. the digits without trailing zeros.
    int count = TextDigits;
    while (fifteen % 10 == 0) {
        fifteen /= 10;
        --count;
    }
    for (int i = count - 1; i >= 0; --i) {
        form.digits[i] = static_cast<char>('0' + fifteen % 10);
        fifteen /= 10;
    }
    form.exponent = exponent;
    form.count = count;
    return form;
}

void AppendFixed(std::string& out, const TDecimalForm& form, char separator)
{
    const int e = form.exponent;
    if (e >= 1) {
        for (int i = 0; i < e; ++i)
            out += i < form.count ? form.digits[i] : '0';
        if (form.count > e) {
            out += separator;
            out.append(form.digits + e, form.digits + form.count);
        }
        return;
    }
    out += '0';
    out += separator;
    out.append(static_cast<std::size_t>(-e), '0');
    out.append(form.digits, form.digits + form.count);
}

void AppendScientific(std::string& out, const TDecimalForm& form, char separator)
{
    out += form.digits[0];
    if (form.count > 1) {
        out += separator;
        out.append(form.digits + 1, form.digits + form.count);
    }
    out += 'E';
    const int power = form.exponent - 1;
    if (power < 0)
        out += '-';
    out += std::to_string(power < 0 ? -power : power);
}

} // namespace

void SetDecimalSeparator(char c)
{
    decimalSeparator = c;
}

long double TextToQuantity(const std::string& text)
{
    const TReadingSetting setting;
    long double value = 0;
    const bool wellFormed = ReadText(text, value);
    // 10. leaving the extended range anywhere makes the text not valid; 11. its flags are cleared.
    const unsigned faults = TReadingSetting::ClearFaults();
    if (!wellFormed || (faults & (FpOverflow | FpInvalid)) != 0)
        throw EConvertError::InvalidFloat(text);
    return value;
}

double StoreQuantity(long double value)
{
    return FpToDouble(value);
}

std::string QuantityToText(double value)
{
    // 1. zero, infinities, NaN.
    if (value == 0)
        return "0";
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    const TDecimalForm form = DecimalForm(std::fabs(value));
    const char separator = decimalSeparator;
    std::string out;
    out.reserve(32);
    if (value < 0)
        out += '-';
    // 5. fixed notation; 6. scientific notation.
    if (form.exponent >= FixedLowest && form.exponent <= FixedHighest)
        AppendFixed(out, form, separator);
    else
        AppendScientific(out, form, separator);
    return out;
}
