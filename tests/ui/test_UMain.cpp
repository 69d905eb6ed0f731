// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window driven through its real widgets: captions at start-up for each stored flag,
// the six commands and their messages, tab order, layout geometry, the Set menu's marks, the
// help and web commands, the modal windows, the settings file written at destruction, and Exit.

#include "gui/ShellOpen.h"
#include "platform/Paths.h"
#include "tests/gui/GuiTestSupport.h"
#include "ui/ProgramIcon.h"
#include "ui/UAboutBox.h"
#include "ui/UMain.h"
#include "ui/UVisitePhone.h"
#include "ui/WebAddress.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Runs the real main window through simulated keys, clicks and menu triggers, and compares what
// its widgets then show with expected texts, rectangles, files and opened addresses. Before each
// test function and each data row, init makes a fresh temporary folder and places the program's
// executable name in it, so settings and help files of one run cannot reach the next. Most tests
// then get a shown window from Open, act on it, and read it back through Captions and Fields.
// Objects such as TMessageBoxRecorder and ShellOpenCapture are set up before the command that they
// observe. The window is held in a local unique_ptr, so it is destroyed before cleanup removes the
// folder.
const QStringList kSample{"10", "20", "2", "4", "0"};

// The eleven captions in the order of the caption tables.
QStringList Captions(const TFrmMain& w)
{
    return {w.EditV0->labelCaption(),   w.EditVin->labelCaption(), w.EditVout->labelCaption(),
            w.EditVmax->labelCaption(), w.EditT->labelCaption(),   w.BtnComputeFullTime->text(),
            w.BtnComputeV0->text(),     w.BtnComputeVin->text(),   w.BtnComputeVout->text(),
            w.BtnComputeVMax->text(),   w.BtnSample->text()};
}

// Builds the expected list in the same order as Captions, since the two are compared position by
// position. The tables hold UTF-8 bytes, hence the conversion of each text.
QStringList CaptionsOf(const TCaptionSet& set)
{
    QStringList list;
    for (const char* text : {set.LabelV0, set.LabelVin, set.LabelVout, set.LabelVmax, set.LabelT, set.ComputeFullTime,
                             set.ComputeV0, set.ComputeVin, set.ComputeVout, set.ComputeVMax, set.Sample})
        list << QString::fromUtf8(text);
    return list;
}

// Sets the field order for Fields, TypeFields, kSample and the rows of commands_data: V0, Vmax,
// Vout, Vin, T. It differs from the order in Captions, where Vin comes second. So kSample means V0
// = 10, Vmax = 20, Vout = 2, Vin = 4, T = 0. Changing the order here would silently give every
// such list another meaning.
std::array<TLabeledEdit*, 5> Edits(const TFrmMain& w)
{
    return {w.EditV0, w.EditVmax, w.EditVout, w.EditVin, w.EditT};
}

QStringList Fields(const TFrmMain& w)
{
    QStringList texts;
    for (TLabeledEdit* edit : Edits(w))
        texts << edit->text();
    return texts;
}

// Types the five texts as a user would: select all, then the keys.
void TypeFields(const TFrmMain& w, const QStringList& texts)
{
    const auto edits = Edits(w);
    for (std::size_t i = 0; i < edits.size(); ++i) {
        edits[i]->setFocus();
        edits[i]->selectAll();
        // Delete clears the field even when the new text is empty. keyClicks sends nothing for an
        // empty string, so without this key the old text would stay and the "empty T" row would
        // test the sample's 0.
        QTest::keyClick(edits[i], Qt::Key_Delete);
        QTest::keyClicks(edits[i], texts[static_cast<int>(i)]);
    }
}

// Looks a button up by object name, because data rows carry names and not pointers: no window
// exists yet when the rows are built. An unknown name gives null, which the caller must check.
TBitBtn* ButtonNamed(const TFrmMain& w, const QString& name)
{
    return w.findChild<TBitBtn*>(name);
}

// Puts an empty file at `path`, as a help file the program should find.
bool CreateEmptyFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startupCaptions_data();
    void startupCaptions();
    void storedCaptionsNeverVisible();
    void commands_data();
    void commands();
    void sampleWorksWhateverTheFieldsHold();
    void errorDisplayShowsRealBox();
    void pastedTexts_data();
    void pastedTexts();
    void errorDisplayFitsTheScreenWhateverTheText();
    void tabOrder();
    void layoutGeometry();
    void labelsStayAboveFieldsAfterSwitch();
    void languageMenuAndMarks();
    void menuBarAndDropDownsInOneMenuFont();
    void dropDownCaptionsWholeInALargeMenuFont();
    void statusBarTextWholeAtAnyDesktopFont_data();
    void statusBarTextWholeAtAnyDesktopFont();
    void settingsFileWrittenWhenWindowGoes();
    void helpFileMissing_data();
    void helpFileMissing();
    void htmlPagesWithoutHelpFile();
    void helpFileOpened();
    void helpFilePutInPlaceWhileRunning();
    void helpViewerOrHtmlPages_data();
    void helpViewerOrHtmlPages();
    void busyPointerWhileTheDesktopIsAsked();
    void webAddressOpened();
    void webAddressNotOpened();
    void windowIconHasEverySize();
    void exitEndsTheApplication();
    void phoneAndAboutShowModally();

private:
    // With a flag, writes a settings file holding it before the window is made. Without one, it
    // leaves the folder as it is: that means a first run in most tests, but
    // settingsFileWrittenWhenWindowGoes relies on it to start again from the file just written.
    std::unique_ptr<TFrmMain> Open(std::optional<int> storedFlag = std::nullopt);
    QString IniPath() const { return FDir->filePath("brimsol.ini"); }
    QString ReadIni() const;

    // Holds the folder that stands for the program's own. The settings file, the help file and the
    // html pages are all put or looked for under it. It is renewed by init and removed by cleanup.
    std::unique_ptr<QTemporaryDir> FDir;
};

// Qt Test calls this before every test function and every data row. The override must come before
// the window is built, because the paths of brimsol.ini and brimsol.chm follow from the executable
// name. If a check fails here, Qt Test does not run the test itself.
void TestMainWindow::init()
{
    FDir = std::make_unique<QTemporaryDir>();
    QVERIFY(FDir->isValid());
    OverrideExeNameForTests(FDir->filePath("brimsol").toStdString());
}

// Withdraws the executable name that points into the folder before the folder is deleted, so the
// name never refers to a removed place.
void TestMainWindow::cleanup()
{
    OverrideExeNameForTests("");
    FDir.reset();
}

std::unique_ptr<TFrmMain> TestMainWindow::Open(std::optional<int> storedFlag)
{
    if (storedFlag) {
        // The QFile is local to this block, so it is closed and its bytes are written out before
        // the window below is constructed.
        QFile ini(IniPath());
        if (ini.open(QIODevice::WriteOnly))
            ini.write(QByteArray("[Setting]\r\nbChinese=") + QByteArray::number(*storedFlag) + "\r\n");
    }
    auto window = std::make_unique<TFrmMain>(Application);
    window->show();
    // Keyboard focus and menu shortcuts depend on an active window, so the tests wait for that
    // here. A timeout gives only a warning, because the QVERIFY macros return without a value and
    // cannot be used in a function that returns the window.
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("main window did not become active");
    return window;
}

// A missing file reads as an empty string, so a check that some text is absent also passes when no
// file was written at all.
QString TestMainWindow::ReadIni() const
{
    QFile ini(IniPath());
    return ini.open(QIODevice::ReadOnly) ? QString::fromUtf8(ini.readAll()) : QString();
}

void TestMainWindow::startupCaptions_data()
{
    QTest::addColumn<int>("flag"); // -1: no settings file
    QTest::addColumn<QStringList>("captions");
    // A first run must give the same captions as a stored 1, so Chinese is the default. The column
    // is an int, so -1 stands for "no file" and startupCaptions turns it into nullopt.
    QTest::newRow("first run, no settings file") << -1 << CaptionsOf(kChineseCaptions);
    QTest::newRow("flag 1") << 1 << CaptionsOf(kChineseCaptions);
    QTest::newRow("flag 0") << 0 << CaptionsOf(kEnglishCaptions);
}

void TestMainWindow::startupCaptions()
{
    QFETCH(int, flag);
    QFETCH(QStringList, captions);
    auto w = Open(flag < 0 ? std::nullopt : std::optional<int>(flag));

    QCOMPARE(Captions(*w), captions);
    QCOMPARE(Fields(*w), kSample);
    // Focus arrives through the event loop, so the check is repeated until it holds or times out.
    // The cast gives both sides the one type that QCOMPARE requires.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->EditV0));
    // Texts that follow no flag.
    QCOMPARE(w->windowTitle(), QString("Brimsol 2024"));
    QCOMPARE(w->GroupBox1->title(), QString("计算区Compute Area"));
    QCOMPARE(w->MnuFile->title(), QString("文件&File"));
    QCOMPARE(w->MnuExit->text(), QString("退出本软件&Exit"));
    QCOMPARE(w->MnuSet->title(), QString("设置&Set"));
    QCOMPARE(w->MnuHelp->title(), QString("帮助&Help"));
    // The count of five includes the separator N1, which stands at index 3 with one command after
    // it.
    QCOMPARE(w->MnuHelp->actions().size(), 5);
    QVERIFY(w->MnuHelp->actions().at(3) == w->N1 && w->N1->isSeparator());
    QCOMPARE(w->StatusBar1->PanelCount(), 2);
    QCOMPARE(w->StatusBar1->Panel(0)->text(), QString("就绪"));
    QCOMPARE(w->StatusBar1->Panel(1)->text(),
             QString("版权所有 © 2024 Brimsol 开发者 Copyright © 2024 The Brimsol developers"));
    // Neither language is marked at start-up although a flag is already in force: the marks are
    // set when the Set menu opens, as languageMenuAndMarks shows.
    QVERIFY(!w->MnuChinese->isChecked() && !w->MnuEnglish->isChecked());
}

// NOLINTNEXTLINE(readability-make-member-function-const): a test slot, declared as its siblings are
void TestMainWindow::storedCaptionsNeverVisible()
{
    // The window is built directly and not through Open, which would already have shown it and so
    // passed the moment that this test examines.
    auto w = std::make_unique<TFrmMain>(Application);
    // Until the first showing the layout's own texts are in place...
    QCOMPARE(w->EditV0->labelCaption(), QString("初始的容量V0"));
    QCOMPARE(w->EditT->labelCaption(), QString("装满时间t"));
    QCOMPARE(w->BtnComputeFullTime->text(), QString("计算装满时间t"));
    QCOMPARE(w->BtnComputeVMax->text(), QString("计算池子的最大容量Vmax"));
    QCOMPARE(Fields(*w), kSample);

    // ...and when the window becomes visible they have been replaced.
    QStringList atShow;
    // An event filter sees an event before the watched object's own handler does. The captions
    // must therefore be replaced before the Show event is delivered; replacing them in the handler
    // for that event would be too late for this spy. Returning false lets every event go on to the
    // window.
    struct TShowSpy : QObject {
        std::function<void()> onShow;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Show)
                onShow();
            return false;
        }
    } spy;
    spy.onShow = [&] { atShow = Captions(*w); };
    w->installEventFilter(&spy);
    w->show();
    QCOMPARE(atShow, CaptionsOf(kChineseCaptions));
    w->removeEventFilter(&spy);
}

void TestMainWindow::commands_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("message"); // empty: no message box
    QTest::addColumn<QString>("caption");

    const QString check = QString::fromUtf8(kCheckMessage);
    const QString checkCaption = QString::fromUtf8(kCheckCaption);
    const QString title = "Brimsol 2024";
    const QStringList sampleT5{"10", "20", "2", "4", "5"};

    // The rows follow T = (Vmax - V0) / (Vin - Vout). For the sample that is (20 - 10) / (4 - 2) =
    // 5. The next four rows start from the complete set with T = 5 and compute one of the other
    // values, which must come out unchanged, for example V0 = 20 - 5 * 2 = 10.
    QTest::newRow("T from sample") << kSample << "BtnComputeFullTime" << sampleT5 << ""
                                   << "";
    QTest::newRow("V0 from sample with T 5") << sampleT5 << "BtnComputeV0" << sampleT5 << ""
                                             << "";
    QTest::newRow("Vmax from sample with T 5") << sampleT5 << "BtnComputeVMax" << sampleT5 << ""
                                               << "";
    QTest::newRow("Vout from sample with T 5") << sampleT5 << "BtnComputeVout" << sampleT5 << ""
                                               << "";
    QTest::newRow("Vin from sample with T 5") << sampleT5 << "BtnComputeVin" << sampleT5 << ""
                                              << "";
    // A negative result is shown and not refused: (10 - 20) / (4 - 2) = -5.
    QTest::newRow("negative T") << QStringList{"20", "10", "2", "4", "0"} << "BtnComputeFullTime"
                                << QStringList{"20", "10", "2", "4", "-5"} << ""
                                << "";
    // 1 / 3 comes out with 15 significant digits, so this row fixes the precision of the number
    // format.
    QTest::newRow("a third") << QStringList{"0", "1", "0", "3", "0"} << "BtnComputeFullTime"
                             << QStringList{"0", "1", "0", "3", "0.333333333333333"} << ""
                             << "";
    // A successful command rewrites its inputs as well as its result: " 10 " loses its blanks, and
    // "2E1" and "4.0" become 20 and 4.
    QTest::newRow("texts rewritten in standard form")
        << QStringList{" 10 ", "2E1", "2", "4.0", "0"} << "BtnComputeFullTime" << sampleT5 << ""
        << "";
    // 1e-400 is smaller than a double can hold and is taken as 0 without a message, giving T = (20
    // - 0) / 2 = 10. The opposite case, 1e400, is reported as an overflow further down.
    QTest::newRow("tiny value read as zero") << QStringList{"1e-400", "20", "2", "4", "0"} << "BtnComputeFullTime"
                                             << QStringList{"0", "20", "2", "4", "10"} << ""
                                             << "";

    // With Vin = Vout the level never changes, so T, V0 and Vmax are refused with the check
    // message and its own caption, and the fields stay as typed.
    const QStringList equal{"10", "20", "3", "3", "0"};
    for (const char* button : {"BtnComputeFullTime", "BtnComputeV0", "BtnComputeVMax"})
        QTest::newRow(qPrintable(QString("equal rates, %1").arg(button)))
            << equal << button << equal << check << checkCaption;
    // Vout is not stopped by equal rates, because it divides by T: 3 - (20 - 10) / 5 = 1. The
    // typed 3 is simply replaced.
    QTest::newRow("equal rates, Vout still computes")
        << QStringList{"10", "20", "3", "3", "5"} << "BtnComputeVout" << QStringList{"10", "20", "1", "3", "5"} << ""
        << "";

    // The sample leaves T at 0, so computing Vin from it divides 10 by 0. Arithmetic and
    // conversion errors carry the program's title as caption, unlike the check message above.
    QTest::newRow("Vin right after start divides by zero")
        << kSample << "BtnComputeVin" << kSample << "Floating point division by zero." << title;
    // Here both the difference in volume and T are 0. Zero divided by zero is an invalid operation
    // and not a division by zero, so its message differs from the row before.
    const QStringList level{"10", "10", "2", "4", "0"};
    QTest::newRow("Vout with T 0 and V0 = Vmax")
        << level << "BtnComputeVout" << level << "Invalid floating point operation." << title;
    const QStringList notANumber{"10", "20", "abc", "4", "0"};
    QTest::newRow("abc in Vout") << notANumber << "BtnComputeFullTime" << notANumber
                                 << "'abc' is not a valid floating point value." << title;
    const QStringList empty{"10", "20", "2", "4", ""};
    QTest::newRow("empty T") << empty << "BtnComputeV0" << empty << "'' is not a valid floating point value." << title;

    const QStringList huge{"1e400", "20", "2", "4", "0"};
    QTest::newRow("1e400 in V0") << huge << "BtnComputeFullTime" << huge << "Floating point overflow." << title;
    // Each input is within the range of a double, but 1E300 / 1E-300 = 1E600 is beyond its limit
    // of about 1.8E308. The overflow arises in the division and not in reading the texts, as it
    // does in the row before.
    const QStringList overflow{"0", "1E300", "0", "1E-300", "0"};
    QTest::newRow("T overflows") << overflow << "BtnComputeFullTime" << overflow << "Floating point overflow." << title;
}

// Runs one row: types the five texts, clicks the named button, then checks all five fields and
// either the absence of a message or exactly one. In the failing rows "shown" equals "typed",
// which proves that a refused command leaves no field half changed.
void TestMainWindow::commands()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, button);
    QFETCH(QStringList, shown);
    QFETCH(QString, message);
    QFETCH(QString, caption);

    auto w = Open();
    TypeFields(*w, typed);
    // Confirms that the fields took the keys as sent. Otherwise a later mismatch could come from
    // the typing and not from the command.
    QCOMPARE(Fields(*w), typed);
    TMessageBoxRecorder recorder;
    TBitBtn* target = ButtonNamed(*w, button);
    QVERIFY(target);
    QTest::mouseClick(target, Qt::LeftButton);

    QCOMPARE(Fields(*w), shown);
    if (message.isEmpty()) {
        QCOMPARE(recorder.Boxes.size(), 0u);
        return;
    }
    QCOMPARE(recorder.Boxes.size(), 1u);
    QCOMPARE(QString::fromStdString(recorder.Boxes[0].Text), message);
    QCOMPARE(QString::fromStdString(recorder.Boxes[0].Caption), caption);
    // The check message and the calculation errors use the same stop icon, so one comparison
    // serves both kinds of row.
    QCOMPARE(recorder.Boxes[0].Flags, MB_ICONSTOP);
    QVERIFY(w->isEnabled()); // the window stays usable
}

void TestMainWindow::sampleWorksWhateverTheFieldsHold()
{
    auto w = Open();
    // Each of these texts would be a poor input for a calculation: letters, nothing, a number too
    // large for a double, and a lone minus sign. The sample command must overwrite them without
    // reading them, so no message may appear.
    TypeFields(*w, {"abc", "", "1e400", "x", "-"});
    TMessageBoxRecorder recorder;
    QTest::mouseClick(w->BtnSample, Qt::LeftButton);
    QCOMPARE(Fields(*w), kSample);
    QCOMPARE(recorder.Boxes.size(), 0u);
}

// The rows of commands check the text, caption and flags of the request for a box; this test
// checks the box that comes up on screen. MB_ICONSTOP must appear there as the Critical icon, with
// a single button. The command is started with the space bar, which covers the keyboard path as
// well.
void TestMainWindow::errorDisplayShowsRealBox()
{
    auto w = Open();
    TypeFields(*w, {"10", "20", "abc", "4", "0"});
    w->EditVout->setFocus();
    TMessageBoxCatcher catcher;
    QTest::keyClick(w->BtnComputeFullTime, Qt::Key_Space);
    QVERIFY(catcher.Box.Caught);
    QCOMPARE(catcher.Box.Text, QString("'abc' is not a valid floating point value."));
    QCOMPARE(catcher.Box.Title, QString("Brimsol 2024"));
    QCOMPARE(catcher.Box.Icon, QMessageBox::Critical);
    QCOMPARE(catcher.Box.ButtonCount, 1);
}

void TestMainWindow::pastedTexts_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("quoted");
    // Beyond the toolkit's usual 32,767 characters a cut would leave "5" and compute with it.
    QTest::newRow("40,001 characters, no length limit") << "5" + QString(39996, ' ') + "junk"
                                                        << "5" + QString(59, ' ') + "\u2026";
    // The override mark would show the field's 12 as 21 and mirror the rest of the message.
    QTest::newRow("right-to-left override") << "\u202E12"
                                            << "\u2068[U+202E]12\u2069";
}

// The text goes in through the clipboard and Ctrl+V, so the field's own paste handling is tested.
// The two comparisons of the field with the full text show that shortening and marking concern the
// message alone.
void TestMainWindow::pastedTexts()
{
    QFETCH(QString, pasted);
    QFETCH(QString, quoted);
    auto w = Open();
    QApplication::clipboard()->setText(pasted);
    w->EditV0->setFocus();
    w->EditV0->selectAll();
    QTest::keyClick(w->EditV0, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w->EditV0->text(), pasted);

    TMessageBoxRecorder recorder;
    QTest::mouseClick(w->BtnComputeFullTime, Qt::LeftButton);
    QCOMPARE(recorder.Boxes.size(), 1u);
    QCOMPARE(QString::fromStdString(recorder.Boxes[0].Text), "'" + quoted + "' is not a valid floating point value.");
    QCOMPARE(w->EditV0->text(), pasted);
}

void TestMainWindow::errorDisplayFitsTheScreenWhateverTheText()
{
    // A megabyte of words and line breaks would make a box thousands of pixels high, its OK
    // button off the screen.
    QString pasted;
    // Each round adds 12 characters, so the loop ends after 83,334 rounds with 1,000,008
    // characters.
    while (pasted.size() < 1000000)
        pasted += "12345 67890\n";
    auto w = Open();
    w->EditVout->setText(pasted);
    TMessageBoxCatcher catcher;
    QTest::mouseClick(w->BtnComputeFullTime, Qt::LeftButton);
    QVERIFY(catcher.Box.Caught);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(catcher.Box.Size.width() <= screen.width() && catcher.Box.Size.height() <= screen.height(),
             qPrintable(QString("box %1x%2").arg(catcher.Box.Size.width()).arg(catcher.Box.Size.height())));
    // A line break in the quoted text must be shown as the visible symbol U+240A. A real one would
    // add a line to the box.
    QVERIFY(catcher.Box.Text.startsWith("'12345 67890\u240A12345"));
    QVERIFY(!catcher.Box.Text.contains('\n'));
}

void TestMainWindow::tabOrder()
{
    auto w = Open();
    // The list begins with the field after EditV0 and ends with EditV0, so eleven presses of Tab
    // go once round the whole ring and prove that it closes.
    const QList<QWidget*> expected{w->EditVmax,       w->EditVout,           w->EditVin,      w->EditT,
                                   w->BtnSample,      w->BtnComputeFullTime, w->BtnComputeV0, w->BtnComputeVMax,
                                   w->BtnComputeVout, w->BtnComputeVin,      w->EditV0};
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->EditV0));
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Names are compared and not pointers, so a failure tells which control had the focus and
        // which was expected.
        QCOMPARE(QApplication::focusWidget()->objectName(), next->objectName());
    }
}

void TestMainWindow::layoutGeometry()
{
    auto w = Open();
    // The layout is designed for a text height of 15 and scaled by the height the window font
    // measures here (18 where the Latin letters come from DejaVu Serif).
    const int measured = QFontMetrics(w->font()).height();
    // Position and size are scaled and rounded one by one, not the right and bottom edges. With a
    // measured height of 18, a width of 313 becomes 375.6 and so 376.
    auto scaled = [measured](int value) { return qRound(value * measured / 15.0); };
    auto scaledRect = [&](int x, int y, int width, int height) {
        return QRect(scaled(x), scaled(y), scaled(width), scaled(height));
    };
    struct TRow {
        QWidget* control;
        QRect rect;
    };
    const TRow rows[] = {
        {w->GroupBox1, scaledRect(8, 0, 793, 441)},         {w->EditV0, scaledRect(8, 56, 313, 23)},
        {w->EditVmax, scaledRect(8, 104, 313, 23)},         {w->EditVout, scaledRect(8, 152, 313, 23)},
        {w->EditVin, scaledRect(8, 200, 313, 23)},          {w->EditT, scaledRect(8, 248, 313, 23)},
        {w->BtnSample, scaledRect(8, 296, 313, 25)},        {w->BtnComputeFullTime, scaledRect(328, 248, 457, 25)},
        {w->BtnComputeV0, scaledRect(328, 56, 457, 25)},    {w->BtnComputeVMax, scaledRect(328, 104, 457, 25)},
        {w->BtnComputeVout, scaledRect(328, 152, 457, 25)}, {w->BtnComputeVin, scaledRect(328, 200, 457, 25)},
    };
    for (const TRow& row : rows)
        QCOMPARE(row.control->geometry(), row.rect);
    // Labels one text line high, 3 pixels above their fields: at a text height of 15 their tops
    // are 38, 86, 134, 182 and 230.
    for (TLabeledEdit* edit : Edits(*w)) {
        QCOMPARE(edit->EditLabel()->height(), measured);
        // The field's position is scaled but the gap of 3 pixels is not. For EditV0 at a height of
        // 15 this gives 56 - 15 - 3 = 38; at 18 the field lies at 67 and its label at 67 - 18 - 3
        // = 46.
        QCOMPARE(edit->EditLabel()->geometry().top(), edit->y() - measured - 3);
    }
    if (measured == 15)
        QCOMPARE(w->EditV0->EditLabel()->geometry().top(), 38);

    // Client area 805 x 465 below the menu bar; the status bar takes its bottom 19 pixels (from
    // 446 down) and its first panel 50 of them, all scaled: 23 pixels at 535 of 558 where the
    // font measures 18, so the gap between group box and bar is the designed 5 pixels scaled.
    QCOMPARE(w->centralWidget()->width(), scaled(805));
    QCOMPARE(w->centralWidget()->height() + w->StatusBar1->height(), scaled(465));
    // The status bar's geometry is in window coordinates, which include the menu bar. Whatever the
    // window has above the scaled client height is the menu bar's share, and it is added to the
    // expected top.
    const int clientTop = w->height() - scaled(465);
    QCOMPARE(w->StatusBar1->geometry(), QRect(0, clientTop + scaled(465) - scaled(19), scaled(805), scaled(19)));
    QCOMPARE(w->StatusBar1->Panel(0)->width(), scaled(50));
    if (measured == 18)
        QCOMPARE(w->StatusBar1->geometry().translated(0, -clientTop), QRect(0, 535, 966, 23));
    // Equal minimum and maximum sizes fix the window's size, which agrees with the missing
    // maximize button.
    QCOMPARE(w->minimumSize(), w->maximumSize());
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    // The font itself stays at 15 pixels. Only the layout follows the line height measured for it,
    // which may be 18 for the same pixel size.
    QCOMPARE(w->font().pixelSize(), 15);
    QCOMPARE(w->EditV0->font().pixelSize(), 15);
    for (QWidget* control : {static_cast<QWidget*>(w->EditV0), static_cast<QWidget*>(w->BtnSample)})
        QVERIFY(!control->objectName().isEmpty());
}

// Starts in English, checks the labels, switches to Chinese and checks them again in the second
// round. The caption lengths differ between the languages, so a label that kept its old width
// would fail in that round.
void TestMainWindow::labelsStayAboveFieldsAfterSwitch()
{
    auto w = Open(0);
    for (int round = 0; round < 2; ++round) {
        for (TLabeledEdit* edit : Edits(*w)) {
            TBoundLabel* label = edit->EditLabel();
            QCOMPARE(label->buddy(), static_cast<QWidget*>(edit));
            QCOMPARE(label->x(), edit->x());
            // QRect::bottom() is top + height - 1, hence the added 1 before the gap of 3. A label
            // 15 high at 38 has its bottom at 52, and 52 + 1 + 3 = 56 is the field's top.
            QCOMPARE(label->geometry().bottom() + 1 + 3, edit->y());
            QCOMPARE(label->width(), QFontMetrics(w->font()).horizontalAdvance(label->text()));
        }
        w->MnuChinese->trigger();
    }
}

void TestMainWindow::languageMenuAndMarks()
{
    auto w = Open(1);
    const QStringList fieldsBefore = Fields(*w);

    // Alt+S opens the Set menu, which sets the marks from the flag; E chooses English.
    auto openSetMenu = [&] {
        QTest::keyClick(w.get(), Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY(w->MnuSet->isVisible());
    };
    openSetMenu();
    QVERIFY(w->MnuChinese->isChecked());
    QVERIFY(!w->MnuEnglish->isChecked());
    QTest::keyClick(w->MnuSet, Qt::Key_E);
    QTRY_VERIFY(!w->MnuSet->isVisible());
    QCOMPARE(Captions(*w), CaptionsOf(kEnglishCaptions));
    QVERIFY(w->MnuChinese->isChecked()); // marks follow only when the menu opens again

    openSetMenu();
    QVERIFY(!w->MnuChinese->isChecked());
    QVERIFY(w->MnuEnglish->isChecked());
    QTest::keyClick(w->MnuSet, Qt::Key_C);
    QTRY_VERIFY(!w->MnuSet->isVisible());
    // The Chinese set comes back, not the layout's initial texts.
    QCOMPARE(Captions(*w), CaptionsOf(kChineseCaptions));
    // The third opening shows that the choice of Chinese changed the flag back and not just the
    // captions. Escape then closes the menu without choosing anything.
    openSetMenu();
    QVERIFY(w->MnuChinese->isChecked());
    QVERIFY(!w->MnuEnglish->isChecked());
    QTest::keyClick(w->MnuSet, Qt::Key_Escape);

    // Nothing else follows the language.
    QCOMPARE(w->windowTitle(), QString("Brimsol 2024"));
    QCOMPARE(w->GroupBox1->title(), QString("计算区Compute Area"));
    QCOMPARE(w->MnuChinese->text(), QString("中文界面&Chinese"));
    QCOMPARE(w->MnuEnglish->text(), QString("英文界面&English"));
    QCOMPARE(w->StatusBar1->Panel(0)->text(), QString("就绪"));
    QCOMPARE(Fields(*w), fieldsBefore);
}

void TestMainWindow::menuBarAndDropDownsInOneMenuFont()
{
    auto w = Open();
    // The desktop's menu font, in the face it resolves to, the window font's faces after it for
    // the Chinese characters; not the window font.
    const QFont desktop = QApplication::font("QMenu");
    const QFont barFont = w->MainMnu->font();
    // QFontInfo tells which font is really used, while QFont holds only the request. Comparing
    // requests could fail for two fonts that resolve to the same face.
    QCOMPARE(QFontInfo(barFont).family(), QFontInfo(desktop).family());
    QCOMPARE(QFontInfo(barFont).pixelSize(), QFontInfo(desktop).pixelSize());
    QVERIFY(QFontInfo(barFont).family() != QFontInfo(w->font()).family());
    QCOMPARE(barFont.families().mid(1), w->font().families());

    // Each drop-down, open, draws its items in the very font of the bar.
    for (QMenu* menu : {w->MnuFile, w->MnuSet, w->MnuHelp}) {
        // popup returns at once, unlike exec, so the test can examine the open menu and hide it
        // itself.
        menu->popup(w->mapToGlobal(QPoint(0, 0)));
        QTRY_VERIFY(menu->isVisible());
        QVERIFY2(menu->font() == barFont, qPrintable(menu->objectName()));
        QCOMPARE(QFontInfo(menu->font()).pixelSize(), QFontInfo(barFont).pixelSize());
        menu->hide();
    }
}

namespace {

// Pixels of `picture` in `area` that stand out from `ground`: the ink of the text drawn there.
int InkIn(const QImage& picture, const QRect& area, const QColor& ground)
{
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += qAbs(qGray(picture.pixel(x, y)) - qGray(ground.rgb())) > 64 ? 1 : 0;
    return ink;
}

} // namespace

void TestMainWindow::dropDownCaptionsWholeInALargeMenuFont()
{
    // At a desktop menu font of 16 pixels (12 points) the toolkit cut captions that mix Chinese
    // and Latin letters to "手机访问本软…Phone". Each unmarked item of an open drop-down must
    // show as much ink as its caption drawn alone in the same font and colours.
    const QFont desktopMenu = QApplication::font("QMenu");
    QFont large = desktopMenu;
    large.setPixelSize(16);
    // The enlarged font must be in force while the window is built, because that is when its menus
    // take their font. The old one is put back right after Open, before any check can leave the
    // function, so later tests do not inherit it. The comparison with 16 then confirms that this
    // window kept the large font.
    QApplication::setFont(large, "QMenu");
    auto w = Open();
    QApplication::setFont(desktopMenu, "QMenu");
    QCOMPARE(QFontInfo(w->MnuHelp->font()).pixelSize(), 16);

    for (QMenu* menu : {w->MnuFile, w->MnuSet, w->MnuHelp}) {
        menu->popup(w->mapToGlobal(QPoint(0, 0)));
        QTRY_VERIFY(menu->isVisible());
        QImage shown = menu->grab().toImage();
        shown.setDevicePixelRatio(1);
        const QColor ground = menu->palette().color(QPalette::Window);
        for (QAction* item : menu->actions()) {
            // A separator has no caption, and a checked item carries a mark whose ink would hide
            // the loss of some letters.
            if (item->isSeparator() || item->isChecked())
                continue;
            const QRect area = menu->actionGeometry(item);
            // The reference picture is twice as wide as the item, to give the caption room to be
            // drawn whole. TextShowMnemonic turns the "&" into an underline, as a menu does, so
            // both pictures hold the same signs.
            QImage alone(area.width() * 2, area.height(), QImage::Format_RGB32);
            alone.fill(ground);
            QPainter painter(&alone);
            painter.setFont(menu->font());
            painter.setPen(menu->palette().color(QPalette::WindowText));
            painter.drawText(alone.rect(), Qt::AlignCenter | Qt::TextShowMnemonic, item->text());
            painter.end();
            const int whole = InkIn(alone, alone.rect(), ground);
            const int drawn = InkIn(shown, area, ground);
            // A tenth less ink is tolerated for small differences in drawing. With 200 pixels in
            // the reference, at least 180 must appear in the menu; a caption cut to an ellipsis
            // loses more than that.
            QVERIFY2(drawn >= whole * 9 / 10,
                     qPrintable(QString("%1: %2 of %3 pixels of ink").arg(item->text()).arg(drawn).arg(whole)));
        }
        menu->hide();
    }
}

namespace {

// Whether `label`'s text, broken into lines at the blanks where it must be, fits inside the
// label's frame and indent, every line as tall as its tallest face draws it.
bool TextFitsIn(const QLabel& label)
{
    const QRect room = label.contentsRect().adjusted(label.indent(), 0, 0, 0);
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    bool widthFits = true;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        height += line.height();
        widthFits = widthFits && line.naturalTextWidth() <= room.width();
    }
    layout.endLayout();
    return widthFits && height <= room.height();
}

} // namespace

void TestMainWindow::statusBarTextWholeAtAnyDesktopFont_data()
{
    QTest::addColumn<int>("pointSize");
    QTest::newRow("8 pt") << 8;
    QTest::newRow("24 pt") << 24;
}

// The status bar's font is the desktop's: at any size the ready text and the notice are drawn
// whole inside their panels, and the bar takes its extra room below the group box, not from it.
void TestMainWindow::statusBarTextWholeAtAnyDesktopFont()
{
    QFETCH(int, pointSize);
    const QFont desktop = QApplication::font();
    QFont font = desktop;
    font.setPointSize(pointSize);
    QApplication::setFont(font);
    auto w = Open();
    QApplication::setFont(desktop);
    QCOMPARE(QFontInfo(w->StatusBar1->font()).pointSize(), pointSize);

    for (int i = 0; i < w->StatusBar1->PanelCount(); ++i) {
        const QLabel* panel = w->StatusBar1->Panel(i);
        QVERIFY2(TextFitsIn(*panel),
                 qPrintable(QString("%1 in %2 x %3 pixels")
                                .arg(panel->text())
                                .arg(panel->contentsRect().width())
                                .arg(panel->contentsRect().height())));
        QCOMPARE(panel->height(), w->StatusBar1->height());
        if (i > 0)
            QCOMPARE(panel->x(), w->StatusBar1->Panel(i - 1)->geometry().right() + 1);
    }
    const QRect last = w->StatusBar1->Panel(w->StatusBar1->PanelCount() - 1)->geometry();
    QCOMPARE(last.right() + 1, w->StatusBar1->width());

    const int measured = QFontMetrics(w->font()).height();
    QCOMPARE(w->centralWidget()->height(), qRound(446 * measured / 15.0));
    QCOMPARE(w->StatusBar1->geometry().bottom() + 1, w->height());
    QVERIFY(w->GroupBox1->geometry().bottom() < w->centralWidget()->height());
}

void TestMainWindow::settingsFileWrittenWhenWindowGoes()
{
    auto w = Open(1);
    w->MnuEnglish->trigger();
    QVERIFY(!ReadIni().contains("bChinese=0")); // nothing is written while the window lives
    w.reset();
    QVERIFY2(ReadIni().contains("bChinese=0"), qPrintable(ReadIni()));

    // Open gets no flag and so leaves the file written by the first window in place. The English
    // captions prove that the value can be read back, not just that it was written.
    auto again = Open();
    QCOMPARE(Captions(*again), CaptionsOf(kEnglishCaptions));
}

void TestMainWindow::helpFileMissing_data()
{
    QTest::addColumn<bool>("folderInItsPlace");
    QTest::newRow("no file") << false;
    // A folder with the help file's name must be treated like a missing file, so a test for mere
    // existence of the path would not be enough.
    QTest::newRow("a folder named like it") << true;
}

void TestMainWindow::helpFileMissing()
{
    QFETCH(bool, folderInItsPlace);
    const QString helpPath = FDir->filePath("brimsol.chm");
    if (folderInItsPlace)
        QVERIFY(QDir().mkdir(helpPath));
    auto w = Open();
    TMessageBoxRecorder recorder;
    ShellOpenCapture shell;
    w->MnuContent->trigger();
    QCOMPARE(recorder.Boxes.size(), 1u);
    QCOMPARE(QString::fromStdString(recorder.Boxes[0].Text),
             "不能打开帮助文件" + helpPath + "\r\nCan not Open Help File" + helpPath);
    QCOMPARE(QString::fromStdString(recorder.Boxes[0].Caption), QString("系统提示System Hint"));
    QCOMPARE(recorder.Boxes[0].Flags, MB_ICONWARNING);
    // The warning takes the place of opening: nothing may be handed to the desktop when the file
    // is not there.
    QVERIFY(shell.Urls.empty());
}

void TestMainWindow::htmlPagesWithoutHelpFile()
{
    // A build without the help compiler installs the HTML pages alone.
    QVERIFY(QDir().mkdir(FDir->filePath("help")));
    QVERIFY(CreateEmptyFile(FDir->filePath("help/index.html")));
    auto w = Open();
    TMessageBoxRecorder recorder;
    ShellOpenCapture shell;
    shell.DesktopHasProgram = true; // a viewer for compiled help has nothing to open
    w->MnuContent->trigger();
    QCOMPARE(recorder.Boxes.size(), 0u);
    QCOMPARE(shell.Urls, std::vector<QUrl>{QUrl::fromLocalFile(FDir->filePath("help/index.html"))});
}

void TestMainWindow::helpFileOpened()
{
    // The path has a blank and a shell character in it; it still travels as one local file.
    QVERIFY(QDir().mkdir(FDir->filePath("my $tools")));
    // Replaces the name set by init before the window is built. The help path keeps the program's
    // folder and base name and takes the ending .chm.
    OverrideExeNameForTests(FDir->filePath("my $tools/brimsol").toStdString());
    const QString helpPath = FDir->filePath("my $tools/brimsol.chm");
    QVERIFY(CreateEmptyFile(helpPath));

    auto w = Open();
    TMessageBoxRecorder recorder;
    ShellOpenCapture shell;
    w->MnuContent->trigger();
    QCOMPARE(recorder.Boxes.size(), 0u);
    QCOMPARE(shell.Urls.size(), 1u);
    QCOMPARE(shell.Urls[0], QUrl::fromLocalFile(helpPath));
}

void TestMainWindow::helpFilePutInPlaceWhileRunning()
{
    // The help path is worked out anew on every command: a file that appears later is found.
    auto w = Open();
    TMessageBoxRecorder recorder;
    ShellOpenCapture shell;
    w->MnuContent->trigger();
    QCOMPARE(recorder.Boxes.size(), 1u);

    const QString helpPath = FDir->filePath("brimsol.chm");
    QVERIFY(CreateEmptyFile(helpPath));
    w->MnuContent->trigger();
    // The count is still 1, the warning from the first command, so the second command opened the
    // file without a new message.
    QCOMPARE(recorder.Boxes.size(), 1u);
    QCOMPARE(shell.Urls.size(), 1u);
    QCOMPARE(shell.Urls[0], QUrl::fromLocalFile(helpPath));
}

void TestMainWindow::helpViewerOrHtmlPages_data()
{
    QTest::addColumn<bool>("desktopHasViewer");
    QTest::addColumn<bool>("htmlPagesThere");
    QTest::addColumn<QStringList>("failing"); // what the desktop cannot open, as opened
    QTest::addColumn<QStringList>("opened");  // relative to the program's folder, in order
    QTest::addColumn<QString>("reported");    // what the warning names; "" for no warning
    const QString chm = "brimsol.chm";
    const QString html = "help/index.html";
    QTest::newRow("viewer") << true << true << QStringList{} << QStringList{chm} << "";
    QTest::newRow("viewer fails: html pages") << true << true << QStringList{chm} << QStringList{chm, html} << "";
    QTest::newRow("viewer fails, no html pages") << true << false << QStringList{chm} << QStringList{chm} << chm;
    QTest::newRow("viewer fails, no browser")
        << true << true << QStringList{chm, html} << QStringList{chm, html} << html;
    QTest::newRow("no viewer: html pages") << false << true << QStringList{} << QStringList{html} << "";
    QTest::newRow("no viewer, no browser") << false << true << QStringList{html} << QStringList{html} << html;
    QTest::newRow("no viewer, no html pages") << false << false << QStringList{} << QStringList{} << chm;
}

void TestMainWindow::helpViewerOrHtmlPages()
{
    QFETCH(bool, desktopHasViewer);
    QFETCH(bool, htmlPagesThere);
    QFETCH(QStringList, failing);
    QFETCH(QStringList, opened);
    QFETCH(QString, reported);
    QVERIFY(CreateEmptyFile(FDir->filePath("brimsol.chm")));
    if (htmlPagesThere) {
        QVERIFY(QDir().mkdir(FDir->filePath("help")));
        QVERIFY(CreateEmptyFile(FDir->filePath("help/index.html")));
    }
    const auto urls = [this](const QStringList& names) {
        std::vector<QUrl> list;
        for (const QString& name : names)
            list.push_back(QUrl::fromLocalFile(FDir->filePath(name)));
        return list;
    };

    auto w = Open();
    TMessageBoxRecorder recorder;
    ShellOpenCapture shell;
    shell.DesktopHasProgram = desktopHasViewer;
    shell.UrlsThatFail = urls(failing);
    w->MnuContent->trigger();

    QCOMPARE(shell.Urls, urls(opened));
    QVERIFY(!QGuiApplication::overrideCursor());
    if (reported.isEmpty()) {
        QCOMPARE(recorder.Boxes.size(), 0u);
        return;
    }
    const QString path = FDir->filePath(reported);
    QCOMPARE(recorder.Boxes.size(), 1u);
    QCOMPARE(QString::fromStdString(recorder.Boxes[0].Text),
             "没有程序能打开" + path + "\r\nNo program could open " + path);
    QCOMPARE(QString::fromStdString(recorder.Boxes[0].Caption), QString("系统提示System Hint"));
    QCOMPARE(recorder.Boxes[0].Flags, MB_ICONWARNING);
}

// While the desktop is asked for a help viewer the pointer over the window is busy; it is an
// arrow again once the answer is in, and a second command meanwhile leaves nothing behind.
void TestMainWindow::busyPointerWhileTheDesktopIsAsked()
{
    QVERIFY(CreateEmptyFile(FDir->filePath("brimsol.chm")));
    // An xdg-mime that answers "none" after a moment; with no HTML pages nothing is opened.
    QVERIFY(QDir().mkdir(FDir->filePath("bin")));
    QFile tool(FDir->filePath("bin/xdg-mime"));
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\nsleep 0.3\nexit 1\n");
    tool.close();
    QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", FDir->filePath("bin").toLocal8Bit() + ':' + path);
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });

    auto w = Open();
    TMessageBoxRecorder recorder;
    w->MnuContent->trigger();
    QVERIFY(DesktopQueryPending());
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    w->MnuContent->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(!DesktopQueryPending(), 10000);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(recorder.Boxes.size(), 1u); // nothing could open the help: no viewer, no pages
}

// A web address that cannot be opened is reported in the same two-language wording as a help file
// without a program, with the address in place of the path.
void TestMainWindow::webAddressNotOpened()
{
    auto w = Open();
    TMessageBoxRecorder recorder;
    ShellOpenCapture shell;
    shell.OpenFails = true;
    w->MnuWeb->trigger();
    const QString address = QString::fromLatin1(kWebAddress);
    QCOMPARE(recorder.Boxes.size(), 1u);
    QCOMPARE(QString::fromStdString(recorder.Boxes[0].Text),
             "没有程序能打开" + address + "\r\nNo program could open " + address);
    QCOMPARE(recorder.Boxes[0].Flags, MB_ICONWARNING);
}

void TestMainWindow::webAddressOpened()
{
    auto w = Open();
    ShellOpenCapture shell;
    w->MnuWeb->trigger();
    QCOMPARE(shell.Urls.size(), 1u);
    QCOMPARE(shell.Urls[0].toString(), QString::fromLatin1(kWebAddress));
}

void TestMainWindow::windowIconHasEverySize()
{
    // Until it is on screen the window carries the title-bar picture alone, the one picture the
    // start-up decodes; once painted, every size, each a picture drawn for it. At title-bar size
    // the window shows the About box's 16-colour picture itself.
    const auto titleBarPicture = [] { return ProgramIconPixmap().toImage().convertToFormat(QImage::Format_ARGB32); };
    {
        // This window is never shown, so its icon must hold the one 32 x 32 picture. The block
        // destroys it before the visible window is made.
        TFrmMain hidden(Application);
        QCOMPARE(hidden.windowIcon().availableSizes(), (QList<QSize>{{32, 32}}));
        QCOMPARE(hidden.windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
                 titleBarPicture());
    }
    auto w = Open();
    const QList<QSize> everySize{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {128, 128}};
    // The further sizes are added only after painting, so the check waits for them.
    QTRY_COMPARE(w->windowIcon().availableSizes(), everySize);
    // Both pictures are converted to one format first, because QImage compares formats as well as
    // pixels.
    QCOMPARE(w->windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32), titleBarPicture());
}

void TestMainWindow::phoneAndAboutShowModally()
{
    auto w = Open();
    // The menu commands show these two global windows, so they must exist before the commands are
    // triggered. They are deleted at the end and the pointers set to null, so nothing later can
    // reach a destroyed window.
    FrmVisitePhone = new TFrmVisitePhone(Application);
    AboutBox = new TAboutBox(Application);
    struct TCase {
        QAction* item;
        TForm* window;
    };
    for (const TCase& c : {TCase{w->MnuPhone, FrmVisitePhone}, TCase{w->MnuAbout, AboutBox}}) {
        QWidget* modalSeen = nullptr;
        // trigger() blocks in the modal window's event loop, so the check must be queued
        // beforehand and runs inside that loop. It notes which window is modal and closes it,
        // which lets trigger() return. The captured locals are still alive, since the loop ends
        // before they go out of scope.
        QTimer::singleShot(0, [&] {
            (void)QTest::qWaitFor([&] { return QApplication::activeModalWidget() == c.window; });
            modalSeen = QApplication::activeModalWidget();
            c.window->Close();
        });
        c.item->trigger(); // returns only when the window has closed
        QCOMPARE(modalSeen, static_cast<QWidget*>(c.window));
        QVERIFY(!c.window->isVisible());
    }
    delete AboutBox;
    delete FrmVisitePhone;
    AboutBox = nullptr;
    FrmVisitePhone = nullptr;
}

void TestMainWindow::exitEndsTheApplication()
{
    // The application stays terminated, and every event loop started later ends at once: that
    // happens in a child process, so the tests after this one find the application as before.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // A failing QVERIFY returns from the function it stands in. Inside this lambda it leaves
        // only the lambda, so the child still reaches _exit and never goes on to run the parent's
        // remaining tests.
        [this] {
            Application->CreateForm(FrmMain);
            FrmMain->show();
            QVERIFY(!Application->Terminated());
            FrmMain->MnuExit->trigger();
            QVERIFY(Application->Terminated());
            QVERIFY(FrmMain->isVisible()); // it stays on screen until the shutdown destroys it
            Application->DestroyForms();
            // There was no settings file, so the default flag 1 is what must be written when
            // DestroyForms destroys the window.
            QVERIFY(ReadIni().contains("bChinese=1"));
        }();
        // _exit does not flush the stdio buffers, so the child's failure messages would be lost
        // without this. It also skips destructors, which leaves the temporary folder to the
        // parent.
        std::fflush(stdout);
        _exit(QTest::currentTestFailed() ? 1 : 0);
    }
    int status = -1;
    QCOMPARE(waitpid(child, &status, 0), child);
    // The child's result arrives as its exit code, 0 for passed. WIFEXITED is tested first because
    // the code has a meaning only after a normal exit; a child ended by a signal fails here too.
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the exit failed in the child process");
    QVERIFY(!Application->Terminated());
}

BRIMSOL_QTEST_MAIN(TestMainWindow)
#include "test_UMain.moc"
