// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>

namespace {

struct MessageCase {
    const char* name;
    // The throw sits inside a callable, so the table can be built without throwing and the loop
    // raises each failure inside its own try.
    std::function<void()> raise;
    std::string message;
};

// Every failure is caught as Exception, and its what() is the message the error display shows.
TEST(Exceptions, MessagesAsShownToTheUser)
{
    const MessageCase cases[] = {
        {"invalid op", [] { throw EInvalidOp(); }, "Invalid floating point operation"},
        {"zero divide", [] { throw EZeroDivide(); }, "Floating point division by zero"},
        {"overflow", [] { throw EOverflow(); }, "Floating point overflow"},
        {"underflow", [] { throw EUnderflow(); }, "Floating point underflow"},
        {"convert", [] { throw EConvertError::InvalidFloat(" 1 000 "); },
         "' 1 000 ' is not a valid floating point value"},
        {"convert empty", [] { throw EConvertError::InvalidFloat(""); }, "'' is not a valid floating point value"},
        {"resource", [] { throw EResNotFound::ForResource("TFrmMain"); }, "Resource TFrmMain not found"},
        {"ini", [] { throw EIniFileException::UnableToWrite("/opt/calc.ini"); }, "Unable to write to /opt/calc.ini"},
    };
    for (const auto& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << c.name << ": nothing thrown";
        } catch (const Exception& e) {
            // Message and what() are checked separately, so a class that fills only one of them
            // fails here.
            EXPECT_EQ(e.Message, c.message) << c.name;
            EXPECT_STREQ(e.what(), c.message.c_str()) << c.name;
        }
    }
}

// The family of failures: a handler that catches a class catches every class below it, which
// takes a public base that is not ambiguous (a pointer converts).
template <class Base, class... Derived> constexpr bool kAllDerive = (std::is_convertible_v<Derived*, Base*> && ...);
static_assert(kAllDerive<std::exception, Exception>);
static_assert(kAllDerive<Exception, EConvertError, EExternal, EAbort, EResNotFound, EIniFileException>);
static_assert(kAllDerive<EExternal, EMathError>);
static_assert(kAllDerive<EMathError, EInvalidOp, EZeroDivide, EOverflow, EUnderflow>);
// A conversion failure is no floating-point fault, and a floating-point fault is no conversion failure.
static_assert(!kAllDerive<EMathError, EConvertError> && !kAllDerive<EConvertError, EMathError>);

} // namespace
