// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The main window: five labelled number fields of the pool quantities (V0, Vmax, Vout, Vin, T),
// one button that computes each of them from the other four, a button that loads the sample
// data, a status bar and the File / Set / Help menu. The window also owns the run's state: the
// settings holder IniDatas (read when the window is made, written when it is destroyed) and the
// five quantities PoolDatas.
//
// The controls come from the stored layout UMain.ui (class Ui::TFrmMain). Their captions there are
// replaced by the caption set that the language flag chooses before the window is first shown.
// Handlers take the sending object and ignore it; a failure that leaves one goes to the error
// display through the event-handler guard.

#include "calc/CheckMessage.h"
#include "calc/PoolDatas.h"
#include "gui/Controls.h"
#include "gui/Form.h"
#include "settings/IniDatas.h"
#include "ui/CaptionSets.h"
#include "ui_UMain.h"

class TFrmMain : public Ui::TFrmMain, public TForm {
public:
    explicit TFrmMain(TComponent* Owner);
    ~TFrmMain() override;

    // The separator line of the Help menu.
    TMenuItem* N1 = nullptr;

    void MnuExitClick(QObject* Sender);
    void MnuPhoneClick(QObject* Sender);
    void MnuAboutClick(QObject* Sender);
    void MnuContentClick(QObject* Sender);
    void MnuWebClick(QObject* Sender);
    void MnuSetClick(QObject* Sender);
    void MnuEnglishClick(QObject* Sender);
    void MnuChineseClick(QObject* Sender);
    void FormShow(QObject* Sender);
    void BtnSampleClick(QObject* Sender);
    void BtnComputeFullTimeClick(QObject* Sender);
    void BtnComputeV0Click(QObject* Sender);
    void BtnComputeVMaxClick(QObject* Sender);
    void BtnComputeVoutClick(QObject* Sender);
    void BtnComputeVinClick(QObject* Sender);

private:
    TIniDatas IniDatas;
    TPoolDatas PoolDatas{};

    void SetSampleDatas();
    // Reads the fields in the order V0, Vmax, Vout, Vin, T; each quantity is stored before the
    // next field is read, so a failing field (EConvertError, EOverflow) leaves the earlier ones
    // read and that one and the later ones as they were.
    void GetEditDatas();
    void ShowEditDatas();
    void SetChineseCaptions();
    void SetEnglishCaptions();

    void ApplyCaptions(const TCaptionSet& captions);
    void BindEvents();
    void AddStatusPanels();
    // The three computing commands with the Vin > Vout check share these steps.
    void ComputeChecked(bool (*compute)(TPoolDatas&));
};

extern TFrmMain* FrmMain;
