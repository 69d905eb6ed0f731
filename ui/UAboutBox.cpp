#include "ui/UAboutBox.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(TComponent* Owner) : TForm(Owner, "TAboutBox", StoredLayout<Ui::TAboutBox>(*this)) {}
