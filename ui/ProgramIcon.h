#pragma once
// The program's icon: a pool with water running in and out, 32×32 pixels in 16 colours, drawn by
// ui/icons/make-icons.py. The main window, the application and the About box all show this one
// picture, kept in the resource ":/icons/brimsol-32.png".
#include <QIcon>
#include <QPixmap>

inline constexpr char kProgramIconResource[] = ":/icons/brimsol-32.png";

// The icon as a 32×32 picture, for the About box.
QPixmap ProgramIconPixmap();

// The icon for window title bars, the task bar and the application.
QIcon ProgramIcon();
