// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Assistive technologies meet a window with a dialog frame as a dialog: its accessible role is
// QAccessible::Dialog, where the toolkit would expose a main-window-based window as a frame.
// The window's children, names and states are reported as for any other widget.

// Makes the role apply to every dialog-frame window from now on; calling it again does nothing.
void InstallDialogAccessibility();
