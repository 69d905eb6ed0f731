// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/UAboutBox.h"

#include "ui/ProgramIcon.h"
#include "ui/RightsNotice.h"

TAboutBox* AboutBox = nullptr;

// The stored layout (TForm), read when the box is first shown, then the pictures and texts that
// live outside it.
TAboutBox::TAboutBox(TComponent* Owner)
    : Ui::TAboutBox()
    , TForm(Owner, "TAboutBox", StoredLayout<Ui::TAboutBox>(*this), TBuild::WhenFirstShown)
{
    WhenBuilt([this] {
        ProgramIcon->SetPicture(ProgramIconPixmap);
        ProgramIcon->setAccessibleName(QStringLiteral("Brimsol 2024 程序图标Program icon"));
        // The rights-notice labels are one line each, as wide as their text.
        Copyright->SetCaption(QString::fromUtf8(kRightsNoticeChinese));
        Label1->SetCaption(QString::fromUtf8(kRightsNoticeEnglish));
    });
}
