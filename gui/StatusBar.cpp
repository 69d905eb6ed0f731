// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/StatusBar.h"

#include <QEvent>
#include <QLabel>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Latin capitals with accents, descenders and a Chinese character, which may come from a
// fallback face with a taller line than the desktop face's own.
constexpr char kTallestText[] = "ÁÉgjpqy|中";

// One line of `text` in `font`, as tall as its tallest face makes it.
int LineHeight(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return static_cast<int>(std::ceil(line.height()));
}

} // namespace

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
    label->setWordWrap(true);
    label->show();
    FPanels.push_back({Scaled(width), label});
    FitText();
}

void TStatusBar::ScaleBy(int measured, int stored)
{
    FMeasured = measured;
    FStored = stored;
    for (TPanelEntry& panel : FPanels)
        panel.width = Scaled(panel.width);
    TakeLayoutHeight();
    FLayoutHeight = Scaled(FLayoutHeight);
    FitText();
}

int TStatusBar::Scaled(int value) const
{
    return static_cast<int>(std::lround(static_cast<double>(value) * FMeasured / FStored));
}

int TStatusBar::HeightBeyondLayout() const
{
    return FLayoutHeight > 0 ? std::max(0, NeededHeight() - FLayoutHeight) : 0;
}

void TStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    FitText();
}

void TStatusBar::changeEvent(QEvent* event)
{
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitText();
}

int TStatusBar::Width() const
{
    // Until the window is laid out the bar's own width is not yet its width: a fixed window's is.
    const QWidget* window = this->window();
    if (window != this && window->minimumWidth() == window->maximumWidth())
        return window->maximumWidth();
    return width();
}

int TStatusBar::PanelWidth(std::size_t index) const
{
    const TPanelEntry& panel = FPanels[index];
    return std::max(panel.width, panel.label->sizeHint().width());
}

int TStatusBar::NeededHeight() const
{
    // The label's frame above and below the text.
    const int frames = 2 * (FPanels.empty() ? 1 : FPanels.front().label->frameWidth());
    // The line height depends on the font alone; the bar is fitted several times as the window is
    // built and shown, and laying the text out again each time would find the same height.
    if (FLineHeightFont != font() || FLineHeight == 0) {
        FLineHeight = LineHeight(QString::fromUtf8(kTallestText), font());
        FLineHeightFont = font();
    }
    int needed = std::max(FLayoutHeight, FLineHeight + frames);
    int left = 0;
    for (std::size_t i = 0; i < FPanels.size(); ++i) {
        const bool last = i + 1 == FPanels.size();
        const int panelWidth = last ? std::max(1, Width() - left) : PanelWidth(i);
        needed = std::max(needed, FPanels[i].label->heightForWidth(panelWidth));
        left += panelWidth;
    }
    return needed;
}

void TStatusBar::TakeLayoutHeight()
{
    // The fixed height the layout gave, before the bar changes it; the scaling, when the window's
    // font needs one, comes later.
    if (FLayoutHeight == 0 && minimumHeight() == maximumHeight() && maximumHeight() < QWIDGETSIZE_MAX)
        FLayoutHeight = maximumHeight();
}

void TStatusBar::FitText()
{
    TakeLayoutHeight();
    if (FFitting || FLayoutHeight == 0) {
        PlacePanels();
        return;
    }
    FFitting = true;
    const int needed = NeededHeight();
    if (needed != maximumHeight() || needed != minimumHeight()) {
        const int growth = needed - maximumHeight();
        setFixedHeight(needed);
        // A window of fixed size keeps the room of everything above the bar.
        QWidget* window = this->window();
        if (window != this && window->minimumHeight() == window->maximumHeight() && isVisibleTo(window))
            window->setFixedHeight(window->maximumHeight() + growth);
    }
    PlacePanels();
    FFitting = false;
}

void TStatusBar::PlacePanels()
{
    int left = 0;
    for (std::size_t i = 0; i < FPanels.size(); ++i) {
        const bool last = i + 1 == FPanels.size();
        const int right = last ? std::max(left, width()) : left + PanelWidth(i);
        FPanels[i].label->setGeometry(left, 0, right - left, height());
        left = right;
    }
}
