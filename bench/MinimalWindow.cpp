// Reference for the start-up measurement: a plain Qt Widgets program with the same controls as
// the main window (menu bar with its three drop-downs, a group box with five labelled fields and
// six buttons, a status bar with two panels, the same size after the same scaling to the
// measured text height) in the same faces and with the same window icon, and nothing else: no
// settings file, no calculation, no hidden windows, no platform layer. The window font, the
// status bar's font and the icon come from the program's own WindowFont and ProgramIcon, so
// both follow any change of them, and the window font is set before any control exists, as the
// program's layouts do.

#include "platform/gui/WindowFont.h"
#include "ui/ProgramIcon.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

#include <cmath>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setWindowIcon(ProgramIcon());
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brimsol 2024"));
    window.setFont(WindowFont(15));
    // The program's layout is designed for text 15 pixels high and scaled to the measured height.
    const int textHeight = QFontMetrics(window.font()).height();
    auto px = [textHeight](int designed) { return static_cast<int>(std::lround(designed * textHeight / 15.0)); };

    QMenu* file = window.menuBar()->addMenu(QStringLiteral("文件&File"));
    file->addAction(QStringLiteral("退出本软件&Exit"));
    QMenu* set = window.menuBar()->addMenu(QStringLiteral("设置&Set"));
    set->addAction(QStringLiteral("中文界面&Chinese"));
    set->addAction(QStringLiteral("英文界面&English"));
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("帮助&Help"));
    for (const char* item : {"帮助主题&Content", "访问本软件网站&Web", "手机访问本软件网站&Phone"})
        help->addAction(QString::fromUtf8(item));
    help->addSeparator();
    help->addAction(QStringLiteral("关于本软件&About"));

    auto* central = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("计算区Compute Area"), central);
    group->setGeometry(px(8), 0, px(793), px(441));
    const char* labels[] = {"池子的初始容量V0", "池子的最大容量Vmax", "放水速度Vout", "入水速度Vin", "装满时间T"};
    const char* buttons[] = {"计算初始容量V0", "计算池子的最大容量VMax", "计算放水速度Vout", "计算入水速度Vin",
                             "计算装满时间T"};
    const char* values[] = {"10", "20", "2", "4", "0"};
    for (int row = 0; row < 5; ++row) {
        auto* label = new QLabel(QString::fromUtf8(labels[row]), group);
        label->move(px(8), px(38 + 48 * row));
        auto* edit = new QLineEdit(QString::fromUtf8(values[row]), group);
        edit->setGeometry(px(8), px(56 + 48 * row), px(313), px(23));
        label->setBuddy(edit);
        (new QPushButton(QString::fromUtf8(buttons[row]), group))
            ->setGeometry(px(328), px(56 + 48 * row), px(457), px(25));
    }
    (new QPushButton(QStringLiteral("例子数据Sample Datas"), group))->setGeometry(px(8), px(296), px(313), px(25));
    window.setCentralWidget(central);
    window.statusBar()->setFont(StatusBarFont(window.font()));
    window.statusBar()->addWidget(new QLabel(QStringLiteral("就绪")));
    window.statusBar()->addWidget(new QLabel(QStringLiteral("版权所有 Copyright")), 1);
    window.setFixedSize(px(805), px(465) + window.menuBar()->sizeHint().height());
    window.show();
    return app.exec();
}
