// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SiteCode.h"

#include "ui/WebAddress.h"

#include <qrencode.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

constexpr int kQuietZoneModules = 4; // the light margin a QR reader needs around the code
constexpr uchar kDark = 0;
constexpr uchar kLight = 255;

struct QRcodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

QImage SiteCodeImage(const std::string& text, int size)
{
    // Byte mode keeps the address exactly as written; version 0 lets the library pick the
    // smallest code that holds it.
    const std::unique_ptr<QRcode, QRcodeDeleter> code(QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M));
    if (!code)
        throw std::length_error("text does not fit a QR code: " + text);

    const int modules = code->width;
    const int withQuietZone = modules + 2 * kQuietZoneModules;
    const int scale = size / withQuietZone;
    // The largest code, version 40, has 177 modules: 185 with its quiet zone, so any text that
    // fits a code fits the designed 210 pixels.
    if (scale < 1)
        throw std::length_error("the QR code of this text needs " + std::to_string(withQuietZone) + " pixels");
    // The pixels left over by the whole-pixel scale go half to each side.
    const int origin = (size - modules * scale) / 2;

    QImage image(size, size, QImage::Format_Grayscale8);
    image.fill(kLight);
    for (int y = 0; y < size; ++y) {
        const int row = (y - origin) / scale;
        if (y < origin || row >= modules)
            continue;
        uchar* line = image.scanLine(y);
        for (int x = origin; x < origin + modules * scale; ++x) {
            const int column = (x - origin) / scale;
            // Bit 0 of each module byte is set for a dark module.
            if (code->data[row * modules + column] & 1)
                line[x] = kDark;
        }
    }
    return image;
}

QImage SiteCodeImage(int size)
{
    return SiteCodeImage(kWebAddress, size);
}
