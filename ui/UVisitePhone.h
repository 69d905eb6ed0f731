#pragma once
// The site-code window: a 2-D code picture that leads a phone to the program's web page, shown
// modally from Help > Phone.

#include "platform/gui/Form.h"
#include "ui_UVisitePhone.h"

class TFrmVisitePhone : public Ui::TFrmVisitePhone, public TForm {
public:
    explicit TFrmVisitePhone(TComponent* Owner);
};

extern TFrmVisitePhone* FrmVisitePhone;
