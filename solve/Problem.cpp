// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/Problem.h"

#include "calc/QuantityText.h"
#include "platform/Exceptions.h"
#include "platform/FloatingPoint.h"
#include "solve/ExactNumber.h"
#include "solve/Usage.h"

#include <optional>

namespace {

std::string FormName(TValueForm form)
{
    switch (form) {
    case TValueForm::Number:
        return "a number";
    case TValueForm::Volume:
        return "a volume";
    case TValueForm::Rate:
        return "a rate";
    case TValueForm::Time:
        return "a time";
    case TValueForm::Fills:
        return "a filling time";
    case TValueForm::Empties:
        break;
    }
    return "an emptying time";
}

std::string Expected(TQuantity quantity)
{
    switch (quantity) {
    case TQuantity::V0:
    case TQuantity::Vmax:
        return "a volume such as 12m3, 500L or 80gal";
    case TQuantity::Vout:
        return "a rate such as 15L/min, or empties:TIME";
    case TQuantity::Vin:
        return "a rate such as 15L/min, or fills:TIME";
    case TQuantity::T:
        break;
    }
    return "a time such as 90min, 2h30min or 2:30";
}

bool Belongs(TValueForm form, TQuantity quantity)
{
    if (form == TValueForm::Number)
        return true;
    switch (quantity) {
    case TQuantity::V0:
    case TQuantity::Vmax:
        return form == TValueForm::Volume;
    case TQuantity::Vout:
        return form == TValueForm::Rate || form == TValueForm::Empties;
    case TQuantity::Vin:
        return form == TValueForm::Rate || form == TValueForm::Fills;
    case TQuantity::T:
        break;
    }
    return form == TValueForm::Time;
}

void NoteUnit(const TUnit*& working, const TUnit* unit)
{
    if (!working && unit)
        working = unit;
}

TWorkingUnits WorkingUnitsOf(const std::vector<TParsedValue>& values)
{
    TWorkingUnits units;
    for (const TParsedValue& parsed : values) {
        const TValueText& value = parsed.Value;
        if (value.Form == TValueForm::Volume || value.Form == TValueForm::Rate)
            NoteUnit(units.Volume, value.Parts.front().Unit);
        if (value.Form == TValueForm::Rate)
            NoteUnit(units.Time, value.RateTime);
        if (value.Form == TValueForm::Time || value.Form == TValueForm::Fills || value.Form == TValueForm::Empties)
            for (const TNumberPart& part : value.Parts)
                NoteUnit(units.Time, part.Unit);
    }
    return units;
}

// How many working units one `unit` is (1 for no unit: the number is in the working unit).
mpq_class RatioOf(const TUnit* unit, const TUnit* working)
{
    if (!unit || !working)
        return 1;
    return unit->Factor / working->Factor;
}

// One value, read both ways.
struct TReadValue {
    double Value;
    mpq_class Exact;
};

class TReader {
public:
    TReader(const TWorkingUnits& units, char separator) : FUnits(units), FSeparator(separator) { }

    // The sum of the parts, each converted by its ratio; stored once, as the window stores a field.
    // A sign before the first part is the sign of the whole time: -2h30min is -2.5 h.
    TReadValue Parts(const std::vector<TNumberPart>& parts, const TUnit* working, const mpq_class& extra) const
    {
        const std::size_t sign = parts.front().Text.find_first_not_of(' ');
        const bool negative = parts.size() > 1 && sign != std::string::npos && parts.front().Text[sign] == '-';
        long double sum = 0;
        mpq_class exact = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const mpq_class ratio = RatioOf(parts[i].Unit, working) * extra * (negative && i > 0 ? -1 : 1);
            long double value = ReadNumber(parts[i].Text, FSeparator);
            if (ratio != 1)
                value = FpMul(value, ExtendedRatio(ratio));
            sum = i == 0 ? value : FpAdd(sum, value);
            exact += ExactDecimal(parts[i].Text, FSeparator) * ratio;
        }
        return {StoreQuantity(sum), exact};
    }

    TReadValue Value(const TValueText& value, const TReadValue& capacity) const
    {
        switch (value.Form) {
        case TValueForm::Number:
        case TValueForm::Volume:
            return Parts(value.Parts, FUnits.Volume, 1);
        case TValueForm::Rate:
            return Parts(value.Parts, FUnits.Volume, RatioOf(FUnits.Time, value.RateTime));
        case TValueForm::Time:
            return Parts(value.Parts, FUnits.Time, 1);
        case TValueForm::Fills:
        case TValueForm::Empties:
            break;
        }
        // One pipe moves the whole capacity in the time given.
        const TReadValue time = Parts(value.Parts, FUnits.Time, 1);
        const double rate = StoreQuantity(FpDiv(capacity.Value, time.Value));
        return {rate, time.Exact == 0 ? mpq_class(0) : mpq_class(capacity.Exact / time.Exact)};
    }

private:
    TWorkingUnits FUnits;
    char FSeparator;
};

double& DatasField(TPoolDatas& datas, TQuantity quantity)
{
    double* const fields[] = {&datas.V0, &datas.Vmax, &datas.Vout, &datas.Vin, &datas.T};
    return *fields[IndexOf(quantity)];
}

TReadValue Capacity(const TProblem& problem)
{
    const TQuantity pool = WholePool(problem);
    return {pool == TQuantity::V0 ? problem.Datas.V0 : problem.Datas.Vmax, problem.Exact[IndexOf(pool)]};
}

} // namespace

TQuantity WholePool(const TProblem& problem)
{
    if (problem.Unknown != TQuantity::V0
        && problem.Exact[IndexOf(TQuantity::V0)] > problem.Exact[IndexOf(TQuantity::Vmax)])
        return TQuantity::V0;
    return TQuantity::Vmax;
}

long double ReadNumber(const std::string& text, char separator)
{
    try {
        return TextToQuantity(text);
    } catch (const EConvertError&) {
        if (separator == '.')
            throw;
        SetDecimalSeparator('.');
        std::optional<long double> value;
        try {
            value = TextToQuantity(text);
        } catch (const EConvertError&) { }
        SetDecimalSeparator(separator);
        if (!value)
            throw;
        return *value;
    }
}

TProblem ParseProblem(const TCommandLine& line)
{
    TProblem problem;
    problem.Unknown = line.Unknown;
    for (const TGivenValue& given : line.Given) {
        TValueText value = ParseValueText(given.Text);
        if (!Belongs(value.Form, given.Quantity))
            throw TUsageError("'" + given.Argument + "' gives " + FormName(value.Form) + " where "
                              + std::string(QuantityName(given.Quantity)) + " needs " + Expected(given.Quantity));
        if ((value.Form == TValueForm::Fills || value.Form == TValueForm::Empties) && line.Unknown == TQuantity::Vmax)
            throw TUsageError("'" + given.Argument
                              + "' needs the capacity Vmax, which is the quantity to solve: give the pipe as a rate");
        problem.AnyUnit = problem.AnyUnit || value.Form != TValueForm::Number;
        problem.Values.push_back({given, std::move(value)});
    }
    problem.Units = WorkingUnitsOf(problem.Values);
    return problem;
}

void ReadValues(TProblem& problem, char separator)
{
    // Quantity by quantity in the window's order; one given more than once is the sum of its
    // values. Vmax is read before the pipes that need it.
    const TReader reader(problem.Units, separator);
    for (TQuantity quantity : kQuantities) {
        long double sum = 0;
        mpq_class exact = 0;
        std::size_t count = 0;
        double single = 0;
        for (const TParsedValue& parsed : problem.Values) {
            if (parsed.Given.Quantity != quantity)
                continue;
            const TReadValue read = reader.Value(parsed.Value, Capacity(problem));
            single = read.Value;
            sum = count == 0 ? static_cast<long double>(read.Value) : FpAdd(sum, read.Value);
            exact += read.Exact;
            ++count;
            const bool pipe = parsed.Value.Form == TValueForm::Fills || parsed.Value.Form == TValueForm::Empties;
            problem.Terms[IndexOf(quantity)].push_back(
                {parsed.Given.Text, parsed.Value.Form,
                 pipe ? reader.Parts(parsed.Value.Parts, problem.Units.Time, 1).Exact : read.Exact});
        }
        if (count == 0)
            continue;
        DatasField(problem.Datas, quantity) = count == 1 ? single : StoreQuantity(sum);
        problem.Exact[IndexOf(quantity)] = exact;
    }
}
