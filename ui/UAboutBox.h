// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The About box: the program's icon, its name and version and its rights notice in Chinese and
// in English, shown modally from Help > About. Its behaviour comes from its stored layout and
// TForm: the OK button holds the focus and is the default button, so Enter (or a click) ends the
// showing with ModalResult 1; the close box ends it with 2; Esc does nothing. Centred on the
// screen at the first showing only, it reappears wherever the user last left it. Made at start,
// it reads its layout when first shown (TBuild::WhenFirstShown).

#include "gui/Form.h"
#include "ui_UAboutBox.h"

class TAboutBox : public Ui::TAboutBox, public TForm {
public:
    explicit TAboutBox(TComponent* Owner);
};

extern TAboutBox* AboutBox;
