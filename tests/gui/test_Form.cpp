// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The form base and its controls: layout reading, fixed frame, OnShow before visibility, centring
// once, modal showing with its result, Close, the labelled edit's label, menu check marks, and
// the status bar's panels.

#include "gui/Controls.h"
#include "gui/Form.h"
#include "gui/LabeledEdit.h"
#include "gui/StatusBar.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/TestForms.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRawFont>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QTextLayout>

#include <stdexcept>
#include <utility>
#include <vector>

class TestForm : public QObject {
    Q_OBJECT

private slots:
    void layoutGivesFixedClientSizeAndFrame();
    void layoutScaledToMeasuredTextHeight();
    void deferredLayoutIsReadAtFirstShowingOnly();
    void windowFontDrawsEachScriptFromItsFace_data();
    void windowFontDrawsEachScriptFromItsFace();
    void controlsAreBornInTheWindowFont();
    void onShowRunsBeforeVisible();
    void onShowFailureIsShownAndShowingGoesOn();
    void failedPictureIsReportedOnceOutsideThePaint_data();
    void failedPictureIsReportedOnceOutsideThePaint();
    void centredOnceThenDesigned();
    void showModalEndsWithButtonResult();
    void showModalEndsWithCloseAsCancel_data();
    void showModalEndsWithCloseAsCancel();
    void showModalOutlivesWhatItsLoopDestroys();
    void labelSitsAboveItsEdit_data();
    void labelSitsAboveItsEdit();
    void labelIsBuddyAndNamesTheEdit();
    void menuItemKeepsItsMark();
    void unmarkedMenuItemShowsNoCheckBox();
    void statusPanelsSplitTheBar();
    void statusBarGrowsWithItsOwnFont();
    void windowStyledOnlyWhenShownLooksTheSame();
    void closeBoxOfMainFormEndsTheApplication();
};

void TestForm::layoutGivesFixedClientSizeAndFrame()
{
    TTestForm form(Application);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.width(), 300);
    QCOMPARE(form.height() - form.menuWidget()->height(), 200);
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(form.EditA->objectName(), QString("EditA"));
    QCOMPARE(form.font().pixelSize(), 15);
    QCOMPARE(form.font().families().first(), QString("宋体"));
}

namespace {

// The face that actually draws `text` in `font` (one run expected).
QString DrawingFamily(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    return runs.size() == 1 ? runs.first().rawFont().familyName() : QString("%1 runs").arg(runs.size());
}

} // namespace

void TestForm::windowFontDrawsEachScriptFromItsFace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    // The Song/Ming face's own "l" is hard to tell from "1" ("Fu11 Time T"), so Latin text comes
    // from the serif face; the designed face, where installed, draws everything.
    const bool designedFace = QFontDatabase::hasFamily("宋体");
    const QString latin = designedFace ? "宋体" : "DejaVu Serif";
    const QString chinese = designedFace ? "宋体" : "AR PL UMing CN";
    QTest::newRow("letters") << "Full Time T" << latin;
    QTest::newRow("digits") << "0123456789" << latin;
    QTest::newRow("chinese") << "池子的初始容量" << chinese;
    QTest::newRow("full-width colon") << "：" << chinese;
}

void TestForm::windowFontDrawsEachScriptFromItsFace()
{
    QFETCH(QString, text);
    QFETCH(QString, family);
    TTestForm form(Application);
    QCOMPARE(DrawingFamily(form.font(), text), family);
}

void TestForm::deferredLayoutIsReadAtFirstShowingOnly()
{
    TTestForm atOnce(Application);
    TDeferredForm form(Application);
    QVERIFY(!form.Built());
    QVERIFY(form.EditA == nullptr);
    QCOMPARE(form.BuiltRuns, 0);

    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.Built());
    QCOMPARE(form.BuiltRuns, 1);
    QVERIFY(form.SawEditInWindowFont); // its own part ran after the layout, in the window font
    // The same window as one built at once: size, frame, position rule, controls.
    QCOMPARE(form.size(), atOnce.size());
    QCOMPARE(form.windowFlags(), atOnce.windowFlags());
    QCOMPARE(form.EditA->geometry(), atOnce.EditA->geometry());

    form.hide();
    form.show();
    form.EnsureBuilt();
    QCOMPARE(form.BuiltRuns, 1);

    TDeferredForm early(Application);
    early.EnsureBuilt();
    QCOMPARE(early.BuiltRuns, 1);
    QCOMPARE(early.Position(), atOnce.Position());
}

void TestForm::layoutScaledToMeasuredTextHeight()
{
    TScaledForm form(Application);
    const int measured = QFontMetrics(form.font()).height();
    QVERIFY(measured != 10);
    auto scaled = [measured](int value) { return qRound(value * measured / 10.0); };
    QCOMPARE(form.Button1->geometry(), QRect(scaled(10), scaled(20), scaled(30), scaled(40)));
    QCOMPARE(form.width(), scaled(100));
    QCOMPARE(form.height(), scaled(50)); // no menu bar
}

namespace {

// Notes the font changes that reach a control once it exists, outside the status bar and the
// menu bar (the controls given a desktop font of their own after the layout). A control that takes its parent's font while
// it is being made hears of it inside QWidget's constructor, before it is of its own class; one
// that hears of it as its own class was made, and measured, in another font first.
class TLateFontChanges : public QObject {
public:
    TLateFontChanges() { QCoreApplication::instance()->installEventFilter(this); }
    ~TLateFontChanges() override { QCoreApplication::instance()->removeEventFilter(this); }
    TLateFontChanges(const TLateFontChanges&) = delete;
    TLateFontChanges& operator=(const TLateFontChanges&) = delete;

    QStringList Names() const
    {
        QStringList names;
        for (const auto& [widget, classAtChange] : FChanges) {
            if (!widget || widget->metaObject() == &QWidget::staticMetaObject)
                continue; // a plain QWidget is of its own class from the start
            const auto ownFont = [](const QWidget* control) {
                return qobject_cast<const QStatusBar*>(control) || qobject_cast<const QMenuBar*>(control);
            };
            const bool inOwnFont = ownFont(widget) || ownFont(widget->parentWidget());
            if (classAtChange == widget->metaObject() && !inOwnFont && !widget->isWindow())
                names << widget->objectName();
        }
        return names;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FontChange && watched->isWidgetType())
            FChanges.push_back({QPointer<QWidget>(static_cast<QWidget*>(watched)), watched->metaObject()});
        return false;
    }

private:
    std::vector<std::pair<QPointer<QWidget>, const QMetaObject*>> FChanges;
};

} // namespace

void TestForm::controlsAreBornInTheWindowFont()
{
    // The window font is in force before the layout creates the first control, so no caption is
    // measured in the default font and then again in the window font.
    TLateFontChanges lateChanges;
    TTestForm form(Application);
    QCOMPARE(lateChanges.Names().join(", "), QString());
    QCOMPARE(form.EditA->font(), form.font());
    QCOMPARE(form.EditA->EditLabel()->width(), QFontMetrics(form.font()).horizontalAdvance("Short"));
}

void TestForm::onShowRunsBeforeVisible()
{
    TTestForm form(Application);
    bool visibleDuringOnShow = true;
    int shows = 0;
    form.OnShow = [&](QObject* sender) {
        QCOMPARE(sender, static_cast<QObject*>(&form));
        visibleDuringOnShow = form.isVisible();
        ++shows;
    };
    form.show();
    QCOMPARE(shows, 1);
    QVERIFY(!visibleDuringOnShow);
    form.show(); // already visible: no second run
    QCOMPARE(shows, 1);
}

void TestForm::onShowFailureIsShownAndShowingGoesOn()
{
    TTestForm form(Application);
    form.OnShow = [](QObject*) { throw EConvertError("'x' is not a valid floating point value"); };
    TMessageBoxRecorder recorder;
    form.show();
    QVERIFY(form.isVisible());
    QCOMPARE(recorder.Boxes.size(), 1u);
    QCOMPARE(recorder.Boxes[0].Text, std::string("'x' is not a valid floating point value."));
}

void TestForm::failedPictureIsReportedOnceOutsideThePaint_data()
{
    QTest::addColumn<bool>("sized");
    QTest::newRow("picture made at the first showing") << false;
    QTest::newRow("picture made for the area at the first paint") << true;
}

void TestForm::failedPictureIsReportedOnceOutsideThePaint()
{
    // A picture whose maker fails must not throw through the toolkit's show or paint, nor report
    // the failure again at every later showing or paint.
    QFETCH(bool, sized);
    TTestForm form(Application);
    auto* image = new TImage(form.centralWidget());
    image->setGeometry(10, 10, 40, 40);
    int made = 0;
    if (sized) {
        image->SetSizedPicture([&made](const QSize&) -> QImage {
            ++made;
            throw std::runtime_error("The picture cannot be made");
        });
    } else {
        image->SetPicture([&made]() -> QPixmap {
            ++made;
            throw std::runtime_error("The picture cannot be made");
        });
    }
    TMessageBoxRecorder recorder;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_COMPARE(recorder.Boxes.size(), 1u);
    QVERIFY(recorder.Boxes[0].Text.find("The picture cannot be made") != std::string::npos);
    image->repaint();
    form.hide();
    form.show();
    QTest::qWait(20);
    QCOMPARE(made, 1);
    QCOMPARE(recorder.Boxes.size(), 1u);
}

void TestForm::centredOnceThenDesigned()
{
    TTestForm form(Application);
    QCOMPARE(form.Position(), TPosition::poDesktopCenter);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QRect outer = form.frameGeometry();
    QCOMPARE(outer.left(), (desktop.width() - outer.width()) / 2);
    QCOMPARE(outer.top(), (desktop.height() - outer.height()) / 2);
    QCOMPARE(form.Position(), TPosition::poDesigned);

    form.hide();
    form.move(10, 20);
    form.show();
    QCOMPARE(form.frameGeometry().topLeft(), QPoint(10, 20));
}

void TestForm::showModalEndsWithButtonResult()
{
    TTestForm form(Application);
    form.SetPosition(TPosition::poDesigned);
    QTimer::singleShot(0, [&] {
        QVERIFY(form.isVisible());
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(&form));
        QTest::mouseClick(form.BtnOk, Qt::LeftButton);
    });
    QCOMPARE(form.ShowModal(), mrOk);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.ModalResult(), mrOk);
}

void TestForm::showModalEndsWithCloseAsCancel_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Close()") << false;
    QTest::newRow("close box") << true;
}

void TestForm::showModalEndsWithCloseAsCancel()
{
    QFETCH(bool, closeBox);
    TTestForm form(Application);
    for (int showing = 0; showing < 2; ++showing) { // the same window shows again
        QTimer::singleShot(0, [&] {
            if (closeBox)
                form.close();
            else
                form.Close();
        });
        QCOMPARE(form.ShowModal(), mrCancel);
        QVERIFY(!form.isVisible());
    }
}

void TestForm::showModalOutlivesWhatItsLoopDestroys()
{
    // The window that had the focus, and the modal window itself, destroyed while it is shown:
    // the showing ends and nothing destroyed is touched afterwards (ASan would say so).
    auto* before = new TTestForm(Application);
    before->SetPosition(TPosition::poDesigned);
    before->show();
    QVERIFY(QTest::qWaitForWindowExposed(before));
    before->activateWindow();
    before->EditA->setFocus();
    auto* modal = new TTestForm(Application);
    modal->SetPosition(TPosition::poDesigned);
    QPointer<TTestForm> watched(modal);
    QTimer::singleShot(0, [&] {
        delete before;
        delete modal;
    });
    QCOMPARE(modal->ShowModal(), mrCancel);
    QVERIFY(watched.isNull());

    // Asked again while it is shown, the window starts no second showing: one result ends it.
    TTestForm form(Application);
    form.SetPosition(TPosition::poDesigned);
    int inner = -1;
    QTimer::singleShot(0, [&] {
        inner = form.ShowModal();
        form.SetModalResult(mrOk);
    });
    QCOMPARE(form.ShowModal(), mrOk);
    QCOMPARE(inner, mrNone);
}

void TestForm::labelSitsAboveItsEdit_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("short") << "Short";
    QTest::newRow("long chinese") << "池子的最大容量Vmax and some more";
    QTest::newRow("empty") << "";
}

void TestForm::labelSitsAboveItsEdit()
{
    QFETCH(QString, caption);
    TTestForm form(Application);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    TBoundLabel* label = form.EditA->EditLabel();
    QCOMPARE(label->parentWidget(), form.EditA->parentWidget());
    label->SetCaption(caption);
    const QFontMetrics metrics(form.font());
    QCOMPARE(label->width(), metrics.horizontalAdvance(caption));
    QCOMPARE(label->x(), form.EditA->x());
    QCOMPARE(label->geometry().bottom() + 1 + TLabeledEdit::kLabelSpacing, form.EditA->y());

    form.EditA->move(40, 120); // the label follows its edit
    QCOMPARE(label->pos(), QPoint(40, 120 - label->height() - TLabeledEdit::kLabelSpacing));
}

void TestForm::labelIsBuddyAndNamesTheEdit()
{
    TTestForm form(Application);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.EditA->EditLabel()->buddy(), static_cast<QWidget*>(form.EditA));
    form.EditA->EditLabel()->SetCaption("In Water Vin");
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(form.EditA);
    QVERIFY(edit);
    QCOMPARE(edit->text(QAccessible::Name), QString("In Water Vin"));
    form.EditA->EditLabel()->SetCaption("入水速度Vin");
    QCOMPARE(edit->text(QAccessible::Name), QString("入水速度Vin"));
    QCOMPARE(QAccessible::queryAccessibleInterface(form.BtnOk)->text(QAccessible::Name), QString("OK"));
}

void TestForm::menuItemKeepsItsMark()
{
    TTestForm form(Application);
    int clicks = 0;
    BindMenuItem(form.MnuItem, [&](QObject*) { ++clicks; });
    QVERIFY(!form.MnuItem->isChecked());
    form.MnuItem->trigger();
    QVERIFY(!form.MnuItem->isChecked()); // no mark before one is given
    SetChecked(form.MnuItem, true);
    form.MnuItem->trigger();
    QVERIFY(form.MnuItem->isChecked()); // a click does not clear it either
    SetChecked(form.MnuItem, false);
    form.MnuItem->trigger();
    QVERIFY(!form.MnuItem->isChecked());
    QCOMPARE(clicks, 3);
}

void TestForm::unmarkedMenuItemShowsNoCheckBox()
{
    // Three items with the same caption: marked, mark taken away, never marked.
    QMenu menu;
    QAction* marked = menu.addAction("英文界面&English");
    QAction* unmarked = menu.addAction("英文界面&English");
    QAction* plain = menu.addAction("英文界面&English");
    SetChecked(marked, true);
    SetChecked(unmarked, true);
    SetChecked(unmarked, false);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    const QImage picture = menu.grab().toImage();
    // The check column: a square at the left end of the item's row.
    auto row = [&](QAction* item) {
        const QRect r = menu.actionGeometry(item);
        return picture.copy(r.x(), r.y() + 1, r.height(), r.height() - 2);
    };
    QCOMPARE(row(unmarked), row(plain));
    QVERIFY(row(marked) != row(plain));
}

void TestForm::statusPanelsSplitTheBar()
{
    TTestForm form(Application);
    form.StatusBar1->AddPanel(50, "就绪");
    form.StatusBar1->AddPanel(50, "notice");
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.StatusBar1->Panel(0)->geometry(), QRect(0, 0, 50, form.StatusBar1->height()));
    QCOMPARE(form.StatusBar1->Panel(1)->x(), 50);
    QCOMPARE(form.StatusBar1->Panel(1)->geometry().right() + 1, form.StatusBar1->width());
    QCOMPARE(form.StatusBar1->font().family(), QFontInfo(QGuiApplication::font()).family());
    QCOMPARE(form.StatusBar1->font().pointSizeF(), QGuiApplication::font().pointSizeF());
}

// A bar of fixed height in a window of fixed size, in a font far taller than the bar: the bar
// grows to the text and the window with it, also where the layout needs no scaling.
void TestForm::statusBarGrowsWithItsOwnFont()
{
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    auto* bar = new TStatusBar;
    bar->setFixedHeight(19);
    window.setStatusBar(bar);
    window.setFixedSize(400, 200);
    QFont large = bar->font();
    large.setPixelSize(32);
    bar->setFont(large);
    bar->AddPanel(50, "就绪");
    bar->AddPanel(50, "Copyright © 2024 The Brimsol developers, a notice longer than the window is wide");
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const int line = QFontMetrics(large).height();
    QVERIFY2(bar->height() >= line + 2, qPrintable(QString("bar %1, line %2").arg(bar->height()).arg(line)));
    QCOMPARE(window.height(), 200 + bar->height() - 19);
    QCOMPARE(window.centralWidget()->height(), 200 - 19);
    QVERIFY(bar->Panel(0)->width() >= QFontMetrics(large).horizontalAdvance("就绪"));
    QVERIFY(bar->Panel(1)->height() >= 2 * line); // the notice in two lines or more
}

// A hidden window whose styling and placing wait for its first showing is, once shown, the same
// as one styled by the event loop right after it was made.
void TestForm::windowStyledOnlyWhenShownLooksTheSame()
{
    TTestForm early(Application);
    TTestForm deferred(Application);
    deferred.PolishWhenShown();
    QCoreApplication::processEvents();
    QVERIFY(early.BtnOk->testAttribute(Qt::WA_WState_Polished));
    QVERIFY(!deferred.BtnOk->testAttribute(Qt::WA_WState_Polished));
    for (TTestForm* form : {&early, &deferred}) {
        form->SetPosition(TPosition::poDesigned);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
    }
    const QList<QWidget*> earlyWidgets = early.findChildren<QWidget*>();
    const QList<QWidget*> deferredWidgets = deferred.findChildren<QWidget*>();
    QCOMPARE(deferredWidgets.size(), earlyWidgets.size());
    QCOMPARE(deferred.size(), early.size());
    for (qsizetype i = 0; i < earlyWidgets.size(); ++i) {
        const QString name = earlyWidgets[i]->objectName() + " " + earlyWidgets[i]->metaObject()->className();
        QVERIFY2(deferredWidgets[i]->testAttribute(Qt::WA_WState_Polished), qPrintable(name));
        QCOMPARE(deferredWidgets[i]->geometry(), earlyWidgets[i]->geometry());
        QCOMPARE(deferredWidgets[i]->font(), earlyWidgets[i]->font());
        QCOMPARE(deferredWidgets[i]->palette(), earlyWidgets[i]->palette());
    }
}

void TestForm::closeBoxOfMainFormEndsTheApplication()
{
    // Last: the application stays terminated afterwards.
    TTestForm* main = nullptr;
    Application->CreateForm(main);
    main->show();
    QVERIFY(!Application->Terminated());
    main->close(); // what the close box and the window manager's close request do
    QVERIFY(Application->Terminated());
    QVERIFY(main->isVisible()); // it stays until the shutdown destroys it
    Application->DestroyForms();
}

BRIMSOL_QTEST_MAIN(TestForm)
#include "test_Form.moc"
