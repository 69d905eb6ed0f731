// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Sends a window the close request that a window manager sends for its close box, on the
// display in DISPLAY:
//   bench_close_request <window id>          (decimal, or hexadecimal with 0x)

#include "CloseRequest.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <window id>\n", argv[0]);
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    Display* display = XOpenDisplay(nullptr);
    if (!display || window == None) {
        std::fprintf(stderr, "%s: no display, or no window named\n", argv[0]);
        return 2;
    }
    RequestClose(display, window);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
