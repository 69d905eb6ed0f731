// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/StatusBar.h"

#include <QLabel>

#include <cmath>

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

void TStatusBar::AddPanel(int width, const QString& text)
{
    // Children placed by hand, not added to QStatusBar's own layout, so the widths hold exactly.
    auto* label = new QLabel(text, this);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    label->setIndent(2);
    label->show();
    FPanels.push_back({Scaled(width), label});
    PlacePanels();
}

void TStatusBar::ScaleBy(int measured, int stored)
{
    FMeasured = measured;
    FStored = stored;
    for (TPanelEntry& panel : FPanels)
        panel.width = Scaled(panel.width);
    if (minimumHeight() == maximumHeight())
        setFixedHeight(Scaled(maximumHeight()));
    PlacePanels();
}

int TStatusBar::Scaled(int value) const
{
    return static_cast<int>(std::lround(static_cast<double>(value) * FMeasured / FStored));
}

void TStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    PlacePanels();
}

void TStatusBar::PlacePanels()
{
    int left = 0;
    for (std::size_t i = 0; i < FPanels.size(); ++i) {
        const bool last = i + 1 == FPanels.size();
        const int right = last ? width() : left + FPanels[i].width;
        FPanels[i].label->setGeometry(left, 0, right - left, height());
        left = right;
    }
}
