#include "ui/UAboutBox.h"

#include "ui/ProgramIcon.h"
#include "ui/RightsNotice.h"

TAboutBox* AboutBox = nullptr;

namespace {

// The rights-notice labels are one line each, as wide as their text.
void SetNotice(QLabel* label, const char* text)
{
    label->setText(QString::fromUtf8(text));
    label->adjustSize();
}

} // namespace

// The stored layout (TForm), then the pictures and texts that live outside it.
TAboutBox::TAboutBox(TComponent* Owner) : TForm(Owner, "TAboutBox", StoredLayout<Ui::TAboutBox>(*this))
{
    ProgramIcon->SetPicture(ProgramIconPixmap);
    ProgramIcon->setAccessibleName(QStringLiteral("Brimsol 2024 程序图标Program icon"));
    SetNotice(Copyright, kRightsNoticeChinese);
    SetNotice(Label1, kRightsNoticeEnglish);
}
