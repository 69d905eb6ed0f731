// The site code reads back as exactly the web address, fills the 210×210 picture with whole-pixel
// modules as large as fit, keeps its quiet zone and sits in the middle.
#include "ui/SiteCode.h"
#include "ui/WebAddress.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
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
    void tooLongTextIsRefused();
};

void TestSiteCode::picture_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("shortest code") << "https://a.example/";
    QTest::newRow("built-in address") << QString::fromUtf8(kWebAddress);
    QTest::newRow("long address")
        << "https://brimsol.example.org/download/2024/releases/linux/index.html?lang=zh-CN&from=app";
    QTest::newRow("very long address") << "https://brimsol.example.org/" + QString(300, 'x');
}

void TestSiteCode::picture()
{
    QFETCH(QString, text);
    const QImage image = SiteCodeImage(text.toStdString());
    QCOMPARE(image.size(), QSize(kSiteCodeSize, kSiteCodeSize));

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
    QVERIFY2((modules + 2 * kQuietZoneModules) * scale <= kSiteCodeSize, "quiet zone cut off");
    QVERIFY2((modules + 2 * kQuietZoneModules) * (scale + 1) > kSiteCodeSize, "modules not as large as fit");

    const int left = code.left();
    const int right = kSiteCodeSize - 1 - code.right();
    QVERIFY2(qAbs(left - right) <= 1, qPrintable(QString("left %1, right %2").arg(left).arg(right)));
    QCOMPARE(code.top(), left);
    QCOMPARE(kSiteCodeSize - 1 - code.bottom(), right);
}

void TestSiteCode::decodesToTheAddress_data()
{
    picture_data();
}

void TestSiteCode::decodesToTheAddress()
{
    QFETCH(QString, text);
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    if (zbarimg.isEmpty())
        QSKIP("zbarimg (zbar-tools) is not installed");

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath("sitecode.png");
    QVERIFY(SiteCodeImage(text.toStdString()).save(file));

    QProcess reader;
    reader.start(zbarimg, {"--quiet", "--raw", "--nodbus", file});
    QVERIFY(reader.waitForFinished(30000));
    QCOMPARE(reader.exitCode(), 0);
    // One line per symbol found: exactly one symbol, holding exactly the text.
    QCOMPARE(QString::fromUtf8(reader.readAllStandardOutput()), text + "\n");
}

void TestSiteCode::builtInPictureCarriesTheWebAddress()
{
    QCOMPARE(SiteCodeImage(), SiteCodeImage(kWebAddress));
}

void TestSiteCode::tooLongTextIsRefused()
{
    QVERIFY_THROWS_EXCEPTION(std::length_error, SiteCodeImage(std::string(3000, 'x')));
}

QTEST_GUILESS_MAIN(TestSiteCode)
#include "test_SiteCode.moc"
