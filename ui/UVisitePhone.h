// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The site-code window: the QR code of the program's web page (ui/SiteCode.h), for a phone's
// camera, shown modally from Help > Phone. The close button holds the focus, so Enter, Space or a
// click run BtnCloseClick, which ends the showing with ModalResult 2, as the close box does; Esc
// does nothing. Centred on the desktop at the first showing only, it reappears wherever the user
// last left it. Made at start, it reads its layout when first shown (TBuild::WhenFirstShown).

#include "gui/Form.h"
#include "ui_UVisitePhone.h"

class TFrmVisitePhone : public Ui::TFrmVisitePhone, public TForm {
public:
    explicit TFrmVisitePhone(TComponent* Owner);

    // Closes the window; shown modally, that ends the showing with ModalResult 2.
    void BtnCloseClick(QObject* Sender);
};

extern TFrmVisitePhone* FrmVisitePhone;
