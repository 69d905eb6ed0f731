// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Reference for the start-up measurement: the main window as a plain Qt Widgets program would
// write it, with none of the program's code: the same controls (menu bar with its three
// drop-downs, a group box with five labelled fields and six buttons, a status bar with two
// panels), the same texts, faces and window flags, the same size after the same scaling to the
// measured text height, centred, and the one 32×32 window icon. Nothing else: no settings file,
// no calculation, no translations, no other windows, no platform layer. Whatever the program does
// beyond this shows in the ratios.

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStringList>

#include <cmath>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/reference/brimsol-32.png")));
    QMainWindow window;
    window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    window.setWindowTitle(QStringLiteral("Brimsol 2024"));
    const QStringList faces{QStringLiteral("宋体"), QStringLiteral("DejaVu Serif"), QStringLiteral("AR PL UMing CN"),
                            QStringLiteral("WenQuanYi Micro Hei")};
    QFont font;
    font.setFamilies(faces);
    font.setPixelSize(15);
    window.setFont(font);
    // Designed for text 15 pixels high, scaled to the measured height.
    const int textHeight = QFontMetrics(font).height();
    auto px = [textHeight](int designed) { return static_cast<int>(std::lround(designed * textHeight / 15.0)); };

    QMenu* file = window.menuBar()->addMenu(QStringLiteral("文件&File"));
    file->addAction(QStringLiteral("退出本软件&Exit"));
    QMenu* set = window.menuBar()->addMenu(QStringLiteral("设置&Set"));
    set->addAction(QStringLiteral("中文界面&Chinese"));
    set->addAction(QStringLiteral("英文界面&English"));
    QMenu* help = window.menuBar()->addMenu(QStringLiteral("帮助&Help"));
    help->addAction(QStringLiteral("帮助主题&Content"));
    help->addAction(QStringLiteral("访问本软件网站&Web"));
    help->addAction(QStringLiteral("手机访问本软件网站&Phone"));
    help->addSeparator();
    help->addAction(QStringLiteral("关于本软件&About"));

    auto* central = new QWidget;
    auto* group = new QGroupBox(QStringLiteral("计算区Compute Area"), central);
    group->setGeometry(px(8), 0, px(793), px(441));
    const QString labels[] = {QStringLiteral("池子的初始容量V0"), QStringLiteral("池子的最大容量Vmax"),
                              QStringLiteral("放水速度Vout"), QStringLiteral("入水速度Vin"),
                              QStringLiteral("装满时间T")};
    const QString buttons[] = {QStringLiteral("计算初始容量V0"), QStringLiteral("计算池子的最大容量VMax"),
                               QStringLiteral("计算放水速度Vout"), QStringLiteral("计算入水速度Vin"),
                               QStringLiteral("计算装满时间T")};
    const QString values[] = {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("2"), QStringLiteral("4"),
                              QStringLiteral("0")};
    for (int row = 0; row < 5; ++row) {
        auto* label = new QLabel(labels[row], group);
        label->move(px(8), px(38 + 48 * row));
        auto* edit = new QLineEdit(values[row], group);
        edit->setGeometry(px(8), px(56 + 48 * row), px(313), px(23));
        label->setBuddy(edit);
        (new QPushButton(buttons[row], group))->setGeometry(px(328), px(56 + 48 * row), px(457), px(25));
    }
    (new QPushButton(QStringLiteral("例子数据Sample Datas"), group))->setGeometry(px(8), px(296), px(313), px(25));
    window.setCentralWidget(central);

    // The status bar in the desktop's face, with the window's faces for what it lacks.
    QFont barFont = QApplication::font();
    barFont.setFamilies(QStringList{QFontInfo(barFont).family()} + faces);
    window.statusBar()->setFont(barFont);
    window.statusBar()->setSizeGripEnabled(false);
    auto* ready = new QLabel(QStringLiteral("就绪"));
    auto* rights = new QLabel(QStringLiteral("版权所有 © 2024 Brimsol 开发者 Copyright © 2024 The Brimsol developers"));
    for (QLabel* panel : {ready, rights})
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    ready->setFixedWidth(50);
    window.statusBar()->addWidget(ready);
    window.statusBar()->addWidget(rights, 1);

    window.setFixedSize(px(805), px(465) + window.menuBar()->sizeHint().height());
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    window.move(desktop.center() - window.rect().center());
    window.show();
    return QApplication::exec();
}
