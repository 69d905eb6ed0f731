#pragma once
// The About box: the program's icon, name, version and rights notice, shown modally from
// Help > About. All of its behaviour comes from its stored layout and TForm.

#include "platform/gui/Form.h"
#include "ui_UAboutBox.h"

class TAboutBox : public Ui::TAboutBox, public TForm {
public:
    explicit TAboutBox(TComponent* Owner);
};

extern TAboutBox* AboutBox;
