// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A status bar of text panels side by side. Each panel's right edge is the sum of the widths of
// the panels up to it, except that the last panel reaches to the right end of the bar. No size
// grip, since the windows that use it cannot be resized. Its fixed height and the panels' widths
// are sizes of the stored layout: the window's text-height rule scales them with the rest.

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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlacePanels();
    int Scaled(int value) const;

    struct TPanelEntry {
        int width;
        QLabel* label;
    };
    std::vector<TPanelEntry> FPanels;
    int FMeasured = 1;
    int FStored = 1;
};
