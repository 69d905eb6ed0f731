// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/DropDownStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

class TDropDownStyle : public QProxyStyle {
public:
    // No base style given: the proxy follows the application's style.
    TDropDownStyle() { setParent(qApp); }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override
    {
        QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
        if (type != CT_MenuItem)
            return size;
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (item && item->text.contains(QLatin1Char('&')))
            size.rwidth() += QFontMetrics(item->font).horizontalAdvance(QLatin1Char('&'));
        return size;
    }
};

} // namespace

QStyle* DropDownStyle()
{
    // Made again should a test program build a second application object.
    static QPointer<QStyle> style;
    if (!style)
        style = new TDropDownStyle;
    return style;
}
