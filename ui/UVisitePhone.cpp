#include "ui/UVisitePhone.h"

#include "platform/gui/EventGuard.h"
#include "ui/SiteCode.h"
#include "ui/WebAddress.h"

#include <QPixmap>

TFrmVisitePhone* FrmVisitePhone = nullptr;

// The stored layout (TForm), the site code, then the one binding of the layout.
TFrmVisitePhone::TFrmVisitePhone(TComponent* Owner)
    : TForm(Owner, "TFrmVisitePhone", StoredLayout<Ui::TFrmVisitePhone>(*this))
{
    // The picture control sizes itself to its picture (210×210), whatever scaling the layout got;
    // the code itself is drawn at the first showing.
    Img2DimsCode->SetPicture([] { return QPixmap::fromImage(SiteCodeImage()); });
    Img2DimsCode->resize(kSiteCodeSize, kSiteCodeSize);
    // A picture has no caption: a screen reader names it by these, with the address it leads to.
    Img2DimsCode->setAccessibleName(QStringLiteral("本软件网站的二维码2-D code of the program's web page"));
    Img2DimsCode->setAccessibleDescription(QStringLiteral("手机扫描即可访问A phone's camera reading it opens ")
                                           + QString::fromUtf8(kWebAddress));
    Bind(BtnClose, &QPushButton::clicked, [this](QObject* Sender) { BtnCloseClick(Sender); });
}

void TFrmVisitePhone::BtnCloseClick(QObject*)
{
    Close();
}
