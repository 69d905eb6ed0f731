#include "calc/QuantityText.h"

#include "platform/Exceptions.h"

namespace {
char decimalSeparator = '.';
}

void SetDecimalSeparator(char c)
{
    decimalSeparator = c;
}

char GetDecimalSeparator()
{
    return decimalSeparator;
}

// FIXME: stubs until the reader and writer land.
long double TextToQuantity(const std::string& text)
{
    throw EConvertError::InvalidFloat(text);
}

double StoreQuantity(long double value)
{
    return static_cast<double>(value);
}

std::string QuantityToText(double value)
{
    return std::to_string(value);
}
