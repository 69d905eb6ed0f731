// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/MessageBoxText.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QShortcut>
#include <QTextDocument>
#include <QTextOption>

namespace {

// The label QMessageBox shows its text in.
QLabel* TextLabel(const QMessageBox& box)
{
    return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

// A label whose text can be selected draws it through a text document of its own; the document's
// default direction decides the paragraph's, and the label keeps it when its text changes.
void KeepLeftToRight(QLabel& label)
{
    label.setLayoutDirection(Qt::LeftToRight);
    for (QTextDocument* document : label.findChildren<QTextDocument*>()) {
        QTextOption option = document->defaultTextOption();
        option.setTextDirection(Qt::LeftToRight);
        document->setDefaultTextOption(option);
    }
}

QString WithoutAccessKey(QString caption)
{
    // "&&" is a literal ampersand; a single "&" marks the next letter as the access key.
    caption.replace(QLatin1String("&&"), QStringLiteral("\u0001"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QChar(0x0001), QLatin1Char('&'));
    return caption;
}

void CopyToClipboard(const QMessageBox& box)
{
    const QLabel* label = TextLabel(box);
    const QString copied = label && label->hasSelectedText() ? label->selectedText() : MessageBoxPlainText(box);
    QGuiApplication::clipboard()->setText(copied, QClipboard::Clipboard);
}

} // namespace

QString MessageBoxPlainText(const QMessageBox& box)
{
    const QString dashes = QStringLiteral("---------------------------\n");
    QString buttons;
    for (const QAbstractButton* button : box.buttons())
        buttons += WithoutAccessKey(button->text()) + QLatin1String("   ");
    return dashes + box.windowTitle() + QLatin1Char('\n') + dashes + box.text() + QLatin1Char('\n') + dashes + buttons
        + QLatin1Char('\n') + dashes;
}

void PrepareMessageBox(QMessageBox& box)
{
    if (QLabel* label = TextLabel(box))
        KeepLeftToRight(*label);
    // A shortcut of the box's window: it answers wherever the focus is in the box, unless the
    // text label takes the key for a selection of its own.
    auto* copy = new QShortcut(QKeySequence::Copy, &box);
    copy->setContext(Qt::WindowShortcut);
    QObject::connect(copy, &QShortcut::activated, &box, [&box] { CopyToClipboard(box); });
}
