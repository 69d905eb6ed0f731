// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/Locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

TLanguage LocaleLanguage()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return std::strncmp(value, "zh", 2) == 0 ? TLanguage::Chinese : TLanguage::English;
    }
    return TLanguage::English;
}

char LocaleDecimalSeparator()
{
    char separator = '.';
    if (std::setlocale(LC_NUMERIC, "")) {
        const char* point = std::localeconv()->decimal_point;
        if (point && std::strlen(point) == 1)
            separator = point[0];
    }
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}
