// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Random input to the running program's windows, one action per turn of the event loop: keys and
// characters into whatever has the focus, clicks anywhere in the window, on its buttons and in
// its menus, menu commands, and field texts that reach the arithmetic's edge cases. Message boxes
// and modal windows that the input opens are answered by the following actions, from inside their
// own event loops, as a user would answer them.
//
// It never chooses File > Exit (nor its access key in the open File menu), so the run ends only
// when the caller says so. Everything follows from the seed: the same seed, the same actions.

#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

class QWidget;
class TFrmMain;

class TRandomInputDriver {
public:
    // `finish` runs in the main event loop, with no modal window left, after `actions` actions.
    TRandomInputDriver(TFrmMain& window, std::uint64_t seed, long actions, std::function<void()> finish);

    // Starts the chain of actions; returns at once.
    void Start();

    long ActionsDone() const { return FDone; }
    // Problems seen along the way (a generic error report, the main window left disabled).
    const QStringList& Problems() const { return FProblems; }
    // Captions and texts of the message boxes answered, in order.
    const QStringList& Boxes() const { return FBoxes; }

private:
    void Next();
    void Finish();
    void CloseModal(QWidget* modal);
    void Act();
    void ActOnMainWindow();
    void ActOnPopup(QWidget* popup);
    void ActOnModal(QWidget* modal);

    void TypeCharacter(QWidget* window);
    void PressSpecialKey(QWidget* window);
    void ClickAt(QWidget* window);
    void ClickButton();
    void TriggerMenuCommand();
    void FillField();
    // With BRIMSOL_RANDOM_TRACE set, each action is written to standard error.
    void Trace(const QString& what) const;

    int Below(int n);
    bool Chance(int percent) { return Below(100) < percent; }
    template <typename T> const T& Pick(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(Below(static_cast<int>(items.size())))];
    }

    TFrmMain& FWindow;
    std::mt19937_64 FRandom;
    long FActions;
    long FDone = 0;
    std::function<void()> FFinish;
    bool FActing = false;             // an action is running (perhaps inside a modal loop)
    QWidget* FModalAtStart = nullptr; // the modal window in front when it started
    bool FDeferred = false;           // a turn came while it ran and must be queued again
    QPointer<QWidget> FLastModal;
    int FActionsOnModal = 0;
    QStringList FProblems;
    QStringList FBoxes;
    bool FTrace;
};
