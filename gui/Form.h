// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The window base class of the program: every window derives from TForm and from the Ui:: class
// that AUTOUIC compiles from its stored layout (a Qt Designer .ui file), the Ui:: class first:
//
//   class TFrmMain : public Ui::TFrmMain, public TForm {
//   public:
//       explicit TFrmMain(TComponent* Owner)
//           : TForm(Owner, "TFrmMain", StoredLayout<Ui::TFrmMain>(*this)) {}
//   };
//
// The TForm constructor reads the layout (unless told to wait, below) before anything else of the
// window is built; a window without a layout (an empty reader) fails with EResNotFound "Resource
// <class> not found".
// Reading the layout also applies the window font (dynamic property "fontPixelSize" of the top
// widget, face "宋体" with installed Song/Ming and CJK fallbacks; taken as soon as the layout sets
// it, before any control exists), the status bar's desktop font, the desktop's menu font on the
// menu bar and every drop-down menu alike (a drop-down is a window of its own and would otherwise
// take the toolkit's general font; their style leaves room for whole captions, DropDownStyle.h),
// the text-height scaling rule
// ("textHeight": when the measured height of "0" differs, every position and size is scaled by
// measured / stored), and the fixed frame (the designed client size, no maximise box;
// "dialogFrame" true also drops the minimise box).
//
// A window made at start that may never be shown (a dialog) is better built when first shown:
// TBuild::WhenFirstShown keeps the reader and reads the layout just before the first showing, or
// when EnsureBuilt() is called; until then the window has no controls (its Ui:: pointers, value-
// initialised as below, are null). The window's own work that needs its controls goes to
// WhenBuilt(), which runs it right after the layout is read:
//
//   TAboutBox::TAboutBox(TComponent* Owner)
//       : Ui::TAboutBox(), TForm(Owner, "TAboutBox", StoredLayout<Ui::TAboutBox>(*this), TBuild::WhenFirstShown)
//   {
//       WhenBuilt([this] { Copyright->SetCaption(...); });
//   }
//
// Showing: OnShow runs before the window becomes visible; Position centres the window (outer size,
// frame included) at the first showing only, on the whole desktop (poDesktopCenter) or the primary
// screen (poScreenCenter), and then becomes poDesigned. That first showing asks the window manager
// for the frame's size (FrameExtents.h) and maps the window when the answer is there, at its
// final place: from the event loop, a moment after show() has returned. Where no answer comes,
// the window is mapped at once (no window manager, or one that does not answer such requests) or
// after a short wait (one that stays silent), centred by its client size.
// A window with a dialog frame is a dialog to window managers and assistive technologies; shown
// modally it is transient for the main window (or the window active before it), and if a window
// manager minimises it all the same, restoring or activating that window brings it back.
// ShowModal runs a nested event loop until ModalResult is non-zero and hides the window again.
// Close() ends a modal showing with ModalResult 2, closes the main window (MakeMainWindow) by
// ending the program as the application object told it, and hides any other window. The close
// box does the same as Close().

#include "gui/FrameExtents.h"

#include <QMainWindow>
#include <QMargins>
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QEventLoop;

using TComponent = QObject; // what a window is made by: the application object

enum class TPosition { poDesigned, poScreenCenter, poDesktopCenter };

// When a window reads its stored layout: in its constructor, or just before it is first shown.
enum class TBuild { AtOnce, WhenFirstShown };

inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

class TForm : public QMainWindow {
public:
    using LayoutReader = std::function<void(QMainWindow*)>;

    TForm(TComponent* Owner, const std::string& className, LayoutReader layout, TBuild build = TBuild::AtOnce);
    ~TForm() override;

    // Reads the layout now unless it has been read: for whoever needs the controls of a window
    // built when first shown before it is shown.
    void EnsureBuilt();
    bool Built() const { return !FLayout; }

    void Close();
    // Makes this the main window: the one the dialogs belong to, whose Close() runs `endProgram`
    // (the application object's Terminate) instead of hiding it.
    void MakeMainWindow(std::function<void()> endProgram);
    // Hides the window for good as the program ends: the toolkit is told that the window is
    // closing, so it sends no pointer events to the controls that are about to go.
    void HideForShutdown();
    // Leaves the toolkit's styling of the hidden window and its controls to its first showing
    // (which does it before anything is drawn), instead of the event loop's first passes, where
    // it would hold up the first paint of the window the start-up shows.
    void PolishWhenShown();
    int ShowModal();
    int ModalResult() const { return FModalResult; }
    void SetModalResult(int result);

    TPosition Position() const { return FPosition; }
    void SetPosition(TPosition position) { FPosition = position; }

    // Runs before the window becomes visible, each time it is shown.
    std::function<void(QObject* Sender)> OnShow;

    // Runs `work` once, from the event loop, after the window's first paint has gone to the
    // screen: what the user does not need to see the window waits until it is there.
    void AfterFirstPaint(std::function<void()> work);

protected:
    // Runs `work` once the layout has been read: at once if it has been.
    void WhenBuilt(std::function<void()> work);

    bool event(QEvent* event) override;
    void setVisible(bool visible) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyWindowFont();
    void ApplyStatusBarFont();
    void ApplyMenuFont();
    void ScaleToTextHeight();
    void FixFrame();
    void RunAfterPaint();
    void Centre(const std::optional<QMargins>& frame);
    void BelongTo(QWidget* owner);

    LayoutReader FLayout; // until the layout is read
    std::vector<std::function<void()>> FWhenBuilt;
    TPosition FPosition = TPosition::poDesigned;
    int FModalResult = mrNone;
    QEventLoop* FModalLoop = nullptr;
    bool FShuttingDown = false;
    TPosition FCentreArea = TPosition::poDesigned; // the rule of the first showing
    TFrameExtents FFrameExtents;
    std::vector<std::function<void()>> FAfterFirstPaint;
    bool FPainted = false;
    QPointer<QWidget> FOwner;          // the window a dialog frame belongs to while it is shown modally
    std::function<void()> FEndProgram; // the main window's Close()
};

// The layout reader of a window class: Ui class `UiT` built on the window.
template <class UiT> TForm::LayoutReader StoredLayout(UiT& ui)
{
    return [&ui](QMainWindow* window) { ui.setupUi(window); };
}
