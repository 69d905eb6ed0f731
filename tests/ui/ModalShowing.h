// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Drives a modal showing from inside its own event loop, for the tests of the two dialog
// windows: a main() that builds the application object and a main window first, and ShowModalWhile, which shows
// a window modally, waits until it is active, runs a step (a key, a click, a move) and returns
// the modal result. A step that leaves the window open yields kStillOpen, after which the window
// is closed so that no test can hang.

#include "gui/Application.h"
#include "gui/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

// The dialogs are shown over a window that stands for the main window, with one button: it has
// the focus before and after each showing, as in the program, where a modal showing hands the
// activation back.
struct TStandInMainWindow {
    QWidget Window;
    QPushButton* Button = new QPushButton(QStringLiteral("Compute"), &Window);
    int Clicks = 0;
};
inline TStandInMainWindow* StandInMainWindow = nullptr;

#define BRIMSOL_DIALOG_TEST_MAIN(TestClass)                                                                            \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        TApplication application(argc, argv);                                                                          \
        TStandInMainWindow mainWindow;                                                                                 \
        QObject::connect(mainWindow.Button, &QPushButton::clicked, [&] { ++mainWindow.Clicks; });                      \
        StandInMainWindow = &mainWindow;                                                                               \
        mainWindow.Window.show();                                                                                      \
        if (!QTest::qWaitForWindowActive(&mainWindow.Window))                                                          \
            return 1;                                                                                                  \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

inline constexpr int kStillOpen = -1;

inline int ShowModalWhile(TForm& form, const std::function<void()>& step)
{
    // A user opens a window again only after the previous showing has handed the activation back
    // to the main window; let that arrive first.
    QApplication::processEvents();
    QTimer::singleShot(0, &form, [&form, &step] {
        // Active, and the focus moved into it: a window transient for the main window counts
        // as active a moment before its first control has the focus.
        const auto focusInside = [&form] {
            return QApplication::focusWidget() && QApplication::focusWidget()->window() == &form;
        };
        if (QTest::qWaitForWindowActive(&form) && QTest::qWaitFor(focusInside))
            step();
        QApplication::processEvents(); // what the step posted arrives before looking
        if (form.ModalResult() == mrNone)
            form.SetModalResult(kStillOpen);
    });
    return form.ShowModal();
}

// What the window manager sends for the close box, Alt+F4 or the window menu's Close.
inline void SendCloseRequest(QWidget& window)
{
    QCloseEvent request;
    QApplication::sendEvent(&window, &request);
}

// Presses `key` on the control that has the keyboard focus.
inline void PressKey(Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY2(focus, "no control has the focus");
    QTest::keyClick(focus, key);
}

// Shows `form` modally and presses `key`: the window's button (`button`) must hold the focus and
// the showing must end with `modalResult` (kStillOpen: the key leaves the window open).
inline void CheckKeyOnShowing(TForm& form, QWidget* button, Qt::Key key, int modalResult)
{
    QWidget* focused = nullptr;
    const int result = ShowModalWhile(form, [&] {
        focused = QApplication::focusWidget();
        PressKey(key);
    });
    QCOMPARE(focused, button);
    QCOMPARE(result, modalResult);
    QVERIFY(!form.isVisible());
}

// Shows `form` twice: the first showing is centred on the desktop, the user moves the window to
// `movedTo` and closes it with `closeKey`; the second showing finds it at `movedTo`.
inline void CheckCentredOnlyAtTheFirstShowing(TForm& form, QPoint movedTo, Qt::Key closeKey)
{
    QPoint firstCentre;
    ShowModalWhile(form, [&] {
        firstCentre = form.frameGeometry().center();
        form.move(movedTo);
        QApplication::processEvents();
        PressKey(closeKey);
    });
    const QPoint desktopCentre = QGuiApplication::primaryScreen()->virtualGeometry().center();
    QVERIFY2((firstCentre - desktopCentre).manhattanLength() <= 2,
             qPrintable(QString("centre %1,%2").arg(firstCentre.x()).arg(firstCentre.y())));

    QPoint secondPlace;
    ShowModalWhile(form, [&] {
        secondPlace = form.pos();
        PressKey(closeKey);
    });
    QCOMPARE(secondPlace, movedTo);
}

// Clicks the main window's button the way the window system delivers a click, so that a modal
// window in the way can block it.
inline void ClickMainWindowButton()
{
    QPushButton* button = StandInMainWindow->Button;
    QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, {},
                      button->mapTo(button->window(), button->rect().center()));
    QApplication::processEvents();
}

// While `form` is shown modally, a click on the main window's button does nothing.
inline void CheckMainWindowTakesNoInput(TForm& form)
{
    const int clicksBefore = StandInMainWindow->Clicks;
    const int result = ShowModalWhile(form, [] { ClickMainWindowButton(); });
    QCOMPARE(result, kStillOpen);
    QCOMPARE(StandInMainWindow->Clicks, clicksBefore);
    // Once the window is closed, the main window takes input again.
    QApplication::processEvents();
    ClickMainWindowButton();
    QCOMPARE(StandInMainWindow->Clicks, clicksBefore + 1);
}
