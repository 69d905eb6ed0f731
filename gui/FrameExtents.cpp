// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/FrameExtents.h"

#include "gui/XcbClient.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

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
// same interface without a connection) and where the client library's functions are not to be had.
xcb_connection_t* Connection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && LoadedXcbClient() ? x11->connection() : nullptr;
}

// The client library's functions: called only where Connection() gave a connection.
const TXcbClient& Xcb()
{
    return *LoadedXcbClient();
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
            cookies[i] = Xcb().intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
        xcb_atom_t values[3];
        for (int i = 0; i < 3; ++i) {
            const auto reply = Owned(Xcb().intern_atom_reply(connection, cookies[i], nullptr));
            values[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        return TAtoms{values[0], values[1], values[2]};
    }();
    return atoms;
}

} // namespace

TFrameExtents::~TFrameExtents()
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    if (Requested() && !FSupportedRead)
        Xcb().discard_reply(connection, FSupportedCookie);
    if (FPrefetchCookie)
        Xcb().discard_reply(connection, FPrefetchCookie);
}

bool TFrameExtents::Possible()
{
    return Connection() != nullptr;
}

void TFrameExtents::Request(QWindow* window)
{
    xcb_connection_t* connection = Connection();
    if (!connection || !window || Requested())
        return;
    const auto client = static_cast<xcb_window_t>(window->winId());
    const xcb_query_tree_cookie_t tree = Xcb().query_tree(connection, client);
    const TAtoms& atoms = Atoms(connection); // its round trip brings the tree's reply too
    const auto treeReply = Owned(Xcb().query_tree_reply(connection, tree, nullptr));
    if (!treeReply || !atoms.Complete())
        return;

    // Whether the window manager announces the request is read when the answer is needed.
    FSupportedCookie =
        Xcb().get_property(connection, 0, treeReply->root, atoms.supported, XCB_ATOM_ATOM, 0, 1024).sequence;
    FClient = client;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        dispatcher->installNativeEventFilter(this);
        FListening = true;
    }

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = client;
    message.type = atoms.request;
    Xcb().send_event(connection, 0, treeReply->root,
                     XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                     reinterpret_cast<const char*>(&message));
    Xcb().flush(connection);
}

std::optional<QMargins> TFrameExtents::Answer(std::chrono::milliseconds timeout)
{
    xcb_connection_t* connection = Connection();
    if (!connection || !Requested())
        return std::nullopt;
    if (!FSupportedRead) {
        FSupportedRead = true;
        const auto reply =
            Owned(Xcb().get_property_reply(connection, xcb_get_property_cookie_t{FSupportedCookie}, nullptr));
        if (reply && reply->format == 32) {
            const auto* values = static_cast<const xcb_atom_t*>(Xcb().get_property_value(reply.get()));
            const xcb_atom_t* end = values + Xcb().get_property_value_length(reply.get()) / 4;
            FSupported = std::find(values, end, Atoms(connection).request) != end;
        }
    }
    // No window manager, or one that does not know the request: no answer to look for.
    if (!FSupported && !FAnswer) {
        if (FPrefetchCookie)
            Xcb().discard_reply(connection, std::exchange(FPrefetchCookie, 0));
        StopListening();
        return std::nullopt;
    }
    // The window manager may have answered already, its event still waiting in the queue.
    if (!FAnswer && FPrefetchCookie)
        TakeAnswer(std::exchange(FPrefetchCookie, 0));
    if (!FAnswer)
        ReadAnswer();
    if (!FAnswer && FListening) {
        QEventLoop wait;
        FWait = &wait;
        QTimer::singleShot(timeout, &wait, &QEventLoop::quit);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
        FWait = nullptr;
    }
    StopListening();
    return FAnswer;
}

void TFrameExtents::Prefetch()
{
    xcb_connection_t* connection = Connection();
    if (!connection || !Requested() || FAnswer || FPrefetchCookie)
        return;
    FPrefetchCookie =
        Xcb().get_property(connection, 0, FClient, Atoms(connection).extents, XCB_ATOM_CARDINAL, 0, 4).sequence;
    Xcb().flush(connection);
}

void TFrameExtents::ReadAnswer()
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    TakeAnswer(Xcb().get_property(connection, 0, FClient, Atoms(connection).extents, XCB_ATOM_CARDINAL, 0, 4).sequence);
}

void TFrameExtents::TakeAnswer(unsigned cookie)
{
    xcb_connection_t* connection = Connection();
    if (!connection)
        return;
    const auto reply = Owned(Xcb().get_property_reply(connection, xcb_get_property_cookie_t{cookie}, nullptr));
    if (!reply || reply->format != 32 || Xcb().get_property_value_length(reply.get()) != 16)
        return;
    // Left, right, top, bottom.
    const auto* frame = static_cast<const uint32_t*>(Xcb().get_property_value(reply.get()));
    FAnswer = QMargins(static_cast<int>(frame[0]), static_cast<int>(frame[2]), static_cast<int>(frame[1]),
                       static_cast<int>(frame[3]));
}

bool TFrameExtents::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (FAnswer || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    xcb_connection_t* connection = Connection();
    if (!connection || change->window != FClient || change->atom != Atoms(connection).extents
        || change->state != XCB_PROPERTY_NEW_VALUE)
        return false;
    ReadAnswer();
    if (FAnswer) {
        StopListening();
        if (FWait)
            FWait->quit();
    }
    return false; // the toolkit sees the event too
}

void TFrameExtents::StopListening()
{
    if (!FListening)
        return;
    FListening = false;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->removeNativeEventFilter(this);
}
