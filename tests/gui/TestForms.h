// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Small windows for the platform tests: one built from a stored layout (TestForm.ui), the same
// built when first shown, one designed for another text height (ScaledForm.ui), one whose layout
// is absent, and one that records the order in which windows are destroyed.

#include "gui/Form.h"
#include "ui_ScaledForm.h"
#include "ui_TestForm.h"

#include <QApplication>

#include <algorithm>
#include <string>
#include <vector>

class TTestForm : public Ui::TTestForm, public TForm {
public:
    explicit TTestForm(TComponent* Owner) : TForm(Owner, "TTestForm", StoredLayout<Ui::TTestForm>(*this)) { }
};

// The same layout, read when the window is first shown; records what its own part of the
// construction saw of the layout.
class TDeferredForm : public Ui::TTestForm, public TForm {
public:
    explicit TDeferredForm(TComponent* Owner)
        : Ui::TTestForm()
        , TForm(Owner, "TDeferredForm", StoredLayout<Ui::TTestForm>(*this), TBuild::WhenFirstShown)
    {
        WhenBuilt([this] {
            ++BuiltRuns;
            SawEditInWindowFont = EditA && EditA->font().pixelSize() == 15;
        });
    }

    int BuiltRuns = 0;
    bool SawEditInWindowFont = false;
};

// Designed for a window font whose text is 10 pixels high.
class TScaledForm : public Ui::TScaledForm, public TForm {
public:
    explicit TScaledForm(TComponent* Owner) : TForm(Owner, "TScaledForm", StoredLayout<Ui::TScaledForm>(*this)) { }
};

class TNoLayoutForm : public TForm {
public:
    explicit TNoLayoutForm(TComponent* Owner) : TForm(Owner, "TNoLayoutForm", nullptr) { }
};

// Appends its name to `DestructionLog` when destroyed, marked when a window is still on screen.
inline std::vector<std::string> DestructionLog;

template <int N> class TLoggedForm : public TTestForm {
public:
    using TTestForm::TTestForm;
    ~TLoggedForm() override
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const bool shown = std::any_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); });
        DestructionLog.push_back("form" + std::to_string(N) + (shown ? " (a window still shown)" : ""));
    }
};
