// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The About box: its texts and pictures, the keys that end its modal showing and the modal
// result they give, and where it reappears after the user has moved it.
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
    void isAFixedDialogWithACloseBoxOnly();
    void keys_data();
    void keys();
    void closeBoxGivesCancel();
    void centredOnlyAtTheFirstShowing();
    void mainWindowTakesNoInputWhileShown();
    void screenReadersMeetADialogAndANamedIcon();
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

void TestAboutBox::isAFixedDialogWithACloseBoxOnly()
{
    const Qt::WindowFlags flags = Box->windowFlags();
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(Box->minimumSize(), Box->maximumSize());
}

void TestAboutBox::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modalResult");
    QTest::newRow("Enter") << int(Qt::Key_Return) << mrOk;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << mrOk;
    QTest::newRow("Space") << int(Qt::Key_Space) << mrOk;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << kStillOpen;
}

void TestAboutBox::keys()
{
    QFETCH(int, key);
    QFETCH(int, modalResult);
    CheckKeyOnShowing(*Box, Box->OKButton, Qt::Key(key), modalResult);
}

void TestAboutBox::closeBoxGivesCancel()
{
    QCOMPARE(ShowModalWhile(*Box, [&] { SendCloseRequest(*Box); }), mrCancel);
    QVERIFY(!Box->isVisible());
    // The window is only hidden, and shows again.
    QCOMPARE(ShowModalWhile(*Box, [&] { PressKey(Qt::Key_Return); }), mrOk);
}

void TestAboutBox::centredOnlyAtTheFirstShowing()
{
    CheckCentredOnlyAtTheFirstShowing(*Box, QPoint(37, 41), Qt::Key_Return);
}

void TestAboutBox::mainWindowTakesNoInputWhileShown()
{
    CheckMainWindowTakesNoInput(*Box);
}

void TestAboutBox::screenReadersMeetADialogAndANamedIcon()
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Box.get());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("关于本软件About"));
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
