#pragma once
// The size of the frame a window manager will put around a window, known before the window is
// mapped, so that the window can be placed by its outer size and appears where it stays.
//
// On X11 it asks the window manager (_NET_REQUEST_FRAME_EXTENTS to the root window), which
// answers by setting _NET_FRAME_EXTENTS on the still unmapped window. It waits for the answer at
// most `timeout`, polling the property; the toolkit's own event handling is left alone.
// No answer means nullopt: another platform than X11, no window manager or one that does not
// announce the request in _NET_SUPPORTED, or one that did not answer in time.

#include <QMargins>

#include <chrono>
#include <optional>

class QWindow;

std::optional<QMargins> RequestFrameExtents(QWindow* window, std::chrono::milliseconds timeout);
