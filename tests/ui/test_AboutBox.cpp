// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The About box: its texts and pictures, the names screen readers give them, and the box coming
// back with the main window. What it shares with the site-code window: test_Dialogs.cpp.
#include "ModalShowing.h"

#include "ui/ProgramIcon.h"
#include "ui/RightsNotice.h"
#include "ui/UAboutBox.h"

#include <QAccessible>
#include <QSet>

#include <memory>

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Box = std::make_unique<TAboutBox>(Application);
        Box->EnsureBuilt();
    }
    void cleanup() { Box.reset(); }

    void showsTheProgramsTexts();
    void showsTheProgramIconAtItsOwnSize();
    void screenReadersMeetANamedIcon();
    void minimisedAloneComesBackWithTheMainWindow();

private:
    std::unique_ptr<TAboutBox> Box;
};

void TestAboutBox::showsTheProgramsTexts()
{
    QCOMPARE(Box->windowTitle(), QStringLiteral("关于本软件About"));
    QCOMPARE(Box->ProductName->text(), QStringLiteral("Brimsol 2024"));
    QCOMPARE(Box->Version->text(), QStringLiteral("版本号Version\uFF1A2024"));
    QCOMPARE(Box->Copyright->text(), QString::fromUtf8(kRightsNoticeChinese));
    QCOMPARE(Box->Label1->text(), QString::fromUtf8(kRightsNoticeEnglish));
    QCOMPARE(Box->OKButton->text(), QStringLiteral("关闭&OK"));
    // Each notice is one line, as wide as its text, so none of it is cut off, once it is shown.
    QCOMPARE(ShowModalWhile(*Box, [] {}), kStillOpen);
    for (const QLabel* notice : {Box->Copyright, Box->Label1}) {
        QVERIFY2(notice->width() >= notice->sizeHint().width(), qPrintable(notice->objectName()));
        QVERIFY(!notice->wordWrap());
    }
}

void TestAboutBox::showsTheProgramIconAtItsOwnSize()
{
    // Built hidden at start, the box has no native window and no picture until it is shown.
    QVERIFY(!Box->testAttribute(Qt::WA_WState_Created));
    QVERIFY(Box->ProgramIcon->pixmap().isNull());
    QCOMPARE(ShowModalWhile(*Box, [] {}), kStillOpen);

    const QPixmap icon = Box->ProgramIcon->pixmap();
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(!Box->ProgramIcon->hasScaledContents());
    QCOMPARE(icon.toImage(), ProgramIconPixmap().toImage());

    QSet<QRgb> colours;
    const QImage image = icon.toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size()) + " colours"));
}

void TestAboutBox::screenReadersMeetANamedIcon()
{
    QAccessibleInterface* icon = QAccessible::queryAccessibleInterface(Box->ProgramIcon);
    QVERIFY(icon->text(QAccessible::Name).contains("Program icon"));
    // The button keeps its caption as its name.
    QCOMPARE(QAccessible::queryAccessibleInterface(Box->OKButton)->text(QAccessible::Name), QStringLiteral("关闭OK"));
}

void TestAboutBox::minimisedAloneComesBackWithTheMainWindow()
{
    // A window manager that minimises the modal box on its own leaves a main window that takes
    // no input; restoring the main window brings the box back.
    QWidget& mainWindow = StandInMainWindow->Window;
    bool cameBack = false;
    const int result = ShowModalWhile(*Box, [&] {
        Box->setWindowState(Qt::WindowMinimized);
        mainWindow.setWindowState(Qt::WindowMinimized);
        mainWindow.setWindowState(Qt::WindowNoState);
        cameBack = QTest::qWaitFor([&] { return !(Box->windowState() & Qt::WindowMinimized); });
        PressKey(Qt::Key_Return);
    });
    QVERIFY(cameBack);
    QCOMPARE(result, mrOk);
}

BRIMSOL_DIALOG_TEST_MAIN(TestAboutBox)
#include "test_AboutBox.moc"
