// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/FrameExtents.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace {

template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply> ReplyPtr<Reply> Owned(Reply* reply)
{
    return ReplyPtr<Reply>(reply, &std::free);
}

// The X connection of the toolkit, or null on another platform (the offscreen one offers the
// same interface without a connection).
xcb_connection_t* Connection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

struct TAtoms {
    xcb_atom_t request = XCB_ATOM_NONE;   // _NET_REQUEST_FRAME_EXTENTS
    xcb_atom_t extents = XCB_ATOM_NONE;   // _NET_FRAME_EXTENTS
    xcb_atom_t supported = XCB_ATOM_NONE; // _NET_SUPPORTED

    bool Complete() const { return request && extents && supported; }
};

// Atoms are the server's, the same for every connection to it: the requests go out together and
// the replies are collected after, one round trip in all.
const TAtoms& Atoms(xcb_connection_t* connection)
{
    static const TAtoms atoms = [connection] {
        const char* const names[] = {"_NET_REQUEST_FRAME_EXTENTS", "_NET_FRAME_EXTENTS", "_NET_SUPPORTED"};
        xcb_intern_atom_cookie_t cookies[3];
        for (int i = 0; i < 3; ++i)
            cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
        xcb_atom_t values[3];
        for (int i = 0; i < 3; ++i) {
            const auto reply = Owned(xcb_intern_atom_reply(connection, cookies[i], nullptr));
            values[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        return TAtoms{values[0], values[1], values[2]};
    }();
    return atoms;
}

// The root window of `window`, or none.
xcb_window_t RootOf(xcb_connection_t* connection, xcb_window_t window)
{
    const auto tree = Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    return tree ? tree->root : xcb_window_t{XCB_WINDOW_NONE};
}

// Whether the window manager of `root` announces that it answers the request.
bool Announced(xcb_connection_t* connection, xcb_window_t root, const TAtoms& atoms)
{
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atoms.supported, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const xcb_atom_t* end = values + xcb_get_property_value_length(reply.get()) / 4;
    return std::find(values, end, atoms.request) != end;
}

// The window's _NET_FRAME_EXTENTS (left, right, top, bottom), if set.
std::optional<QMargins> FrameOf(xcb_connection_t* connection, xcb_window_t window, const TAtoms& atoms)
{
    const auto reply = Owned(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atoms.extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16)
        return std::nullopt;
    const auto* frame = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(static_cast<int>(frame[0]), static_cast<int>(frame[2]), static_cast<int>(frame[1]),
                    static_cast<int>(frame[3]));
}

} // namespace

TFrameExtents::TFrameExtents()
{
    FFinish.setSingleShot(true);
    QObject::connect(&FFinish, &QTimer::timeout, &FFinish, [this] { Finish(); });
}

TFrameExtents::~TFrameExtents()
{
    Cancel();
}

void TFrameExtents::Request(QWindow* window, std::chrono::milliseconds patience, TAnswered answered)
{
    Cancel();
    xcb_connection_t* connection = Connection();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    const auto client =
        window && connection ? static_cast<xcb_window_t>(window->winId()) : xcb_window_t{XCB_WINDOW_NONE};
    const xcb_window_t root = client ? RootOf(connection, client) : xcb_window_t{XCB_WINDOW_NONE};
    if (!root || !dispatcher || !Atoms(connection).Complete() || !Announced(connection, root, Atoms(connection))) {
        answered(std::nullopt);
        return;
    }

    FClient = client;
    FExtentsAtom = Atoms(connection).extents;
    FAnswered = std::move(answered);
    dispatcher->installNativeEventFilter(this);
    FListening = true;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = client;
    message.type = Atoms(connection).request;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    FFinish.start(patience);
}

void TFrameExtents::Cancel()
{
    StopListening();
    FFinish.stop();
    FAnswered = nullptr;
}

bool TFrameExtents::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!FListening || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (change->window == FClient && change->atom == FExtentsAtom && change->state == XCB_PROPERTY_NEW_VALUE) {
        StopListening();
        FFinish.start(0);
    }
    return false; // the toolkit sees the event too
}

void TFrameExtents::Finish()
{
    StopListening();
    const TAnswered answered = std::exchange(FAnswered, nullptr);
    if (!answered)
        return;
    xcb_connection_t* connection = Connection();
    answered(connection ? FrameOf(connection, FClient, Atoms(connection)) : std::nullopt);
}

void TFrameExtents::StopListening()
{
    if (!FListening)
        return;
    FListening = false;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->removeNativeEventFilter(this);
}
