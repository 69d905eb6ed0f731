// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ProgramIcon.h"

// The resources live in a static library, so they are registered explicitly before the first
// use; the linker would otherwise be free to leave them out.
static void RegisterResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(brimsol);
        return true;
    }();
    (void)registered;
}

QPixmap ProgramIconPixmap()
{
    RegisterResources();
    return QPixmap(QString::fromLatin1(kProgramIconResource));
}

QIcon ProgramIcon()
{
    RegisterResources();
    QIcon icon;
    for (const char* size : {"16", "24", "32", "48", "64", "128"})
        icon.addFile(QStringLiteral(":/icons/brimsol-%1.png").arg(QLatin1String(size)));
    return icon;
}

QIcon ProgramTitleBarIcon()
{
    RegisterResources();
    return QIcon(QString::fromLatin1(kProgramIconResource));
}
