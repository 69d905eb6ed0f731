#include "platform/Exceptions.h"

EConvertError EConvertError::InvalidFloat(const std::string& text)
{
    return EConvertError("'" + text + "' is not a valid floating point value");
}

EResNotFound EResNotFound::ForResource(const std::string& name)
{
    return EResNotFound("Resource " + name + " not found");
}

EIniFileException EIniFileException::UnableToWrite(const std::string& path)
{
    return EIniFileException("Unable to write to " + path);
}
