// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The failure classes of the application. Every failure the program raises is an Exception (or a
// class below it) carrying the text that the error display shows; what() returns that same text.
// The floating-point failures carry their fixed messages from construction, so a message is
// spelt in exactly one place. This header says nothing about how failures are shown.

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : Message(std::move(message)) { }
    const char* what() const noexcept override { return Message.c_str(); }

    std::string Message;
};

// A text that is not a number: "'<text>' is not a valid floating point value", the whole text
// in the message however long it is. The text itself is kept as well, so that a display can
// quote it in a shorter form (QuotedText() is empty for a failure not made by InvalidFloat).
class EConvertError : public Exception {
public:
    using Exception::Exception;
    static EConvertError InvalidFloat(const std::string& text);
    static std::string InvalidFloatMessage(const std::string& quoted);

    bool QuotesText() const { return FQuotesText; }
    const std::string& QuotedText() const { return FQuotedText; }

private:
    bool FQuotesText = false;
    std::string FQuotedText;
};

// Faults reported by the processor, as opposed to checks made by the program.
class EExternal : public Exception {
public:
    using Exception::Exception;
};

class EMathError : public EExternal {
public:
    using EExternal::EExternal;
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") { }
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") { }
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") { }
};

class EUnderflow : public EMathError {
public:
    EUnderflow() : EMathError("Floating point underflow") { }
};

// The silent failure: ends a handler without anything being shown.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") { }
};

// A window's stored layout is missing: "Resource <name> not found".
class EResNotFound : public Exception {
public:
    using Exception::Exception;
    static EResNotFound ForResource(const std::string& name);
};

// The settings file could not be written: "Unable to write to <path>".
class EIniFileException : public Exception {
public:
    using Exception::Exception;
    static EIniFileException UnableToWrite(const std::string& path);
};
