// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/Form.h"

#include "gui/DialogAccessibility.h"
#include "gui/DropDownStyle.h"
#include "gui/EventGuard.h"
#include "gui/StatusBar.h"
#include "gui/WindowFont.h"
#include "platform/Exceptions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDynamicPropertyChangeEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

namespace {

// Names of the dynamic properties a stored layout sets on its top widget.
constexpr char kFontPixelSize[] = "fontPixelSize";
constexpr char kTextHeight[] = "textHeight";
constexpr char kClientWidth[] = "clientWidth";
constexpr char kClientHeight[] = "clientHeight";
constexpr char kPosition[] = "position";
constexpr char kDialogFrame[] = "dialogFrame";

// How long the first showing waits for the window manager's answer to the frame-size request:
// a window manager answers within a few milliseconds; one that does not is not waited for long.
constexpr auto kFrameAnswerPatience = std::chrono::milliseconds(200);

TPosition PositionFromName(const QString& name)
{
    if (name == QLatin1String("poDesktopCenter"))
        return TPosition::poDesktopCenter;
    if (name == QLatin1String("poScreenCenter"))
        return TPosition::poScreenCenter;
    return TPosition::poDesigned;
}

// The window made the main window, while it exists.
QPointer<TForm>& MainWindow()
{
    static QPointer<TForm> window;
    return window;
}

int Scaled(int value, int measured, int stored)
{
    return static_cast<int>(std::lround(static_cast<double>(value) * measured / stored));
}

} // namespace

TForm::TForm(TComponent* /*Owner*/, const std::string& className, LayoutReader layout, TBuild build)
    : FLayout(std::move(layout))
{
    if (!FLayout)
        throw EResNotFound::ForResource(className);
    if (build == TBuild::AtOnce)
        EnsureBuilt();
}

void TForm::EnsureBuilt()
{
    if (Built())
        return;
    const LayoutReader layout = std::exchange(FLayout, nullptr);
    layout(this); // sets the window font first of all (see event())
    FPosition = PositionFromName(property(kPosition).toString());
    ApplyStatusBarFont();
    ApplyMenuFont();
    ScaleToTextHeight();
    FixFrame();
    for (const auto& work : std::exchange(FWhenBuilt, {}))
        work();
}

void TForm::WhenBuilt(std::function<void()> work)
{
    if (Built())
        work();
    else
        FWhenBuilt.push_back(std::move(work));
}

TForm::~TForm()
{
    if (FModalLoop)
        FModalLoop->quit();
}

bool TForm::event(QEvent* event)
{
    // The paint event comes before the picture is flushed to the screen; the work queued now
    // runs after the flush.
    if (event->type() == QEvent::Paint && !FPainted) {
        FPainted = true;
        RunAfterPaint();
    }
    // A stored layout sets the window's own properties before it creates any control. Taking
    // the window font the moment it is set lets every control start in it, so captions are
    // measured once, in the face they are shown in, and no other face is loaded for them.
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == kFontPixelSize)
        ApplyWindowFont();
    return QMainWindow::event(event);
}

void TForm::AfterFirstPaint(std::function<void()> work)
{
    FAfterFirstPaint.push_back(std::move(work));
    if (FPainted)
        RunAfterPaint();
}

void TForm::RunAfterPaint()
{
    if (FAfterFirstPaint.empty())
        return;
    QTimer::singleShot(0, this, [this, works = std::move(FAfterFirstPaint)] {
        for (const auto& work : works)
            RunGuarded(this, work);
    });
    FAfterFirstPaint.clear();
}

void TForm::ApplyWindowFont()
{
    const int pixelSize = property(kFontPixelSize).toInt();
    if (pixelSize > 0)
        setFont(WindowFont(pixelSize));
}

void TForm::ApplyStatusBarFont()
{
    if (QStatusBar* bar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
        bar->setFont(StatusBarFont(font()));
}

void TForm::ApplyMenuFont()
{
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (!bar)
        return;
    const QFont menuFont = MenuFont(font());
    bar->setFont(menuFont);
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        menu->setFont(menuFont);
        menu->setStyle(DropDownStyle());
    }
}

void TForm::ScaleToTextHeight()
{
    const int stored = property(kTextHeight).toInt();
    if (stored <= 0)
        return;
    // The height of the text "0" is the font's line height, ascent plus descent.
    const int measured = QFontMetrics(font()).height();
    if (measured == stored)
        return;
    for (QWidget* child : findChildren<QWidget*>()) {
        if (child->isWindow() || qobject_cast<QMenuBar*>(child))
            continue;
        // The status bar is docked: its height and panel widths scale, its place follows.
        if (auto* bar = qobject_cast<TStatusBar*>(child)) {
            bar->ScaleBy(measured, stored);
            continue;
        }
        if (qobject_cast<QStatusBar*>(child))
            continue;
        const QRect r = child->geometry();
        child->setGeometry(Scaled(r.x(), measured, stored), Scaled(r.y(), measured, stored),
                           Scaled(r.width(), measured, stored), Scaled(r.height(), measured, stored));
    }
    setProperty(kClientWidth, Scaled(property(kClientWidth).toInt(), measured, stored));
    setProperty(kClientHeight, Scaled(property(kClientHeight).toInt(), measured, stored));
}

void TForm::FixFrame()
{
    const bool dialog = property(kDialogFrame).toBool();
    Qt::WindowFlags flags = (dialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!dialog)
        flags |= Qt::WindowMinimizeButtonHint;
    if (windowFlags() != flags)
        setWindowFlags(flags);
    if (dialog)
        InstallDialogAccessibility();

    const int clientWidth = property(kClientWidth).toInt();
    const int clientHeight = property(kClientHeight).toInt();
    if (clientWidth <= 0 || clientHeight <= 0)
        return;
    // The client area excludes the menu bar, as on the desktop the layout was designed for.
    const QWidget* menu = menuWidget();
    const int menuHeight = menu ? menu->sizeHint().height() : 0;
    // So does the room a status bar takes beyond its stored height for a large desktop font.
    const auto* bar = findChild<TStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    const int barGrowth = bar ? bar->HeightBeyondLayout() : 0;
    setFixedSize(clientWidth, clientHeight + menuHeight + barGrowth);
}

void TForm::setVisible(bool visible)
{
    if (!visible) {
        FFrameExtents.Cancel(); // a first showing still waiting for the frame's size does not happen
        QMainWindow::setVisible(false);
        return;
    }
    EnsureBuilt();
    if (isVisible() || FFrameExtents.Waiting())
        return;
    if (OnShow)
        RunGuarded(this, [this] { OnShow(this); });
    if (FPosition == TPosition::poDesigned) {
        QMainWindow::setVisible(true);
        return;
    }
    FCentreArea = std::exchange(FPosition, TPosition::poDesigned);
    winId(); // the native window, still unmapped, for the window manager to measure
    FFrameExtents.Request(windowHandle(), kFrameAnswerPatience, [this](const std::optional<QMargins>& frame) {
        Centre(frame);
        QMainWindow::setVisible(true);
    });
}

void TForm::Centre(const std::optional<QMargins>& frame)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // poDesktopCenter: all monitors taken together; poScreenCenter: the primary monitor.
    const QRect area = FCentreArea == TPosition::poScreenCenter ? screen->geometry() : screen->virtualGeometry();
    const QSize outer = frame ? size().grownBy(*frame) : frameGeometry().size();
    const int left = area.left() + std::max(0, (area.width() - outer.width()) / 2);
    const int top = area.top() + std::max(0, (area.height() - outer.height()) / 2);
    if (frame) {
        // The client area's place; the window manager keeps it there and draws the frame around it.
        setGeometry(QRect(QPoint(left + frame->left(), top + frame->top()), size()));
    } else {
        // move() places the frame's top-left corner, as far as the frame is known.
        move(left, top);
    }
}

void TForm::Close()
{
    if (FModalLoop) {
        SetModalResult(mrCancel);
        return;
    }
    if (FEndProgram) {
        FEndProgram();
        return;
    }
    hide();
}

void TForm::MakeMainWindow(std::function<void()> endProgram)
{
    FEndProgram = std::move(endProgram);
    MainWindow() = this;
}

void TForm::HideForShutdown()
{
    FShuttingDown = true;
    QWidget::close(); // the close event below is accepted and the toolkit hides the window
}

void TForm::PolishWhenShown()
{
    // Every widget asks for its styling with a posted request when it is made; showing a window
    // styles it and all its controls before any of them becomes visible in any case. (Layout
    // requests stay: a layout that has posted one waits for it.)
    if (isVisible())
        return;
    QCoreApplication::removePostedEvents(this, QEvent::PolishRequest);
    for (QWidget* child : findChildren<QWidget*>())
        QCoreApplication::removePostedEvents(child, QEvent::PolishRequest);
}

void TForm::closeEvent(QCloseEvent* event)
{
    if (FShuttingDown) {
        event->accept();
        return;
    }
    // The close box and the window manager's close request do what Close() does; the window
    // itself stays until Close() hides it or the shutdown destroys it.
    event->ignore();
    RunGuarded(this, [this] { Close(); });
}

void TForm::SetModalResult(int result)
{
    FModalResult = result;
    if (result != mrNone && FModalLoop)
        FModalLoop->quit();
}

int TForm::ShowModal()
{
    // Asked again while its window waits to be mapped (the menu chosen twice): one showing only.
    if (FModalLoop)
        return mrNone;
    QEventLoop loop;
    FModalLoop = &loop;
    FModalResult = mrNone;
    // The loop runs every other handler, and one of them may destroy a window or a control, this
    // window too: what is kept across it is watched.
    const QPointer<QWidget> previousFocus = QApplication::focusWidget();
    const QPointer<QWidget> previousWindow = QApplication::activeWindow();
    const QPointer<TForm> self(this);
    if (windowType() == Qt::Dialog)
        BelongTo(MainWindow() ? MainWindow().data() : previousWindow.data());
    setWindowModality(Qt::ApplicationModal);
    show();
    activateWindow();
    raise();
    if (FModalResult == mrNone)
        loop.exec(QEventLoop::DialogExec);
    int result = mrCancel; // the window destroyed while shown
    if (self) {
        FModalLoop = nullptr;
        if (FOwner)
            FOwner->removeEventFilter(this);
        hide();
        setWindowModality(Qt::NonModal);
        result = FModalResult;
    }
    if (previousWindow)
        previousWindow->activateWindow();
    if (previousFocus)
        previousFocus->setFocus();
    return result;
}

void TForm::BelongTo(QWidget* owner)
{
    if (!owner || owner == this)
        return;
    // Transient for its owner: window managers keep it above that window and minimise and
    // restore the two together; with the dialog type and no minimise hint most of them offer no
    // minimise box for it.
    winId();
    owner->winId();
    windowHandle()->setTransientParent(owner->windowHandle());
    FOwner = owner;
    FOwner->installEventFilter(this);
}

bool TForm::eventFilter(QObject* watched, QEvent* event)
{
    // A window manager that minimised the modal window all the same, leaving its owner visible
    // and taking no input: restoring or activating the owner brings the window back.
    const bool ownerBack = event->type() == QEvent::WindowStateChange || event->type() == QEvent::WindowActivate;
    if (FModalLoop && watched == FOwner && ownerBack && (windowState() & Qt::WindowMinimized)
        && !(FOwner->windowState() & Qt::WindowMinimized)) {
        QTimer::singleShot(0, this, [this] {
            if (!FModalLoop)
                return;
            setWindowState(windowState() & ~Qt::WindowMinimized);
            raise();
            activateWindow();
        });
    }
    return QMainWindow::eventFilter(watched, event);
}
