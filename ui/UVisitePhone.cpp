#include "ui/UVisitePhone.h"

#include "platform/gui/EventGuard.h"
#include "ui/SiteCode.h"

#include <QPixmap>

TFrmVisitePhone* FrmVisitePhone = nullptr;

// The stored layout (TForm), the site code, then the one binding of the layout.
TFrmVisitePhone::TFrmVisitePhone(TComponent* Owner)
    : TForm(Owner, "TFrmVisitePhone", StoredLayout<Ui::TFrmVisitePhone>(*this))
{
    // The picture control sizes itself to its picture (210×210), whatever scaling the layout got.
    Img2DimsCode->setPixmap(QPixmap::fromImage(SiteCodeImage()));
    Img2DimsCode->resize(Img2DimsCode->pixmap().size());
    Bind(BtnClose, &QPushButton::clicked, [this](QObject* Sender) { BtnCloseClick(Sender); });
}

void TFrmVisitePhone::BtnCloseClick(QObject*)
{
    Close();
}
