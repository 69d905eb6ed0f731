// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The size of the frame a window manager will put around a window, known before the window is
// mapped, so that the window can be placed by its outer size and appears where it stays.
//
// On X11, Request() asks the window manager (_NET_REQUEST_FRAME_EXTENTS to the root window) and
// returns without waiting for it; the window manager answers by setting _NET_FRAME_EXTENTS on the
// still unmapped window, and the property-change event of that answer brings it in whenever the
// toolkit handles its events. Asked early, the answer is there by the time the window is shown.
// Answer() gives it: already known, or set on the window although its event was not handled yet,
// or else the property-change event is awaited for at most `timeout`; all this only when the window
// manager announces the request in _NET_SUPPORTED (otherwise no answer would ever come).
// No answer means nullopt: another platform than X11, no window manager or one that does not
// announce the request, one that did not answer in time, or no request made.
//
// The three atoms are interned once per process, in one round trip.

#include <QAbstractNativeEventFilter>
#include <QMargins>

#include <chrono>
#include <cstdint>
#include <optional>

class QEventLoop;
class QWindow;

class TFrameExtents : public QAbstractNativeEventFilter {
public:
    TFrameExtents() = default;
    ~TFrameExtents() override;
    TFrameExtents(const TFrameExtents&) = delete;
    TFrameExtents& operator=(const TFrameExtents&) = delete;

    // Whether requests can be made: the toolkit runs on X11.
    static bool Possible();

    // Sends the request for the native window of `window`, which must exist already.
    void Request(QWindow* window);
    bool Requested() const { return FClient != 0; }

    // Asks the server for the window's _NET_FRAME_EXTENTS now and takes the reply when Answer()
    // needs it: made a while after Request(), when the window manager has most likely answered,
    // the reply is there by then and Answer() waits for nothing.
    void Prefetch();

    std::optional<QMargins> Answer(std::chrono::milliseconds timeout);

protected:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void ReadAnswer();
    void TakeAnswer(unsigned cookie);
    void StopListening();

    std::uint32_t FClient = 0;     // the X window asked about
    unsigned FSupportedCookie = 0; // the pending read of _NET_SUPPORTED
    bool FSupportedRead = false;
    bool FSupported = false;
    unsigned FPrefetchCookie = 0; // the pending read of _NET_FRAME_EXTENTS, 0 for none
    std::optional<QMargins> FAnswer;
    bool FListening = false;
    QEventLoop* FWait = nullptr;
};
