// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The application object: error display and its full-stop rule, where handler failures go, the
// real message box, window creation and destruction order, the locale's decimal separator and the
// termination signals, and the line printed when no display can be reached.

#include "gui/Application.h"
#include "gui/DecimalSeparator.h"
#include "gui/EventGuard.h"
#include "gui/NoDisplayReport.h"
#include "gui/ShownMessage.h"
#include "gui/TerminationSignals.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/TestForms.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <csignal>
#include <map>
#include <stdexcept>

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void fullStopRule_data();
    void fullStopRule();
    void errorDisplayUsesTitleAndStopIcon();
    void quotedForDisplay_data();
    void quotedForDisplay();
    void conversionFailureShownShortKeepsFullMessage();
    void realMessageBox_data();
    void realMessageBox();
    void messageBoxBlocksOtherWindowsAndRestoresFocus();
    void handlerFailures_data();
    void handlerFailures();
    void createFormWithoutLayoutFails();
    void firstFormIsMainForm();
    void formsDestroyedNewestFirst();
    void decimalSeparator_data();
    void decimalSeparator();
    void localeChangeReportsSeparatorAgain();
    void terminationSignalsEndTheLoop_data();
    void terminationSignalsEndTheLoop();
    void readingOrderStaysLeftToRight();
    void noDisplayLine_data();
    void noDisplayLine();
    void installedPlatformsAreReadFromThePlugins();
};

void TestApplication::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "Floating point division by zero"
                            << "Floating point division by zero.";
    QTest::newRow("conversion quote") << "'abc' is not a valid floating point value"
                                      << "'abc' is not a valid floating point value.";
    QTest::newRow("digit") << "Error 42"
                           << "Error 42.";
    QTest::newRow("slash") << "/tmp/"
                           << "/tmp/.";
    QTest::newRow("colon") << "Path:"
                           << "Path:.";
    QTest::newRow("question") << "Why?"
                              << "Why?.";
    QTest::newRow("chinese") << "不能打开帮助文件"
                             << "不能打开帮助文件.";
    QTest::newRow("full-width exclamation") << "大于！"
                                            << "大于！.";
    QTest::newRow("full stop") << "Done."
                               << "Done.";
    QTest::newRow("exclamation") << "Stop!"
                                 << "Stop!";
    QTest::newRow("comma") << "a,"
                           << "a,";
    QTest::newRow("hyphen") << "a-"
                            << "a-";
    QTest::newRow("parenthesis") << "(a)"
                                 << "(a)";
    QTest::newRow("quote") << "'a'"
                           << "'a'";
    QTest::newRow("blank") << "a "
                           << "a ";
    QTest::newRow("line break") << "a\r\n"
                                << "a\r\n";
    QTest::newRow("empty") << ""
                           << "";
}

void TestApplication::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(WithErrorFullStop(message.toStdString())), shown);
}

void TestApplication::errorDisplayUsesTitleAndStopIcon()
{
    TMessageBoxRecorder recorder;
    Application->ShowException(EZeroDivide());
    QCOMPARE(recorder.Boxes.size(), 1u);
    QCOMPARE(recorder.Boxes[0].Text, std::string("Floating point division by zero."));
    QCOMPARE(recorder.Boxes[0].Caption, std::string("Brimsol 2024"));
    QCOMPARE(recorder.Boxes[0].Flags, MB_ICONSTOP);
}

void TestApplication::quotedForDisplay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString fsi("\u2068");
    const QString pdi("\u2069");
    const QString more("\u2026");
    // Left to right throughout: quoted exactly, no marks added.
    QTest::newRow("plain") << "abc"
                           << "abc";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("digits, blanks and punctuation") << " -1,5e+3 (x)!"
                                                    << " -1,5e+3 (x)!";
    QTest::newRow("Chinese") << "中文"
                             << "中文";
    QTest::newRow("60 characters kept whole") << QString(60, '9') << QString(60, '9');
    QTest::newRow("61 characters cut") << QString(61, '9') << QString(60, '9') + more;
    const QString han("中");
    QTest::newRow("cut counts characters, not bytes") << han.repeated(61) << han.repeated(60) + more;
    const QString face("\U0001F600"); // two UTF-16 units
    QTest::newRow("a character beyond 16 bits is not split") << face.repeated(61) << face.repeated(60) + more;
    QTest::newRow("control characters drawn") << QString("1\t2\r\n\x7f") << "1\u24092\u240D\u240A\u2421";
    QTest::newRow("C1 control and line separator") << QString("1\u00852\u20283") << "1[U+0085]2[U+2028]3";
    QTest::newRow("right-to-left letter cut off is not shown")
        << QString(60, 'a') + "\u05E9" << QString(60, 'a') + more;
    // A right-to-left letter or a direction control shown: isolated from the message around it.
    QTest::newRow("right-to-left override") << "\u202E12" << fsi + "[U+202E]12" + pdi;
    QTest::newRow("marks and embeddings") << "\u200F1\u202B2\u061C" << fsi + "[U+200F]1[U+202B]2[U+061C]" + pdi;
    QTest::newRow("a closing isolate cannot end the quote early") << "\u2069x" << fsi + "[U+2069]x" + pdi;
    QTest::newRow("left-to-right mark") << "1\u200E" << fsi + "1[U+200E]" + pdi;
    QTest::newRow("Hebrew letters kept") << "שלום 12" << fsi + "שלום 12" + pdi;
    QTest::newRow("Arabic letter after digits") << "12\u0645" << fsi + "12\u0645" + pdi;
    QTest::newRow("right-to-left letter as the 60th character")
        << QString(59, 'a') + "\u05E9b" << fsi + QString(59, 'a') + "\u05E9" + more + pdi;
}

void TestApplication::quotedForDisplay()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(QString::fromStdString(QuotedForDisplay(text.toStdString())), shown);
}

void TestApplication::conversionFailureShownShortKeepsFullMessage()
{
    const std::string megabyte(1 << 20, '7');
    const EConvertError failure = EConvertError::InvalidFloat(megabyte);
    QCOMPARE(failure.Message, "'" + megabyte + "' is not a valid floating point value");
    TMessageBoxRecorder recorder;
    Application->ShowException(failure);
    QCOMPARE(recorder.Boxes.size(), 1u);
    QCOMPARE(QString::fromStdString(recorder.Boxes[0].Text),
             "'" + QString(60, '7') + "\u2026' is not a valid floating point value.");
}

void TestApplication::realMessageBox_data()
{
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<int>("icon");
    QTest::newRow("stop") << MB_ICONSTOP << int(QMessageBox::Critical);
    QTest::newRow("warning") << MB_ICONWARNING << int(QMessageBox::Warning);
}

void TestApplication::realMessageBox()
{
    QFETCH(unsigned, flags);
    QFETCH(int, icon);
    TMessageBoxCatcher catcher;
    const int result = Application->MessageBox("第一行\r\nsecond line", "系统提示System Hint", flags);
    QVERIFY(catcher.Box.Caught);
    QCOMPARE(result, IDOK);
    QCOMPARE(catcher.Box.Text, QString("第一行\nsecond line"));
    QCOMPARE(catcher.Box.Title, QString("系统提示System Hint"));
    QCOMPARE(int(catcher.Box.Icon), icon);
    QCOMPARE(catcher.Box.ButtonCount, 1);
    QVERIFY(catcher.Box.OkButton);
    QCOMPARE(catcher.Box.Modality, Qt::ApplicationModal);
}

void TestApplication::messageBoxBlocksOtherWindowsAndRestoresFocus()
{
    TTestForm form(Application);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.EditA->setFocus();
    form.EditA->setText("12");

    bool typedWhileShown = false;
    TMessageBoxCatcher catcher([&] {
        // Keys sent to the main window's field while the box is up do not arrive.
        QTest::keyClick(form.windowHandle(), Qt::Key_3);
        typedWhileShown = form.EditA->text() != "12";
        QVERIFY(QApplication::activeModalWidget() != &form);
    });
    Application->MessageBox("text", "caption", MB_ICONSTOP);
    QVERIFY(catcher.Box.Caught);
    QVERIFY(!typedWhileShown);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.EditA));
}

void TestApplication::handlerFailures_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("boxes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::newRow("EAbort is silent") << 0 << 0 << ""
                                      << "";
    QTest::newRow("Exception goes to the error display") << 1 << 1 << "'abc' is not a valid floating point value."
                                                         << "Brimsol 2024";
    QTest::newRow("empty Exception gives an empty box") << 2 << 1 << ""
                                                        << "Brimsol 2024";
    QTest::newRow("other object gets the generic report") << 3 << 1 << ""
                                                          << "Application Error";
}

void TestApplication::handlerFailures()
{
    QFETCH(int, kind);
    QFETCH(int, boxes);
    QFETCH(QString, text);
    QFETCH(QString, caption);

    QPushButton button;
    int after = 0;
    Bind(&button, &QPushButton::clicked, [&](QObject*) {
        switch (kind) {
        case 0:
            throw EAbort();
        case 1:
            throw EConvertError("'abc' is not a valid floating point value");
        case 2:
            throw Exception("");
        default:
            throw std::runtime_error("outside the family");
        }
        ++after; // never reached: the handler stops where it failed
    });
    TMessageBoxRecorder recorder;
    button.click();
    button.click(); // the program goes on: the next event is handled as usual
    QCOMPARE(after, 0);
    QCOMPARE(int(recorder.Boxes.size()), boxes * 2);
    if (boxes == 0)
        return;
    QCOMPARE(QString::fromStdString(recorder.Boxes[0].Caption), caption);
    QCOMPARE(recorder.Boxes[0].Flags, MB_ICONSTOP);
    if (kind == 3) {
        QVERIFY(QString::fromStdString(recorder.Boxes[0].Text).startsWith("Exception std::runtime_error in module "));
        QVERIFY(QString::fromStdString(recorder.Boxes[0].Text).contains("outside the family."));
    } else {
        QCOMPARE(QString::fromStdString(recorder.Boxes[0].Text), text);
    }
}

void TestApplication::createFormWithoutLayoutFails()
{
    TNoLayoutForm* form = reinterpret_cast<TNoLayoutForm*>(this); // any non-null value
    try {
        Application->CreateForm(form);
        QFAIL("no failure");
    } catch (const EResNotFound& e) {
        QCOMPARE(e.Message, std::string("Resource TNoLayoutForm not found"));
        QCOMPARE(WithErrorFullStop(e.Message), std::string("Resource TNoLayoutForm not found."));
    }
    QVERIFY(form == nullptr);
    QVERIFY(Application->MainForm() == nullptr);
}

void TestApplication::firstFormIsMainForm()
{
    TTestForm* first = nullptr;
    TTestForm* second = nullptr;
    Application->CreateForm(first);
    Application->CreateForm(second);
    QVERIFY(first && second);
    QCOMPARE(Application->MainForm(), static_cast<TForm*>(first));
    QVERIFY(!first->isVisible());
    Application->DestroyForms();
    QVERIFY(Application->MainForm() == nullptr);
}

void TestApplication::formsDestroyedNewestFirst()
{
    DestructionLog.clear();
    TLoggedForm<1>* a = nullptr;
    TLoggedForm<2>* b = nullptr;
    TLoggedForm<3>* c = nullptr;
    Application->CreateForm(a);
    Application->CreateForm(b);
    Application->CreateForm(c);
    a->show();
    c->show();
    QVERIFY(QTest::qWaitForWindowExposed(a) && QTest::qWaitForWindowExposed(c));
    Application->DestroyForms();
    Application->DestroyForms(); // a second call finds nothing left
    // Every window is off the screen before the first is destroyed, the main window too, although
    // a close request to it otherwise only asks the program to end.
    QCOMPARE(DestructionLog, (std::vector<std::string>{"form3", "form2", "form1"}));
}

void TestApplication::decimalSeparator_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<char>("separator");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << '.';
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ',';
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << ',';
    QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << '.';
    QTest::newRow("Arabic, not one byte") << QLocale(QLocale::Arabic, QLocale::Egypt) << '.';
}

void TestApplication::decimalSeparator()
{
    QFETCH(QLocale, locale);
    QFETCH(char, separator);
    QCOMPARE(DecimalSeparatorOf(locale), separator);
}

void TestApplication::localeChangeReportsSeparatorAgain()
{
    int reports = 0;
    char last = 0;
    Application->SetDecimalSeparatorHandler([&](char c) {
        ++reports;
        last = c;
    });
    QCOMPARE(reports, 1); // at once, as at start-up
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QCOMPARE(reports, 2);
    QCOMPARE(last, DecimalSeparatorOf(QLocale::system()));
    Application->SetDecimalSeparatorHandler(nullptr);
}

void TestApplication::terminationSignalsEndTheLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestApplication::terminationSignalsEndTheLoop()
{
    QFETCH(int, signal);
    // The test framework installs handlers of its own after the application object's; a fresh
    // watcher takes the signals back for this row.
    int requests = 0;
    TTerminationSignals watcher([&] {
        ++requests;
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(0, [signal] { std::raise(signal); });
    QTimer::singleShot(5000, [] { QCoreApplication::exit(99); }); // guard against a hang
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(requests, 1);
}

namespace {

// A translation for a right-to-left language, as Qt's own Arabic or Hebrew ones say.
class TRightToLeftTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        if (qstrcmp(sourceText, "QT_LAYOUT_DIRECTION") == 0)
            return QStringLiteral("RTL");
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
    bool isEmpty() const override { return false; }
};

} // namespace

void TestApplication::readingOrderStaysLeftToRight()
{
    TRightToLeftTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QCoreApplication::processEvents(); // the language change is posted
    const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(direction, Qt::LeftToRight);
}

void TestApplication::noDisplayLine_data()
{
    // The environment, the platform plugins installed, the line.
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("line");
    const QStringList debian{"xcb", "wayland", "wayland-egl", "offscreen", "minimal", "eglfs"};

    QTest::newRow("X11, DISPLAY not set")
        << QStringList{} << debian << "brimsol: no display to open (DISPLAY is not set)";
    QTest::newRow("X11, DISPLAY empty") << QStringList{"DISPLAY="} << debian
                                        << "brimsol: no display to open (DISPLAY is not set)";
    QTest::newRow("X11, no such display") << QStringList{"DISPLAY=:4321", "QT_QPA_PLATFORM=xcb", "WAYLAND_DISPLAY=w-0"}
                                          << debian << "brimsol: cannot open the display :4321";
    QTest::newRow("X11 named with options and in capitals")
        << QStringList{"DISPLAY=:7", "QT_QPA_PLATFORM=XCB:nomitshm"} << debian << "brimsol: cannot open the display :7";
    QTest::newRow("Wayland, WAYLAND_DISPLAY not set") << QStringList{"DISPLAY=:0", "QT_QPA_PLATFORM=wayland"} << debian
                                                      << "brimsol: no display to open (WAYLAND_DISPLAY is not set)";
    QTest::newRow("Wayland, no compositor") << QStringList{"WAYLAND_DISPLAY=wayland-1", "QT_QPA_PLATFORM=wayland"}
                                            << debian << "brimsol: cannot open the Wayland display wayland-1";
    QTest::newRow("Wayland through EGL") << QStringList{"QT_QPA_PLATFORM=wayland-egl"} << debian
                                         << "brimsol: no display to open (WAYLAND_DISPLAY is not set)";
    QTest::newRow("Wayland display named, then X11")
        << QStringList{"WAYLAND_DISPLAY=w-1", "DISPLAY=:9"} << debian
        << "brimsol: cannot open the Wayland display w-1; cannot open the display :9";
    QTest::newRow("Wayland session, then X11")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:9"} << debian
        << "brimsol: no display to open (WAYLAND_DISPLAY is not set); cannot open the display :9";
    QTest::newRow("X11 session") << QStringList{"XDG_SESSION_TYPE=x11"} << debian
                                 << "brimsol: no display to open (DISPLAY is not set)";
    QTest::newRow("a list of platforms, in its order")
        << QStringList{"QT_QPA_PLATFORM=xcb;wayland"} << debian
        << "brimsol: no display to open (DISPLAY is not set); no display to open (WAYLAND_DISPLAY is not set)";
    QTest::newRow("Wayland plugin not installed")
        << QStringList{"WAYLAND_DISPLAY=wayland-0"} << QStringList{"xcb"}
        << "brimsol: the Qt platform plugin wayland is not installed; no display to open (DISPLAY is not set)";
    QTest::newRow("no such platform") << QStringList{"QT_QPA_PLATFORM=nosuch;xcb"} << debian
                                      << "brimsol: the Qt platform plugin nosuch is not installed; "
                                         "no display to open (DISPLAY is not set)";
    QTest::newRow("another platform") << QStringList{"QT_QPA_PLATFORM=eglfs"} << debian
                                      << "brimsol: the platform eglfs could not start";
    QTest::newRow("an empty list: the default")
        << QStringList{"QT_QPA_PLATFORM=;"} << debian << "brimsol: no display to open (DISPLAY is not set)";
}

void TestApplication::noDisplayLine()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, installed);
    QFETCH(QString, line);
    std::map<std::string, std::string> variables;
    for (const QString& assignment : environment)
        variables[assignment.section('=', 0, 0).toStdString()] = assignment.section('=', 1).toStdString();
    const TEnvironment read = [&](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
    std::vector<std::string> plugins;
    for (const QString& name : installed)
        plugins.push_back(name.toStdString());
    QCOMPARE(QString::fromStdString(NoDisplayLine(PlatformsTried(read, plugins), read)), line);
}

void TestApplication::installedPlatformsAreReadFromThePlugins()
{
    // The toolkit's own plugins: this test runs on the offscreen one, which is therefore there.
    const std::vector<std::string> installed = InstalledPlatforms();
    QVERIFY(std::find(installed.begin(), installed.end(), "offscreen") != installed.end());
    QVERIFY(std::find(installed.begin(), installed.end(), "brimsol-no-such-platform") == installed.end());
}

BRIMSOL_QTEST_MAIN(TestApplication)
#include "test_Application.moc"
