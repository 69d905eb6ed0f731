// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/EventGuard.h"

namespace {

TFailureHandler& FailureHandler()
{
    static TFailureHandler handler;
    return handler;
}

} // namespace

TFailureHandler SetFailureHandler(TFailureHandler handler)
{
    return std::exchange(FailureHandler(), std::move(handler));
}

void HandleFailure(QObject* sender, std::exception_ptr failure) noexcept
{
    if (const TFailureHandler& handler = FailureHandler())
        handler(sender, std::move(failure));
}
