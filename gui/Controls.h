// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The controls that the stored layouts use, beyond the labelled edit and the status bar:
// push buttons with a caption (TBitBtn, TButton), group box, bevelled panel, label, image, and
// the menu bar with its items. Every control carries its layout name as objectName and keeps its
// visible caption as its accessible name.
//
// Menus: a drop-down is a QMenu, a plain item a QAction. BindDropDown runs a handler each time a
// drop-down is about to open; BindMenuItem runs one when an item is chosen, and an item never
// changes its own check mark: only SetChecked does.

#include "gui/EventGuard.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>

#include <exception>
#include <functional>

using TGroupBox = QGroupBox;
using TLabel = QLabel;
using TMainMenu = QMenuBar;
using TMenuItem = QAction;

// A push button; Enter and Space click it while it has the focus. `ModalResult` (property
// "modalResult" in a layout) ends a modal showing of its window with that result when clicked.
class TButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int modalResult READ modalResult WRITE setModalResult)

public:
    explicit TButton(QWidget* parent = nullptr);

    int modalResult() const { return FModalResult; }
    void setModalResult(int result) { FModalResult = result; }

private:
    int FModalResult = 0;
};

// The bitmap button of the layouts; none of ours holds a picture, so it is a TButton.
class TBitBtn : public TButton {
    Q_OBJECT

public:
    using TButton::TButton;
};

// A panel with a raised inner and a lowered outer bevel, no caption.
class TPanel : public QFrame {
    Q_OBJECT

public:
    explicit TPanel(QWidget* parent = nullptr);
};

// A picture drawn at its own size at the top-left corner. SetPicture takes the picture's maker,
// not the picture: it is made when the control is first shown, so a window that is built at
// start and may never be shown costs no decoding or drawing.
// SetSizedPicture takes instead a maker of a picture for the control's whole area, given in the
// screen's own pixels (the control's size times the screen's pixel ratio): it is made when the
// control is first drawn and again when that size changes, and drawn one picture pixel to one
// screen pixel, so a picture of whole-pixel squares stays sharp at any scale. A maker of either
// kind that fails leaves the area empty, and its failure goes to the application's error
// display from the event loop, once.
class TImage : public QLabel {
    Q_OBJECT

public:
    explicit TImage(QWidget* parent = nullptr);

    void SetPicture(std::function<QPixmap()> make);
    void SetSizedPicture(std::function<QImage(const QSize& pixels)> make);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void MakePicture();
    void ReportLater(std::exception_ptr failure);

    std::function<QPixmap()> FMakePicture;
    std::function<QImage(const QSize& pixels)> FMakeSizedPicture;
    QPixmap FSizedPicture;
};

// A one-line label that takes the size of its text. SetCaption sets the text; the label is
// sized to it at once while it is visible, otherwise when it is next shown, so the labels of a
// window that is built hidden at start are measured only when a user can see them.
class TAutoSizeLabel : public QLabel {
    Q_OBJECT

public:
    explicit TAutoSizeLabel(QWidget* parent = nullptr) : QLabel(parent) { }

    void SetCaption(const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool FSizePending = false;
};

template <class Handler> void BindDropDown(QMenu* menu, Handler handler)
{
    Bind(menu, &QMenu::aboutToShow, handler);
}

template <class Handler> void BindMenuItem(QAction* item, Handler handler)
{
    QObject::connect(item, &QAction::triggered, item, [item, handler](bool checked) {
        // Qt flips a checkable item on a click; the marks here are set by the program only.
        if (item->isCheckable())
            item->setChecked(!checked);
        RunGuarded(item, [&] { handler(static_cast<QObject*>(item)); });
    });
}

// Sets or clears an item's check mark; an unmarked item shows nothing beside its caption, just as
// an item that was never given a mark.
void SetChecked(QAction* item, bool checked);
