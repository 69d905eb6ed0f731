// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/robustness/RandomInputDriver.h"

#include "ui/UMain.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

struct TKey {
    Qt::Key Key;
    Qt::KeyboardModifiers Modifiers;
};

// Keys a user presses besides characters: moving, editing, the clipboard, undo, the menus'
// access keys, and the keys that answer or close a window.
const std::vector<TKey> kSpecialKeys{
    {Qt::Key_Tab, Qt::NoModifier},    {Qt::Key_Backtab, Qt::ShiftModifier}, {Qt::Key_Backspace, Qt::NoModifier},
    {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Home, Qt::NoModifier},       {Qt::Key_End, Qt::ShiftModifier},
    {Qt::Key_Left, Qt::NoModifier},   {Qt::Key_Right, Qt::ShiftModifier},   {Qt::Key_Up, Qt::NoModifier},
    {Qt::Key_Down, Qt::NoModifier},   {Qt::Key_Return, Qt::NoModifier},     {Qt::Key_Enter, Qt::KeypadModifier},
    {Qt::Key_Space, Qt::NoModifier},  {Qt::Key_Escape, Qt::NoModifier},     {Qt::Key_A, Qt::ControlModifier},
    {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},     {Qt::Key_X, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_Y, Qt::ControlModifier},     {Qt::Key_F, Qt::AltModifier},
    {Qt::Key_S, Qt::AltModifier},     {Qt::Key_H, Qt::AltModifier},         {Qt::Key_F1, Qt::NoModifier},
    {Qt::Key_F10, Qt::NoModifier},    {Qt::Key_Menu, Qt::NoModifier},
};

// What a number field is typed with, mostly the characters of numbers, some that never belong.
const QString kCharacters = QStringLiteral("0123456789012345678.,.-+eE  xQ$%\"'水１");

// Texts that take the arithmetic to its edges: overflow when stored or computed, division by
// zero, underflow, the largest and smallest doubles, invalid texts.
const std::vector<QString> kFieldTexts{"0",
                                       "-0",
                                       "1",
                                       "-1",
                                       "2",
                                       "4",
                                       "10",
                                       "20",
                                       "0.5",
                                       ".",
                                       "1E308",
                                       "-1E308",
                                       "1.79769313486232E308",
                                       "4.94065645841247E-324",
                                       "1e-400",
                                       "1E500",
                                       "1E4999",
                                       "1E5000",
                                       "123456789012345678901234567890",
                                       "1,5",
                                       "abc",
                                       "",
                                       " 7 ",
                                       "1E-5",
                                       "0.0001",
                                       "999999999999999.9"};

} // namespace

TRandomInputDriver::TRandomInputDriver(TFrmMain& window, std::uint64_t seed, long actions, std::function<void()> finish)
    : FWindow(window)
    , FRandom(seed)
    , FActions(actions)
    , FFinish(std::move(finish))
    , FTrace(std::getenv("BRIMSOL_RANDOM_TRACE") != nullptr)
{ }

void TRandomInputDriver::Trace(const QString& what) const
{
    if (FTrace)
        std::fprintf(stderr, "#%ld %s\n", FDone, qPrintable(what));
}

void TRandomInputDriver::Start()
{
    QTimer::singleShot(0, [this] { Next(); });
}

int TRandomInputDriver::Below(int n)
{
    return static_cast<int>(FRandom() % static_cast<std::uint64_t>(n));
}

void TRandomInputDriver::Next()
{
    QWidget* const modal = QApplication::activeModalWidget();
    // While an action runs, a turn can come only from an event loop inside it. A modal window that
    // the action opened takes further actions in its loop; any other loop (one that merely
    // processes pending events) waits until the action is over, so actions never pile up.
    if (FActing && (modal == nullptr || modal == FModalAtStart)) {
        FDeferred = true;
        return;
    }
    if (FDone >= FActions) {
        Finish();
        return;
    }
    ++FDone;
    // Queued before acting: if this action opens a modal window, the next one runs inside that
    // window's event loop and answers it.
    QTimer::singleShot(0, [this] { Next(); });

    const bool outerActing = FActing;
    QWidget* const outerModal = FModalAtStart;
    const bool outerDeferred = FDeferred;
    FActing = true;
    FModalAtStart = modal;
    FDeferred = false;
    Act();
    const bool deferred = FDeferred;
    FActing = outerActing;
    FModalAtStart = outerModal;
    FDeferred = outerDeferred;
    if (deferred)
        QTimer::singleShot(0, [this] { Next(); });
}

void TRandomInputDriver::Finish()
{
    // Close whatever is still open, from the inside out, before handing over.
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    } else if (QWidget* modal = QApplication::activeModalWidget()) {
        CloseModal(modal);
    } else {
        FFinish();
        return;
    }
    QTimer::singleShot(0, [this] { Next(); });
}

void TRandomInputDriver::CloseModal(QWidget* modal)
{
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        box->done(QMessageBox::Ok);
    else if (auto* form = dynamic_cast<TForm*>(modal))
        form->Close();
    else
        modal->close();
}

void TRandomInputDriver::Act()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        ActOnPopup(popup);
    } else if (QWidget* modal = QApplication::activeModalWidget()) {
        ActOnModal(modal);
    } else {
        FActionsOnModal = 0;
        if (!FWindow.isEnabled())
            FProblems << QStringLiteral("main window disabled with no modal window up");
        ActOnMainWindow();
    }
}

void TRandomInputDriver::ActOnMainWindow()
{
    const int roll = Below(100);
    if (roll < 40)
        TypeCharacter(&FWindow);
    else if (roll < 52)
        PressSpecialKey(&FWindow);
    else if (roll < 70)
        ClickAt(&FWindow);
    else if (roll < 82)
        ClickButton();
    else if (roll < 92)
        FillField();
    else
        TriggerMenuCommand();
}

void TRandomInputDriver::ActOnPopup(QWidget* popup)
{
    auto* menu = qobject_cast<QMenu*>(popup);
    static const std::vector<Qt::Key> keys{Qt::Key_Up,    Qt::Key_Down,   Qt::Key_Left,
                                           Qt::Key_Right, Qt::Key_Return, Qt::Key_Escape};
    const Qt::Key key = Pick(keys);
    const bool onExit = menu != nullptr && menu->activeAction() == FWindow.MnuExit;
    if (Chance(40) && menu != nullptr) {
        const QPoint at(Below(std::max(1, menu->width())), Below(std::max(1, menu->height())));
        if (menu->actionAt(at) == FWindow.MnuExit)
            return;
        Trace(QString("popup click %1,%2").arg(at.x()).arg(at.y()));
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        return;
    }
    Trace(QString("popup key %1").arg(key));
    QTest::keyClick(popup, key == Qt::Key_Return && onExit ? Qt::Key_Escape : key);
}

void TRandomInputDriver::ActOnModal(QWidget* modal)
{
    if (modal != FLastModal) {
        FLastModal = modal;
        FActionsOnModal = 0;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            FBoxes << box->windowTitle() + QStringLiteral(": ") + box->text();
            if (box->windowTitle() == QStringLiteral("Application Error"))
                FProblems << QStringLiteral("generic error report: ") + box->text();
        }
    }
    // A user who is stuck closes the window in the end.
    if (++FActionsOnModal > 40) {
        CloseModal(modal);
        return;
    }
    const int roll = Below(100);
    if (roll < 30)
        TypeCharacter(modal);
    else if (roll < 65)
        PressSpecialKey(modal);
    else
        ClickAt(modal);
}

// Input is delivered to the widget that the window system would give it to: keys to the focus of
// the window in front, clicks to the child under the pointer. It is sent directly, without
// processing other events on the way, so that only the program's own event loops run inside.
namespace {

QWidget* KeyTarget(QWidget* window)
{
    QWidget* focus = window->focusWidget();
    return focus != nullptr && focus->isVisible() ? focus : window;
}

} // namespace

void TRandomInputDriver::TypeCharacter(QWidget* window)
{
    const QString text(kCharacters.at(Below(static_cast<int>(kCharacters.size()))));
    QWidget* target = KeyTarget(window);
    Trace("text " + text + " to " + target->objectName());
    // As text, the way an input method delivers it: QTest maps only ASCII to keys.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void TRandomInputDriver::PressSpecialKey(QWidget* window)
{
    const TKey& key = Pick(kSpecialKeys);
    QWidget* target = KeyTarget(window);
    Trace(QString("key %1 modifiers %2 to %3").arg(key.Key).arg(key.Modifiers.toInt()).arg(target->objectName()));
    QTest::keyClick(target, key.Key, key.Modifiers);
}

void TRandomInputDriver::ClickAt(QWidget* window)
{
    const QPoint at(Below(std::max(1, window->width())), Below(std::max(1, window->height())));
    QWidget* child = window->childAt(at);
    QWidget* target = child != nullptr ? child : window;
    const QPoint local = target->mapFrom(window, at);
    const int roll = Below(10);
    Trace(QString("click %1 at %2,%3 on %4").arg(roll).arg(at.x()).arg(at.y()).arg(target->objectName()));
    if (roll < 7) {
        QTest::mouseClick(target, Qt::LeftButton, {}, local);
    } else if (roll < 9) {
        QTest::mouseClick(target, Qt::LeftButton, {}, local);
        QTest::mouseDClick(target, Qt::LeftButton, {}, local);
    } else {
        QTest::mouseClick(target, Qt::RightButton, {}, local);
    }
}

void TRandomInputDriver::ClickButton()
{
    const std::vector<QWidget*> buttons{FWindow.BtnSample,      FWindow.BtnComputeFullTime, FWindow.BtnComputeV0,
                                        FWindow.BtnComputeVMax, FWindow.BtnComputeVout,     FWindow.BtnComputeVin};
    QWidget* button = Pick(buttons);
    Trace("button " + button->objectName());
    QTest::mouseClick(button, Qt::LeftButton);
}

void TRandomInputDriver::TriggerMenuCommand()
{
    const std::vector<QAction*> commands{FWindow.MnuChinese, FWindow.MnuEnglish, FWindow.MnuContent,
                                         FWindow.MnuWeb,     FWindow.MnuPhone,   FWindow.MnuAbout};
    if (Chance(25)) {
        // Open a drop-down: its own event runs first, then the following actions work in it.
        const std::vector<QMenu*> menus{FWindow.MnuFile, FWindow.MnuSet, FWindow.MnuHelp};
        QMenu* menu = Pick(menus);
        Trace("drop-down " + menu->objectName());
        menu->popup(FWindow.mapToGlobal(QPoint(Below(std::max(1, FWindow.width())), 0)));
        return;
    }
    QAction* command = Pick(commands);
    Trace("command " + command->objectName());
    command->trigger(); // a modal window opened here is answered by the following actions
}

void TRandomInputDriver::FillField()
{
    const std::vector<QLineEdit*> edits{FWindow.EditV0, FWindow.EditVmax, FWindow.EditVout, FWindow.EditVin,
                                        FWindow.EditT};
    QLineEdit* edit = Pick(edits);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QString text = Pick(kFieldTexts);
    if (Chance(30))
        text = QString::number(Below(2000) - 1000)
            + (Chance(50) ? QStringLiteral(".") + QString::number(Below(1000)) : "");
    Trace("field " + edit->objectName() + " = " + text);
    QTest::keyClicks(edit, text);
}
