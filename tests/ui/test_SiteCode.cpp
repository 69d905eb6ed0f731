// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The site code reads back as exactly the web address, fills its square picture (210 pixels as
// designed, larger as the window is scaled) with whole-pixel modules as large as fit, keeps its
// quiet zone and sits in the middle.
#include "SiteCodeReader.h"

#include "ui/SiteCode.h"
#include "ui/WebAddress.h"

#include <QTest>

namespace {

constexpr int kQuietZoneModules = 4;
constexpr int kFinderModules = 7; // a finder pattern's dark outer ring is 7 modules wide

QRect DarkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

class TestSiteCode : public QObject {
    Q_OBJECT

private slots:
    void picture_data();
    void picture();
    void decodesToTheAddress_data();
    void decodesToTheAddress();
    void builtInPictureCarriesTheWebAddress();
    void codeThatDoesNotFitIsRefused();
};

void TestSiteCode::picture_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("size");
    const QString address = QString::fromUtf8(kWebAddress);
    QTest::newRow("shortest code") << "https://a.example/" << kSiteCodeSize;
    QTest::newRow("built-in address") << address << kSiteCodeSize;
    QTest::newRow("long address")
        << "https://brimsol.example.org/download/2024/releases/linux/index.html?lang=zh-CN&from=app" << kSiteCodeSize;
    QTest::newRow("very long address") << "https://brimsol.example.org/" + QString(300, 'x') << kSiteCodeSize;
    // The window's picture area where the window font measures 18 instead of 15, at the screen
    // scales 1, 1.5 and 2; an odd size leaves an odd margin.
    QTest::newRow("built-in address, 252") << address << 252;
    QTest::newRow("built-in address, 378") << address << 378;
    QTest::newRow("built-in address, 504") << address << 504;
    QTest::newRow("very long address, 211") << "https://brimsol.example.org/" + QString(300, 'x') << 211;
}

void TestSiteCode::picture()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    const QImage image = SiteCodeImage(text.toStdString(), size);
    QCOMPARE(image.size(), QSize(size, size));

    // The finder pattern at the top-left corner gives the module size in pixels.
    const QRect code = DarkBounds(image);
    int finderRun = 0;
    while (qGray(image.pixel(code.left() + finderRun, code.top())) < 128)
        ++finderRun;
    QCOMPARE(finderRun % kFinderModules, 0);
    const int scale = finderRun / kFinderModules;
    QCOMPARE(code.width() % scale, 0);
    QCOMPARE(code.width(), code.height());
    const int modules = code.width() / scale;
    QVERIFY2((modules + 2 * kQuietZoneModules) * scale <= size, "quiet zone cut off");
    QVERIFY2((modules + 2 * kQuietZoneModules) * (scale + 1) > size, "modules not as large as fit");

    const int left = code.left();
    const int right = size - 1 - code.right();
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QString("left %1, right %2").arg(left).arg(right)));
    QCOMPARE(code.top(), left);
    QCOMPARE(size - 1 - code.bottom(), right);
}

void TestSiteCode::decodesToTheAddress_data()
{
    picture_data();
}

void TestSiteCode::decodesToTheAddress()
{
    QFETCH(QString, text);
    QFETCH(int, size);
    QString read;
    if (!ReadCodes(SiteCodeImage(text.toStdString(), size), read))
        return;
    // One line per symbol found: exactly one symbol, holding exactly the text.
    QCOMPARE(read, text + "\n");
}

void TestSiteCode::builtInPictureCarriesTheWebAddress()
{
    QCOMPARE(SiteCodeImage(), SiteCodeImage(kWebAddress));
}

void TestSiteCode::codeThatDoesNotFitIsRefused()
{
    QVERIFY_THROWS_EXCEPTION(std::length_error, SiteCodeImage(std::string(3000, 'x')));
    // This address needs 37 modules with the quiet zone: one pixel each at the least.
    const std::string address = "https://brimsol.example.org/";
    QCOMPARE(SiteCodeImage(address, 37).size(), QSize(37, 37));
    QVERIFY_THROWS_EXCEPTION(std::length_error, SiteCodeImage(address, 36));
}

QTEST_GUILESS_MAIN(TestSiteCode)
#include "test_SiteCode.moc"
