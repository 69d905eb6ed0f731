// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/ErrorFullStop.h"

std::string WithErrorFullStop(const std::string& message)
{
    if (message.empty())
        return message;
    // In UTF-8 the first byte of a multibyte character is 0xC2 or above, so looking at the first
    // byte of the last character gives the same answer as comparing the whole character with ".".
    std::size_t last = message.size() - 1;
    while (last > 0 && (static_cast<unsigned char>(message[last]) & 0xC0) == 0x80)
        --last;
    if (static_cast<unsigned char>(message[last]) > static_cast<unsigned char>('.'))
        return message + ".";
    return message;
}
