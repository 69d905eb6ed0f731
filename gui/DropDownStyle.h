// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The style of the drop-down menus: the application's own, with room for the whole caption of
// every item. The toolkit sizes an item by its caption without the "&" that marks the access key,
// but where a caption mixes Chinese and Latin letters it shortens the caption to "…" unless it
// also has the width of that "&"; a desktop menu font of 11 points or more leaves no such slack
// ("中文界面&Chinese" was drawn "中文界面…inese"). Each item with an access key is made that much
// wider; nothing else changes.

class QStyle;

// One style for every drop-down, owned by the application object.
QStyle* DropDownStyle();
