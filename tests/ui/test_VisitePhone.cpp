// The site-code window: its picture is the site code at its own size, Enter, Space and the close
// button end its modal showing with Cancel, Esc does not, and it reappears where it was left.
#include "ModalShowing.h"

#include "ui/SiteCode.h"
#include "ui/UVisitePhone.h"
#include "ui/WebAddress.h"

#include <QAccessible>

#include <memory>

class TestVisitePhone : public QObject {
    Q_OBJECT

private slots:
    void init() { Window = std::make_unique<TFrmVisitePhone>(Application); }
    void cleanup() { Window.reset(); }

    void showsTheSiteCodeAtItsOwnSize();
    void keys_data();
    void keys();
    void closeButtonAndCloseBoxGiveCancel();
    void centredOnlyAtTheFirstShowing();
    void mainWindowTakesNoInputWhileShown();
    void screenReadersMeetADialogAndTheAddress();

private:
    std::unique_ptr<TFrmVisitePhone> Window;
};

void TestVisitePhone::showsTheSiteCodeAtItsOwnSize()
{
    QCOMPARE(Window->windowTitle(), QStringLiteral("手机二维码访问本软件网站Visite with 2-Dims Code"));
    QCOMPARE(Window->BtnClose->text(), QStringLiteral("关闭&Close"));
    QCOMPARE(Window->Img2DimsCode->size(), QSize(kSiteCodeSize, kSiteCodeSize));
    // Built hidden at start, the window has no native window and no code drawn until it is shown.
    QVERIFY(!Window->testAttribute(Qt::WA_WState_Created));
    QVERIFY(Window->Img2DimsCode->pixmap().isNull());
    QCOMPARE(ShowModalWhile(*Window, [] {}), kStillOpen);
    QCOMPARE(Window->Img2DimsCode->size(), QSize(kSiteCodeSize, kSiteCodeSize));
    QCOMPARE(Window->Img2DimsCode->pixmap().toImage().convertToFormat(QImage::Format_Grayscale8), SiteCodeImage());
    QCOMPARE(Window->minimumSize(), Window->maximumSize());
    QVERIFY(!(Window->windowFlags() & Qt::WindowMinimizeButtonHint));
}

void TestVisitePhone::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modalResult");
    QTest::newRow("Enter") << int(Qt::Key_Return) << mrCancel;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << mrCancel;
    QTest::newRow("Space") << int(Qt::Key_Space) << mrCancel;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << kStillOpen;
}

void TestVisitePhone::keys()
{
    QFETCH(int, key);
    QFETCH(int, modalResult);
    CheckKeyOnShowing(*Window, Window->BtnClose, Qt::Key(key), modalResult);
}

void TestVisitePhone::closeButtonAndCloseBoxGiveCancel()
{
    QCOMPARE(ShowModalWhile(*Window, [&] { QTest::mouseClick(Window->BtnClose, Qt::LeftButton); }), mrCancel);
    QCOMPARE(ShowModalWhile(*Window, [&] { SendCloseRequest(*Window); }), mrCancel);
    QVERIFY(!Window->isVisible());
}

void TestVisitePhone::centredOnlyAtTheFirstShowing()
{
    CheckCentredOnlyAtTheFirstShowing(*Window, QPoint(53, 29), Qt::Key_Space);
}

void TestVisitePhone::mainWindowTakesNoInputWhileShown()
{
    CheckMainWindowTakesNoInput(*Window);
}

void TestVisitePhone::screenReadersMeetADialogAndTheAddress()
{
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(Window.get());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(Window->Img2DimsCode);
    QVERIFY(!picture->text(QAccessible::Name).isEmpty());
    QVERIFY2(picture->text(QAccessible::Description).contains(QString::fromUtf8(kWebAddress)),
             qPrintable(picture->text(QAccessible::Description)));
}

BRIMSOL_DIALOG_TEST_MAIN(TestVisitePhone)
#include "test_VisitePhone.moc"
