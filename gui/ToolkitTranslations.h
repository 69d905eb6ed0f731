// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The toolkit's own texts (a field's context menu with Undo, Copy, Paste …, the buttons of its
// standard dialogs) in the language of the user's locale, from the translations installed with
// the toolkit. The program's own captions are fixed bilingual texts and are not affected.

#include <QLocale>

// Installs the toolkit's translations for `locale` into the running application. Returns false,
// and installs nothing, where none are installed for that language (English needs none).
bool InstallToolkitTranslations(const QLocale& locale = QLocale::system());
