// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The site-code window: its picture is the site code filling the picture's scaled area in whole
// screen pixels per module, read back by a phone's reader at any screen scale (this program runs
// again under QT_SCALE_FACTOR 1.5 and 2), and described to screen readers with the address. What
// it shares with the About box: test_Dialogs.cpp.
#include "ModalShowing.h"
#include "SiteCodeReader.h"

#include "ui/SiteCode.h"
#include "ui/UVisitePhone.h"
#include "ui/WebAddress.h"

#include <QAccessible>

#include <memory>

class TestVisitePhone : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Window = std::make_unique<TFrmVisitePhone>(Application);
        Window->EnsureBuilt();
    }
    void cleanup() { Window.reset(); }

    void showsTheSiteCodeFillingItsArea();
    void screenReadersMeetTheAddress();

private:
    std::unique_ptr<TFrmVisitePhone> Window;
};

void TestVisitePhone::showsTheSiteCodeFillingItsArea()
{
    QCOMPARE(Window->windowTitle(), QStringLiteral("手机二维码访问本软件网站Visite with 2-Dims Code"));
    QCOMPARE(Window->BtnClose->text(), QStringLiteral("关闭&Close"));
    // The picture's area is the layout's 210 × 210 scaled like the rest by the measured text
    // height (252 × 252 where the window font measures 18), the close button below it.
    const int measured = QFontMetrics(Window->font()).height();
    const auto scaled = [measured](int value) { return qRound(value * measured / 15.0); };
    const QRect area(0, 0, scaled(kSiteCodeSize), scaled(kSiteCodeSize));
    QCOMPARE(Window->Img2DimsCode->geometry(), area);
    QCOMPARE(Window->BtnClose->geometry(), QRect(0, scaled(216), scaled(209), scaled(25)));
    // Built hidden at start, the window has no native window until it is shown.
    QVERIFY(!Window->testAttribute(Qt::WA_WState_Created));

    QImage shown;
    QCOMPARE(ShowModalWhile(*Window, [&] { shown = Window->grab(area).toImage(); }), kStillOpen);
    shown.setDevicePixelRatio(1); // compared pixel for pixel
    // Drawn one picture pixel to one screen pixel: the code made for the area's size on this
    // screen, every pixel of the area covered.
    const qreal ratio = Window->devicePixelRatioF();
    const int pixels = qRound(area.width() * ratio);
    QCOMPARE(shown.size(), QSize(pixels, pixels));
    QCOMPARE(shown.convertToFormat(QImage::Format_Grayscale8), SiteCodeImage(pixels));
    QString read;
    if (ReadCodes(shown, read))
        QCOMPARE(read, QString::fromUtf8(kWebAddress) + "\n");
}

void TestVisitePhone::screenReadersMeetTheAddress()
{
    QAccessibleInterface* picture = QAccessible::queryAccessibleInterface(Window->Img2DimsCode);
    QVERIFY(!picture->text(QAccessible::Name).isEmpty());
    QVERIFY2(picture->text(QAccessible::Description).contains(QString::fromUtf8(kWebAddress)),
             qPrintable(picture->text(QAccessible::Description)));
}

BRIMSOL_DIALOG_TEST_MAIN(TestVisitePhone)
#include "test_VisitePhone.moc"
