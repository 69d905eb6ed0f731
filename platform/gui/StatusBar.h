#pragma once
// A status bar of text panels side by side. Each panel's right edge is the sum of the widths of
// the panels up to it, except that the last panel reaches to the right end of the bar. No size
// grip, since the windows that use it cannot be resized.

#include <QStatusBar>

#include <vector>

class QLabel;

class TStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit TStatusBar(QWidget* parent = nullptr);

    void AddPanel(int width, const QString& text);
    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    QLabel* Panel(int index) const { return FPanels.at(static_cast<std::size_t>(index)).label; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlacePanels();

    struct TPanelEntry {
        int width;
        QLabel* label;
    };
    std::vector<TPanelEntry> FPanels;
};
