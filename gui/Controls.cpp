// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/Controls.h"

#include "gui/EventGuard.h"
#include "gui/Form.h"

#include <QPainter>
#include <QTimer>

#include <exception>
#include <utility>

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    // Enter clicks the focused button, as Space does.
    setAutoDefault(true);
    connect(this, &QPushButton::clicked, this, [this] {
        if (FModalResult == 0)
            return;
        if (auto* form = dynamic_cast<TForm*>(window()))
            form->SetModalResult(FModalResult);
    });
}

TPanel::TPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
}

TImage::TImage(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScaledContents(false);
}

void TImage::SetPicture(std::function<QPixmap()> make)
{
    FMakePicture = std::move(make);
    if (isVisible())
        MakePicture();
}

void TImage::SetSizedPicture(std::function<QImage(const QSize& pixels)> make)
{
    FMakeSizedPicture = std::move(make);
    FSizedPicture = QPixmap();
    update();
}

void TImage::paintEvent(QPaintEvent* event)
{
    if (!FMakeSizedPicture) {
        QLabel::paintEvent(event);
        return;
    }
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (FSizedPicture.size() != pixels || !qFuzzyCompare(FSizedPicture.devicePixelRatio(), ratio)) {
        try {
            FSizedPicture = QPixmap::fromImage(FMakeSizedPicture(pixels));
        } catch (...) {
            // The area stays empty at this size, so the failure is not made and reported again
            // at every paint.
            FSizedPicture = QPixmap(pixels);
            FSizedPicture.fill(Qt::transparent);
            ReportLater(std::current_exception());
        }
        FSizedPicture.setDevicePixelRatio(ratio);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, FSizedPicture);
}

void TImage::showEvent(QShowEvent* event)
{
    try {
        MakePicture();
    } catch (...) {
        ReportLater(std::current_exception());
    }
    QLabel::showEvent(event);
}

void TImage::MakePicture()
{
    // Taken out first: a maker that fails is not run again at the next showing.
    if (const std::function<QPixmap()> make = std::exchange(FMakePicture, nullptr))
        setPixmap(make());
}

void TImage::ReportLater(std::exception_ptr failure)
{
    // From the event loop, not from within the toolkit's paint or show: the error display runs
    // a loop of its own.
    QTimer::singleShot(0, this, [this, failure] { RunGuarded(this, [&failure] { std::rethrow_exception(failure); }); });
}

void TAutoSizeLabel::SetCaption(const QString& caption)
{
    setText(caption);
    FSizePending = !isVisible();
    if (!FSizePending)
        adjustSize();
}

void TAutoSizeLabel::showEvent(QShowEvent* event)
{
    if (FSizePending) {
        adjustSize();
        FSizePending = false;
    }
    QLabel::showEvent(event);
}

void SetChecked(QAction* item, bool checked)
{
    // A checkable item without its mark is drawn with an empty check box; an unmarked item is
    // a plain one instead, so nothing shows beside it.
    item->setCheckable(checked);
    item->setChecked(checked);
}
