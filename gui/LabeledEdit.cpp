// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/LabeledEdit.h"

#include <QEvent>
#include <QFontMetrics>

#include <limits>

void TBoundLabel::SetCaption(const QString& caption)
{
    setText(caption);
    const QFontMetrics metrics(font());
    resize(metrics.horizontalAdvance(caption), metrics.height());
    if (auto* edit = qobject_cast<TLabeledEdit*>(buddy()))
        edit->PlaceLabel();
}

TLabeledEdit::TLabeledEdit(QWidget* parent) : QLineEdit(parent), FLabel(new TBoundLabel(parent))
{
    // No length limit: the toolkit's default would cut a longer text at 32,767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    FLabel->setMargin(0);
    FLabel->setIndent(0);
    FLabel->setBuddy(this);
    FLabel->show();
}

TLabeledEdit::~TLabeledEdit()
{
    delete FLabel; // a sibling, so not deleted with the edit otherwise
}

QString TLabeledEdit::labelCaption() const
{
    return FLabel ? FLabel->Caption() : QString();
}

void TLabeledEdit::setLabelCaption(const QString& caption)
{
    if (FLabel)
        FLabel->SetCaption(caption);
}

void TLabeledEdit::PlaceLabel()
{
    if (!FLabel)
        return;
    FLabel->move(x(), y() - FLabel->height() - kLabelSpacing);
}

void TLabeledEdit::moveEvent(QMoveEvent* event)
{
    QLineEdit::moveEvent(event);
    PlaceLabel();
}

void TLabeledEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // A new font changes the label's size, so it is sized and placed again.
    if (event->type() == QEvent::FontChange && FLabel) {
        FLabel->setFont(font());
        FLabel->SetCaption(FLabel->Caption());
    }
}
