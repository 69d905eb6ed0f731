#include "ui/ProgramIcon.h"

// The resources live in a static library, so they are registered explicitly before the first
// use; the linker would otherwise be free to leave them out.
static void RegisterResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(brimsol);
        return true;
    }();
    (void)registered;
}

QPixmap ProgramIconPixmap()
{
    RegisterResources();
    return QPixmap(QString::fromLatin1(kProgramIconResource));
}

QIcon ProgramIcon()
{
    return QIcon(ProgramIconPixmap());
}
