// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The size of the frame a window manager will put around a window, asked for before the window
// is mapped, so that the window can be placed by its outer size and appears where it stays.
//
// On X11, Request() sends _NET_REQUEST_FRAME_EXTENTS for the unmapped window to the root window;
// the window manager answers by setting _NET_FRAME_EXTENTS on the window. The property-change
// event of that answer, seen in the toolkit's event stream, ends the wait: the answer is read
// after the event, from the event loop, and handed to `answered`. The event filter itself makes
// no call to the X server.
//
// `answered` runs once for each Request(), with the frame or with nullopt:
//   another platform than X11, no window manager, or one that does not announce the request in
//   _NET_SUPPORTED (no answer will come)                     -> nullopt, at once, inside Request()
//   the window manager answers                               -> its frame, from the event loop
//   it announces the request but says nothing for `patience` -> nullopt, from the event loop
// Cancel() and the destructor drop a request still waiting: `answered` does not run then.
//
// The three atoms are interned once per process, in one round trip.

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class QWindow;

class TFrameExtents : public QAbstractNativeEventFilter {
public:
    using TAnswered = std::function<void(const std::optional<QMargins>& frame)>;

    TFrameExtents();
    ~TFrameExtents() override;
    TFrameExtents(const TFrameExtents&) = delete;
    TFrameExtents& operator=(const TFrameExtents&) = delete;

    // Asks for the frame of `window`, whose native window must exist already and not be mapped.
    void Request(QWindow* window, std::chrono::milliseconds patience, TAnswered answered);
    // Whether a request waits for its answer.
    bool Waiting() const { return static_cast<bool>(FAnswered); }
    void Cancel();

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void Finish();
    void StopListening();

    std::uint32_t FClient = 0;      // the X window asked about
    std::uint32_t FExtentsAtom = 0; // _NET_FRAME_EXTENTS, for the event filter
    TAnswered FAnswered;
    // Runs Finish(): after `patience`, or at once from the event loop when the answer's event came.
    QTimer FFinish;
    bool FListening = false;
};
