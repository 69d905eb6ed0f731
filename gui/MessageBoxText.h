// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// How the application's message boxes read and copy, on top of QMessageBox.
//
// Reading order: the program's messages are Chinese and English, so a box's text is one
// left-to-right paragraph whatever it quotes. The toolkit would take the paragraph's direction
// from the first strong letter of the text, looking inside isolates too: a quoted Arabic field
// made "'⁨مرحبا⁩' is not a valid floating point value." read with its full stop at the far left.
// The quoted text keeps its own order inside its isolate.
//
// Copying: Ctrl+C in a box puts its caption, text and buttons on the clipboard in the plain-text
// form message boxes have long used on the desktop, a line of dashes between the parts:
//   ---------------------------
//   Brimsol 2024
//   ---------------------------
//   'abc' is not a valid floating point value.
//   ---------------------------
//   OK
//   ---------------------------
// Each button's caption without its access-key marker, followed by three blanks. When the user
// has selected part of the text with the mouse, Ctrl+C copies that selection instead, as any
// text field does.

#include <QString>

class QMessageBox;

// Sets both behaviours above on `box`; call once its text is set, before it is shown.
void PrepareMessageBox(QMessageBox& box);

// The plain-text form of `box` described above.
QString MessageBoxPlainText(const QMessageBox& box);
