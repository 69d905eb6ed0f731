// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target: any field text through TextToQuantity, StoreQuantity and QuantityToText.
//
// Input: the first byte picks the decimal separator (even: '.', odd: ','), the rest is the text.
// Properties:
//  - reading either accepts the text or throws EConvertError, and restores the control word;
//  - storing rounds to the nearest double exactly as the processor's own conversion does, and
//    throws EOverflow exactly when that conversion would give an infinity;
//  - the written text is in the standard form (at most 15 significant digits, no trailing zeros);
//  - that text, read and stored again, is written as the same text. The one exception is the
//    text of the largest doubles, 1.79769313486232E308, which lies above the double range and
//    so overflows when stored: the same happens to a field that holds it.

#include "fuzz/FuzzCheck.h"

#include "calc/QuantityText.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The run of digits at text[i], i moved past it.
std::string TakeDigits(const std::string& text, std::size_t& i)
{
    const std::size_t start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return text.substr(start, i - start);
}

// Whether text[i] is c, i moved past it if so.
bool Take(const std::string& text, std::size_t& i, char c)
{
    if (i >= text.size() || text[i] != c)
        return false;
    ++i;
    return true;
}

// "-"? integer ("0" or no leading zero) (separator digits without trailing zero)? ("E" "-"? power)?
// with 1 to 15 significant digits in all.
bool IsStandardForm(const std::string& text, char separator)
{
    std::size_t i = 0;
    Take(text, i, '-');
    const std::string integer = TakeDigits(text, i);
    if (integer.empty() || (integer.size() > 1 && integer[0] == '0'))
        return false;
    std::string fraction;
    if (Take(text, i, separator)) {
        fraction = TakeDigits(text, i);
        if (fraction.empty() || fraction.back() == '0')
            return false;
    }
    if (Take(text, i, 'E')) {
        Take(text, i, '-');
        const std::string power = TakeDigits(text, i);
        if (power.empty() || (power.size() > 1 && power[0] == '0'))
            return false;
    }
    if (i != text.size())
        return false;
    std::string digits = integer + fraction;
    digits.erase(0, digits.find_first_not_of('0'));
    return digits.size() <= 15 && (!digits.empty() || text == "0");
}

std::string LargestText(bool negative, char separator)
{
    return std::string(negative ? "-" : "") + "1" + separator + "79769313486232E308";
}

void CheckControlWord(const std::string& text)
{
    FUZZ_CHECK(FpIsControlWord(FpGetControlWord()), "control word changed by reading " + Visible(text));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitFloatingPoint();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char separator = (data[0] & 1) != 0 ? ',' : '.';
    SetDecimalSeparator(separator);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    long double read = 0;
    try {
        read = TextToQuantity(text);
    } catch (const EConvertError& e) {
        CheckControlWord(text);
        FUZZ_CHECK(e.Message == "'" + text + "' is not a valid floating point value", Visible(e.Message));
        return 0;
    }
    CheckControlWord(text);
    FUZZ_CHECK(!std::isnan(read) && !std::isinf(read), "reading gave no finite value: " + Visible(text));

    const double reference = static_cast<double>(read);
    double stored = 0;
    try {
        stored = StoreQuantity(read);
    } catch (const EOverflow&) {
        FUZZ_CHECK(std::isinf(reference), "store overflowed for a value in range: " + Visible(text));
        return 0;
    }
    FUZZ_CHECK(!std::isinf(reference), "store did not overflow: " + Visible(text));
    FUZZ_CHECK(std::bit_cast<std::uint64_t>(stored) == std::bit_cast<std::uint64_t>(reference),
               "store did not round to nearest: " + Visible(text));

    const std::string written = QuantityToText(stored);
    FUZZ_CHECK(IsStandardForm(written, separator), Visible(text) + " written as " + Visible(written));

    long double readAgain = 0;
    try {
        readAgain = TextToQuantity(written);
    } catch (const EConvertError&) {
        FUZZ_CHECK(false, Visible(text) + " written as " + Visible(written) + ", which cannot be read");
    }
    try {
        const std::string rewritten = QuantityToText(StoreQuantity(readAgain));
        FUZZ_CHECK(rewritten == written,
                   Visible(text) + " written as " + Visible(written) + ", then as " + Visible(rewritten));
    } catch (const EOverflow&) {
        FUZZ_CHECK(written == LargestText(stored < 0, separator),
                   Visible(text) + " written as " + Visible(written) + ", which overflows when stored");
    }
    return 0;
}
