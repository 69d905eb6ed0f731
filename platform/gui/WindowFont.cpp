#include "platform/gui/WindowFont.h"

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
