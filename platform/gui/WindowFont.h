#pragma once
// The window font of the layouts: the face "宋体" asked for first, then the Song/Ming face most
// Linux systems install for it ("AR PL UMing CN"), then any CJK face, so Chinese captions
// render on a fresh machine. Size in pixels, as the layouts are designed in pixels.

#include <QFont>

QFont WindowFont(int pixelSize);
