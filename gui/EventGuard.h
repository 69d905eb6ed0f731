// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The event-handler guard. Every binding of a control's event to a handler goes through Bind,
// which runs the handler inside a try block and hands whatever it throws, with the control as
// sender, to the failure handler: no exception ever crosses a Qt frame, and the program goes on
// with the next event.
//
//   Bind(BtnSample, &QPushButton::clicked, [this](QObject* Sender) { BtnSampleClick(Sender); });
//
// The application object installs its HandleException as the failure handler while it exists;
// without one, a failure is dropped.

#include <QObject>

#include <exception>
#include <functional>
#include <utility>

using TFailureHandler = std::function<void(QObject* sender, std::exception_ptr failure)>;

// Installs `handler` (an empty one removes it) and returns the one it replaces.
TFailureHandler SetFailureHandler(TFailureHandler handler);

// Hands `failure` to the failure handler.
void HandleFailure(QObject* sender, std::exception_ptr failure) noexcept;

// Runs `handler` and passes any failure to the failure handler.
template <class Handler> void RunGuarded(QObject* sender, Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        HandleFailure(sender, std::current_exception());
    }
}

// Connects `signal` of `sender` to a notify-event handler taking the sender.
template <class Sender, class Signal, class Handler> void Bind(Sender* sender, Signal signal, Handler handler)
{
    QObject::connect(sender, signal, sender,
                     [sender, handler] { RunGuarded(sender, [&] { handler(static_cast<QObject*>(sender)); }); });
}
