// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/Exceptions.h"

EConvertError EConvertError::InvalidFloat(const std::string& text)
{
    EConvertError failure(InvalidFloatMessage(text));
    // These stay false and empty when the exception is built from a plain message.
    failure.FQuotesText = true;
    failure.FQuotedText = text;
    return failure;
}

std::string EConvertError::InvalidFloatMessage(const std::string& quoted)
{
    return "'" + quoted + "' is not a valid floating point value";
}

EResNotFound EResNotFound::ForResource(const std::string& name)
{
    return EResNotFound("Resource " + name + " not found");
}

EIniFileException EIniFileException::UnableToWrite(const std::string& path)
{
    return EIniFileException("Unable to write to " + path);
}
