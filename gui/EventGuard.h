// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The event-handler guard. Every binding of a control's event to a handler goes through Bind,
// which runs the handler inside a try block and hands whatever it throws to
// Application->HandleException with the control as sender: no exception ever crosses a Qt frame,
// and the program goes on with the next event.
//
//   Bind(BtnSample, &QPushButton::clicked, [this](QObject* Sender) { BtnSampleClick(Sender); });

#include "gui/Application.h"

#include <QObject>

#include <exception>
#include <utility>

// Runs `handler` and passes any failure to the application object.
template <class Handler> void RunGuarded(QObject* sender, Handler&& handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        if (Application)
            Application->HandleException(sender, std::current_exception());
    }
}

// Connects `signal` of `sender` to a notify-event handler taking the sender.
template <class Sender, class Signal, class Handler> void Bind(Sender* sender, Signal signal, Handler handler)
{
    QObject::connect(sender, signal, sender,
                     [sender, handler] { RunGuarded(sender, [&] { handler(static_cast<QObject*>(sender)); }); });
}
