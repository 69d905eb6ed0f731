// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The functions of the X11 client library (libxcb) that the frame-size request uses, taken from
// the copy the toolkit's X11 platform plugin has loaded: the program neither links the library
// nor loads it itself, so on another platform it is not there at all.

#include <xcb/xcb.h>

struct TXcbClient {
    decltype(&xcb_discard_reply) discard_reply;
    decltype(&xcb_flush) flush;
    decltype(&xcb_get_property) get_property;
    decltype(&xcb_get_property_reply) get_property_reply;
    decltype(&xcb_get_property_value) get_property_value;
    decltype(&xcb_get_property_value_length) get_property_value_length;
    decltype(&xcb_intern_atom) intern_atom;
    decltype(&xcb_intern_atom_reply) intern_atom_reply;
    decltype(&xcb_query_tree) query_tree;
    decltype(&xcb_query_tree_reply) query_tree_reply;
    decltype(&xcb_send_event) send_event;
};

// The functions, or null when the process has not loaded the library or it lacks one of them.
const TXcbClient* LoadedXcbClient();
