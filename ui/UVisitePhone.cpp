// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/UVisitePhone.h"

#include "gui/EventGuard.h"
#include "ui/SiteCode.h"
#include "ui/WebAddress.h"

#include <algorithm>

TFrmVisitePhone* FrmVisitePhone = nullptr;

// The stored layout (TForm), read when the window is first shown, the site code, then the one
// binding of the layout.
TFrmVisitePhone::TFrmVisitePhone(TComponent* Owner)
    : Ui::TFrmVisitePhone()
    , TForm(Owner, "TFrmVisitePhone", StoredLayout<Ui::TFrmVisitePhone>(*this), TBuild::WhenFirstShown)
{
    WhenBuilt([this] {
        // The code fills its area as the layout was scaled, in the screen's own pixels, so its
        // modules stay whole pixels at any scale; it is drawn when the window is first shown.
        Img2DimsCode->SetSizedPicture(
            [](const QSize& pixels) { return SiteCodeImage(std::min(pixels.width(), pixels.height())); });
        // A picture has no caption: a screen reader names it by these, with the address it leads to.
        Img2DimsCode->setAccessibleName(QStringLiteral("本软件网站的二维码2-D code of the program's web page"));
        Img2DimsCode->setAccessibleDescription(QStringLiteral("手机扫描即可访问A phone's camera reading it opens ")
                                               + QString::fromUtf8(kWebAddress));
        Bind(BtnClose, &QPushButton::clicked, [this](QObject* Sender) { BtnCloseClick(Sender); });
    });
}

void TFrmVisitePhone::BtnCloseClick(QObject*)
{
    Close();
}
