#include "platform/gui/WindowFont.h"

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

QFont StatusBarFont(const QFont& windowFont)
{
    QFont desktop = QGuiApplication::font();
    desktop.setFamilies(QStringList{QFontInfo(desktop).family()} + windowFont.families());
    return desktop;
}
