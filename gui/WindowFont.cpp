// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/WindowFont.h"

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

QFont WindowFont(int pixelSize)
{
    QFont font;
    // Qt takes each character from the first family in this list that has a glyph for it.
    font.setFamilies({QStringLiteral("宋体"), QStringLiteral("DejaVu Serif"), QStringLiteral("AR PL UMing CN"),
                      QStringLiteral("WenQuanYi Micro Hei")});
    font.setPixelSize(pixelSize);
    return font;
}

namespace {

// `desktop` under the name of the face its family alias stands for, then the window font's
// families for the characters that face lacks.
QFont WithWindowFallbacks(QFont desktop, const QFont& windowFont)
{
    desktop.setFamilies(QStringList{QFontInfo(desktop).family()} + windowFont.families());
    return desktop;
}

} // namespace

QFont StatusBarFont(const QFont& windowFont)
{
    return WithWindowFallbacks(QGuiApplication::font(), windowFont);
}

QFont MenuFont(const QFont& windowFont)
{
    // The desktop theme's menu font where it gives one, otherwise its general font.
    return WithWindowFallbacks(QApplication::font("QMenu"), windowFont);
}
