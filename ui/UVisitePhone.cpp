#include "ui/UVisitePhone.h"

TFrmVisitePhone* FrmVisitePhone = nullptr;

TFrmVisitePhone::TFrmVisitePhone(TComponent* Owner)
    : TForm(Owner, "TFrmVisitePhone", StoredLayout<Ui::TFrmVisitePhone>(*this))
{
}
