// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The worked solution a teacher would write: the relation, the relation solved for the unknown,
// the values given (with what each unit, pipe or sum comes to in the working units), the numbers
// substituted, each step with its result, and the answer. The steps are exact: a value that is a
// short decimal is written as one, any other as a fraction ("7/12"). Plain text, one step a line.

#include "solve/Answer.h"
#include "solve/CommandLine.h"
#include "solve/Problem.h"
#include "solve/Solving.h"

#include <string>

std::string Explanation(const TProblem& problem, const TSolution& solution, const TAnswer& answer, TLanguage language,
                        char separator);
