// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/DialogAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMainWindow>

namespace {

// Consulted before the toolkit's own interfaces, for each class of the object from the most
// derived one up; returning null leaves the object to them.
QAccessibleInterface* DialogInterface(const QString& /*className*/, QObject* object)
{
    auto* window = qobject_cast<QMainWindow*>(object);
    if (!window || window->windowType() != Qt::Dialog)
        return nullptr;
    return new QAccessibleWidget(window, QAccessible::Dialog);
}

} // namespace

void InstallDialogAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(DialogInterface);
        return true;
    }();
    (void)installed;
}
