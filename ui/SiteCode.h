#pragma once
// The site code: a QR code that leads a phone's camera to the program's web page, drawn as the
// 210×210 picture of the site-code window. The code keeps its quiet zone of four light modules on
// every side; each module is a square of whole pixels, as large as fits, and the code sits in the
// middle of the picture on a white ground. Error correction is level M (about 15 % of the code
// may be damaged or covered and it still reads).
#include <QImage>

#include <string>

inline constexpr int kSiteCodeSize = 210; // width and height of the picture in pixels

// The picture of the QR code of `text` (UTF-8), 8-bit grey, black modules on white.
//   "https://brimsol.example.org/" -> version 3, 29 modules + quiet zone = 37, 5 pixels each
// Throws std::length_error when `text` is longer than a QR code holds (2331 bytes at level M).
QImage SiteCodeImage(const std::string& text);

// The picture of the program's web address (kWebAddress).
QImage SiteCodeImage();
