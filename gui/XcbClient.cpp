// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/XcbClient.h"

#include "platform/SharedLibrary.h"

#include <optional>

namespace {

std::optional<TXcbClient> TakeFunctions()
{
    static const TSharedLibrary library(BRIMSOL_XCB_SONAME, TSharedLibrary::TLoad::AlreadyLoaded);
    if (!library.Loaded())
        return std::nullopt;
    const TXcbClient client{
        library.Function<decltype(xcb_discard_reply)>("xcb_discard_reply"),
        library.Function<decltype(xcb_flush)>("xcb_flush"),
        library.Function<decltype(xcb_get_property)>("xcb_get_property"),
        library.Function<decltype(xcb_get_property_reply)>("xcb_get_property_reply"),
        library.Function<decltype(xcb_get_property_value)>("xcb_get_property_value"),
        library.Function<decltype(xcb_get_property_value_length)>("xcb_get_property_value_length"),
        library.Function<decltype(xcb_intern_atom)>("xcb_intern_atom"),
        library.Function<decltype(xcb_intern_atom_reply)>("xcb_intern_atom_reply"),
        library.Function<decltype(xcb_query_tree)>("xcb_query_tree"),
        library.Function<decltype(xcb_query_tree_reply)>("xcb_query_tree_reply"),
        library.Function<decltype(xcb_send_event)>("xcb_send_event"),
    };
    const bool complete = client.discard_reply && client.flush && client.get_property && client.get_property_reply
        && client.get_property_value && client.get_property_value_length && client.intern_atom
        && client.intern_atom_reply && client.query_tree && client.query_tree_reply && client.send_event;
    if (!complete)
        return std::nullopt;
    return client;
}

} // namespace

const TXcbClient* LoadedXcbClient()
{
    // Asked once the toolkit is up (its platform plugin loads the library): the answer holds for
    // the rest of the process.
    static const std::optional<TXcbClient> client = TakeFunctions();
    return client ? &*client : nullptr;
}
