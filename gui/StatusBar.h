// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A status bar of text panels side by side. Each panel's right edge is the sum of the widths of
// the panels up to it, except that the last panel reaches to the right end of the bar. No size
// grip, since the windows that use it cannot be resized. Its fixed height and the panels' widths
// are sizes of the stored layout: the window's text-height rule scales them with the rest.
//
// The bar's own font is the desktop's, which may be much larger than the window's: the bar is
// then as high as its text needs, a panel as wide as its text, and the last panel breaks its text
// into lines at the blanks when one line would run past the bar's end. A window of fixed size
// grows by what the bar takes beyond its stored height, so nothing else loses room.

#include <QFont>
#include <QStatusBar>

#include <vector>

class QLabel;

class TStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit TStatusBar(QWidget* parent = nullptr);

    // Adds a panel of `width` as stored in the layout, scaled as the bar was (ScaleBy).
    void AddPanel(int width, const QString& text);
    // Scales the bar's fixed height and its panels' widths, those added later too, by
    // measured / stored, rounded to the nearest pixel; called once, as the layout is read.
    void ScaleBy(int measured, int stored);
    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    QLabel* Panel(int index) const { return FPanels.at(static_cast<std::size_t>(index)).label; }
    // How much higher the bar is than its stored height (scaled), for its text; 0 when it fits.
    int HeightBeyondLayout() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void PlacePanels();
    // The height the bar's text needs, and the panels' places for the bar's width; then the
    // window's fixed height follows a change of the bar's.
    void FitText();
    void TakeLayoutHeight();
    int Scaled(int value) const;
    int PanelWidth(std::size_t index) const;
    int NeededHeight() const;
    int Width() const;

    struct TPanelEntry {
        int width;
        QLabel* label;
    };
    std::vector<TPanelEntry> FPanels;
    int FMeasured = 1;
    int FStored = 1;
    int FLayoutHeight = 0; // the layout's fixed height, scaled; 0 when the bar has none
    bool FFitting = false;
    mutable QFont FLineHeightFont; // the font FLineHeight was measured in
    mutable int FLineHeight = 0;   // one line of the tallest text, in that font
};
