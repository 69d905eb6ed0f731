// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/Explanation.h"

#include "solve/ExactNumber.h"
#include "solve/Wording.h"

#include <optional>
#include <vector>

namespace {

// Continuation lines line up under the text of the first: the English labels are 14 columns
// wide; a Chinese label of three characters takes six.
constexpr std::size_t kIndent = 14;
constexpr std::size_t kChineseIndent = 6;

std::string WithoutBlanks(std::string text)
{
    std::erase(text, ' ');
    return text;
}

class TWorking {
public:
    TWorking(const TProblem& problem, TLanguage language, char separator)
        : FProblem(problem)
        , FWording(WordingFor(language))
        , FEnglish(language == TLanguage::English)
        , FSeparator(separator)
    { }

    // A short decimal as one ("2.4"), any other value as a fraction ("7/12").
    std::string Shown(const mpq_class& value) const
    {
        const std::string decimal = FifteenDigitText(value, FSeparator);
        return ExactDecimal(decimal, FSeparator) == value ? decimal : FractionText(value);
    }

    // As an operand of a product or a quotient: a fraction or a negative value in parentheses.
    std::string Operand(const mpq_class& value) const
    {
        const std::string shown = Shown(value);
        return shown.find('/') != std::string::npos || shown[0] == '-' ? "(" + shown + ")" : shown;
    }

    // As a term of a sum or a difference: a negative value in parentheses.
    std::string Term(const mpq_class& value) const
    {
        const std::string shown = Shown(value);
        return shown[0] == '-' ? "(" + shown + ")" : shown;
    }

    std::string WithUnit(const mpq_class& value, TQuantity kindOf) const
    {
        const std::string unit = WorkingUnitName(FProblem, kindOf);
        return Shown(value) + (unit.empty() ? "" : " " + unit);
    }

    const mpq_class& Exact(TQuantity quantity) const { return FProblem.Exact[IndexOf(quantity)]; }
    // A given quantity as it is substituted: with its working unit, if it has one.
    std::string Value(TQuantity quantity) const
    {
        const std::string unit = WorkingUnitName(FProblem, quantity);
        return Term(Exact(quantity)) + (unit.empty() ? "" : " " + unit);
    }

    void Line(const char* label, const std::string& text) { FText += label + text + "\n"; }
    void More(const std::string& text) { FText += std::string(FEnglish ? kIndent : kChineseIndent, ' ') + text + "\n"; }
    // "Step 2:" padded to the labels' width; "第 2 步：".
    void LabelledLine(const std::string& label, const std::string& text)
    {
        const std::size_t pad = !FEnglish ? 0 : label.size() < kIndent ? kIndent - label.size() : 1;
        FText += label + std::string(pad, ' ') + text + "\n";
    }
    void StepLine(const std::string& text)
    {
        const std::string number = std::to_string(++FSteps);
        LabelledLine(FEnglish ? FWording.Step + number + ":" : FWording.Step + number + " 步：", text);
    }

    // One given quantity, and how each of its values comes to the working units.
    void GivenLines(TQuantity quantity, bool first)
    {
        const std::string name(QuantityName(quantity));
        const std::vector<TGivenTerm>& terms = FProblem.Terms[IndexOf(quantity)];
        std::vector<std::string> lines;
        std::string sum;
        for (const TGivenTerm& term : terms) {
            lines.push_back(TermLine(name, quantity, term));
            sum += (sum.empty() ? "" : " + ") + Term(WorkingValue(term));
        }
        if (terms.size() > 1)
            lines.push_back(FWording.Sum + name + " = " + sum + " = " + WithUnit(Exact(quantity), quantity));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (first && i == 0)
                Line(FWording.Given, lines[i]);
            else
                More(lines[i]);
        }
    }

    std::string Text() const { return FText; }

private:
    static bool IsPipeTime(const TGivenTerm& term)
    {
        return term.Form == TValueForm::Fills || term.Form == TValueForm::Empties;
    }

    // One value of a given quantity in the working units: a pipe's time to fill or empty the pool
    // as the rate that takes.
    mpq_class WorkingValue(const TGivenTerm& term) const
    {
        return IsPipeTime(term) ? mpq_class(Exact(WholePool(FProblem)) / term.Exact) : term.Exact;
    }

    // One value of a given quantity as typed and in the working units:
    //   "Vin = fills:4h: a pipe that fills the pool in 4 h, Vmax / 4 h = 1 / 4 = 0.25 per h"
    //   "Vout = 20L/min = 0.02 m3/min"
    std::string TermLine(const std::string& name, TQuantity quantity, const TGivenTerm& term) const
    {
        if (IsPipeTime(term)) {
            const TQuantity pool = WholePool(FProblem);
            return name + " = " + term.Text + ": "
                + std::string(term.Form == TValueForm::Fills ? FWording.FillsPipe : FWording.EmptiesPipe)
                + WithUnit(term.Exact, TQuantity::T) + ", " + std::string(QuantityName(pool)) + " / "
                + WithUnit(term.Exact, TQuantity::T) + " = " + Operand(Exact(pool)) + " / " + Operand(term.Exact)
                + " = " + WithUnit(WorkingValue(term), quantity);
        }
        // "12m3" in the working unit is "12 m3", said once; "15L/min" as "0.015 m3/min" is said with
        // what was typed.
        const std::string inWorking = WithUnit(term.Exact, quantity);
        if (term.Form == TValueForm::Number || WithoutBlanks(inWorking) == WithoutBlanks(term.Text))
            return name + " = " + inWorking;
        return name + " = " + term.Text + " = " + inWorking;
    }

    const TProblem& FProblem;
    const TWording& FWording;
    bool FEnglish;
    char FSeparator;
    std::string FText;
    int FSteps = 0;
};

const char* SolvedFormula(TQuantity unknown)
{
    switch (unknown) {
    case TQuantity::T:
        return "T = (Vmax - V0) / (Vin - Vout)";
    case TQuantity::V0:
        return "V0 = Vmax - (Vin - Vout) * T";
    case TQuantity::Vmax:
        return "Vmax = V0 + (Vin - Vout) * T";
    case TQuantity::Vout:
        return "Vout = Vin - (Vmax - V0) / T";
    case TQuantity::Vin:
        break;
    }
    return "Vin = (Vmax - V0) / T + Vout";
}

} // namespace

std::string Explanation(const TProblem& problem, const TSolution& solution, const TAnswer& answer, TLanguage language,
                        char separator)
{
    const TWording& wording = WordingFor(language);
    TWorking w(problem, language, separator);
    const TQuantity unknown = problem.Unknown;
    const std::string name(QuantityName(unknown));

    w.Line(wording.Relation, "Vmax = V0 + (Vin - Vout) * T");
    w.LabelledLine(wording.SolvedFor + name + (language == TLanguage::English ? ":" : "："), SolvedFormula(unknown));
    bool first = true;
    for (TQuantity quantity : kQuantities) {
        if (quantity == unknown)
            continue;
        w.GivenLines(quantity, first);
        first = false;
    }

    const std::string v0 = w.Value(TQuantity::V0);
    const std::string vmax = w.Value(TQuantity::Vmax);
    const std::string vout = w.Value(TQuantity::Vout);
    const std::string vin = w.Value(TQuantity::Vin);
    const std::string t = w.Value(TQuantity::T);
    // The two differences the formulas are made of, each worked out as a step of its own.
    const mpq_class e = w.Exact(TQuantity::Vmax) - w.Exact(TQuantity::V0);
    const mpq_class d = w.Exact(TQuantity::Vin) - w.Exact(TQuantity::Vout);
    const std::string eStep = "Vmax - V0 = " + vmax + " - " + v0 + " = " + w.WithUnit(e, TQuantity::V0);
    const std::string dStep = "Vin - Vout = " + vin + " - " + vout + " = " + w.WithUnit(d, TQuantity::Vin);
    const std::string result = solution.Exact ? w.WithUnit(*solution.Exact, unknown) : wording.NoExact;
    switch (unknown) {
    case TQuantity::T:
        w.Line(wording.Substituted, "T = (" + vmax + " - " + v0 + ") / (" + vin + " - " + vout + ")");
        w.StepLine(eStep);
        w.StepLine(dStep);
        w.StepLine("T = " + w.Operand(e) + " / " + w.Operand(d) + " = " + result);
        break;
    case TQuantity::V0:
    case TQuantity::Vmax: {
        const bool start = unknown == TQuantity::V0;
        w.Line(wording.Substituted,
               start ? "V0 = " + vmax + " - (" + vin + " - " + vout + ") * " + t
                     : "Vmax = " + v0 + " + (" + vin + " - " + vout + ") * " + t);
        w.StepLine(dStep);
        const mpq_class p = d * w.Exact(TQuantity::T);
        w.StepLine("(Vin - Vout) * T = " + w.Operand(d) + " * " + t + " = " + w.WithUnit(p, TQuantity::V0));
        w.StepLine(start ? "V0 = " + vmax + " - " + w.Operand(p) + " = " + result
                         : "Vmax = " + v0 + " + " + w.Operand(p) + " = " + result);
        break;
    }
    case TQuantity::Vout:
    case TQuantity::Vin: {
        const bool out = unknown == TQuantity::Vout;
        w.Line(wording.Substituted,
               out ? "Vout = " + vin + " - (" + vmax + " - " + v0 + ") / " + t
                   : "Vin = (" + vmax + " - " + v0 + ") / " + t + " + " + vout);
        w.StepLine(eStep);
        const std::string quotient = "(Vmax - V0) / T = " + w.Operand(e) + " / " + t;
        const mpq_class& time = w.Exact(TQuantity::T);
        if (time == 0) {
            w.StepLine(quotient + ": " + wording.NoExact);
            break;
        }
        const mpq_class q = e / time;
        w.StepLine(quotient + " = " + w.WithUnit(q, unknown));
        w.StepLine(out ? "Vout = " + vin + " - " + w.Operand(q) + " = " + result
                       : "Vin = " + w.Operand(q) + " + " + vout + " = " + result);
        break;
    }
    }
    if (solution.Draining)
        w.More(wording.DrainsNote);
    w.Line(wording.Answer, name + " = " + AnswerValueText(answer));
    return w.Text();
}
