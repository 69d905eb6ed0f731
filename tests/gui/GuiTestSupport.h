// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Helpers for the GUI tests: a main() that builds the application object before the tests run,
// a recorder of application message boxes (through the message box's test hook), and a catcher
// that finds the real QMessageBox on screen, notes what it shows and presses its OK button.

#include "gui/Application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#define BRIMSOL_QTEST_MAIN(TestClass)                                                                                  \
    int main(int argc, char* argv[])                                                                                   \
    {                                                                                                                  \
        TApplication application(argc, argv);                                                                          \
        application.SetTitle("Brimsol 2024");                                                                          \
        TestClass test;                                                                                                \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }

struct TShownBox {
    std::string Text;
    std::string Caption;
    unsigned Flags = 0;
};

// Records every application message box instead of showing it, while it exists.
class TMessageBoxRecorder {
public:
    TMessageBoxRecorder()
    {
        Application->SetMessageBoxHook([this](const std::string& text, const std::string& caption, unsigned flags) {
            Boxes.push_back({text, caption, flags});
            return IDOK;
        });
    }
    ~TMessageBoxRecorder() { Application->SetMessageBoxHook(nullptr); }
    TMessageBoxRecorder(const TMessageBoxRecorder&) = delete;
    TMessageBoxRecorder& operator=(const TMessageBoxRecorder&) = delete;

    std::vector<TShownBox> Boxes;
};

// What a real message box showed when it was caught.
struct TCaughtBox {
    QString Text;
    QString Title;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int ButtonCount = 0;
    bool OkButton = false;
    Qt::WindowModality Modality = Qt::NonModal;
    QSize Size; // outer size, frame included
    bool Caught = false;
};

// Watches for the application's modal QMessageBox, records it and presses OK. `whileShown` runs
// while the box is up (for example to prove the other windows take no input).
class TMessageBoxCatcher {
public:
    explicit TMessageBoxCatcher(std::function<void()> whileShown = {}) : FWhileShown(std::move(whileShown))
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] { Poll(); });
        FTimer.start();
    }

    TCaughtBox Box;

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        FTimer.stop();
        Box.Text = box->text();
        Box.Title = box->windowTitle();
        Box.Icon = box->icon();
        Box.ButtonCount = static_cast<int>(box->buttons().size());
        Box.OkButton = box->button(QMessageBox::Ok) != nullptr;
        Box.Modality = box->windowModality();
        Box.Size = box->frameGeometry().size();
        Box.Caught = true;
        if (FWhileShown)
            FWhileShown();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            box->reject();
    }

    std::function<void()> FWhileShown;
    QTimer FTimer;
};
