#include "ui/SiteCode.h"

#include "ui/WebAddress.h"

#include <qrencode.h>

#include <memory>
#include <stdexcept>

namespace {

constexpr int kQuietZoneModules = 4; // the light margin a QR reader needs around the code
constexpr uchar kDark = 0;
constexpr uchar kLight = 255;

struct QRcodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

QImage SiteCodeImage(const std::string& text)
{
    // Byte mode keeps the address exactly as written; version 0 lets the library pick the
    // smallest code that holds it.
    const std::unique_ptr<QRcode, QRcodeDeleter> code(QRcode_encodeString8bit(text.c_str(), 0, QR_ECLEVEL_M));
    if (!code)
        throw std::length_error("text does not fit a QR code: " + text);

    const int modules = code->width;
    const int withQuietZone = modules + 2 * kQuietZoneModules;
    const int scale = kSiteCodeSize / withQuietZone;
    // The largest code, version 40, has 177 modules: 185 with its quiet zone.
    Q_ASSERT(scale >= 1);
    // The pixels left over by the whole-pixel scale go half to each side.
    const int origin = (kSiteCodeSize - modules * scale) / 2;

    QImage image(kSiteCodeSize, kSiteCodeSize, QImage::Format_Grayscale8);
    image.fill(kLight);
    for (int y = 0; y < kSiteCodeSize; ++y) {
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

QImage SiteCodeImage()
{
    return SiteCodeImage(kWebAddress);
}
