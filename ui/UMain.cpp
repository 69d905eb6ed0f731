// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/UMain.h"

#include "calc/PoolTexts.h"
#include "gui/Application.h"
#include "gui/ShellOpen.h"
#include "platform/Paths.h"
#include "ui/HelpFile.h"
#include "ui/ProgramIcon.h"
#include "ui/RightsNotice.h"
#include "ui/UAboutBox.h"
#include "ui/UVisitePhone.h"
#include "ui/WebAddress.h"

#include <QGuiApplication>

TFrmMain* FrmMain = nullptr;

namespace {

constexpr int kStatusPanelWidth = 50;
constexpr char kReadyPanel[] = "就绪";

constexpr char kMissingHelpChinese[] = "不能打开帮助文件";
constexpr char kMissingHelpEnglish[] = "\r\nCan not Open Help File";
constexpr char kSystemHintCaption[] = "系统提示System Hint";
constexpr char kNothingOpenedChinese[] = "没有程序能打开";
constexpr char kNothingOpenedEnglish[] = "\r\nNo program could open ";

// The warning for a file or address that the desktop could not open with any program. It may
// come from the event loop after the command has returned, once the desktop's opener has ended.
ShellOpenFailed ReportNothingOpened(const std::string& target)
{
    return [target] {
        if (Application)
            Application->MessageBox(kNothingOpenedChinese + target + kNothingOpenedEnglish + target, kSystemHintCaption,
                                    MB_ICONWARNING);
    };
}

// The HTML pages of the help file `helpPath`, or the warning that nothing could open the help
// when they are not there either.
void OpenHtmlHelp(const std::string& helpPath)
{
    const std::string startPage = HtmlHelpStartPage(helpPath);
    if (FileExists(startPage))
        ShellOpenFile(startPage, ReportNothingOpened(startPage));
    else
        ReportNothingOpened(helpPath)();
}

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Steps in order: the stored layout (TForm), IniDatas reads the settings file (member), the sample
// data into PoolDatas and into the fields. The bindings and status panels belong to the layout.
TFrmMain::TFrmMain(TComponent* Owner) : TForm(Owner, "TFrmMain", StoredLayout<Ui::TFrmMain>(*this))
{
    BindEvents();
    AddStatusPanels();
    // The other sizes matter only to a task switcher, once the window is there.
    setWindowIcon(ProgramTitleBarIcon());
    AfterFirstPaint([this] { setWindowIcon(ProgramIcon()); });
    SetSampleDatas();
    ShowEditDatas();
}

// The members go in reverse order: IniDatas writes the settings file, then the controls go.
TFrmMain::~TFrmMain()
{
    hide();
}

void TFrmMain::BindEvents()
{
    for (QAction* item : MnuHelp->actions())
        if (item->isSeparator()) {
            N1 = item;
            N1->setObjectName(QStringLiteral("N1"));
        }

    BindMenuItem(MnuExit, [this](QObject* Sender) { MnuExitClick(Sender); });
    BindDropDown(MnuSet, [this](QObject* Sender) { MnuSetClick(Sender); });
    BindMenuItem(MnuChinese, [this](QObject* Sender) { MnuChineseClick(Sender); });
    BindMenuItem(MnuEnglish, [this](QObject* Sender) { MnuEnglishClick(Sender); });
    BindMenuItem(MnuContent, [this](QObject* Sender) { MnuContentClick(Sender); });
    BindMenuItem(MnuWeb, [this](QObject* Sender) { MnuWebClick(Sender); });
    BindMenuItem(MnuPhone, [this](QObject* Sender) { MnuPhoneClick(Sender); });
    BindMenuItem(MnuAbout, [this](QObject* Sender) { MnuAboutClick(Sender); });

    Bind(BtnSample, &QPushButton::clicked, [this](QObject* Sender) { BtnSampleClick(Sender); });
    Bind(BtnComputeV0, &QPushButton::clicked, [this](QObject* Sender) { BtnComputeV0Click(Sender); });
    Bind(BtnComputeVMax, &QPushButton::clicked, [this](QObject* Sender) { BtnComputeVMaxClick(Sender); });
    Bind(BtnComputeVout, &QPushButton::clicked, [this](QObject* Sender) { BtnComputeVoutClick(Sender); });
    Bind(BtnComputeVin, &QPushButton::clicked, [this](QObject* Sender) { BtnComputeVinClick(Sender); });
    Bind(BtnComputeFullTime, &QPushButton::clicked, [this](QObject* Sender) { BtnComputeFullTimeClick(Sender); });

    OnShow = [this](QObject* Sender) { FormShow(Sender); };
}

void TFrmMain::AddStatusPanels()
{
    StatusBar1->AddPanel(kStatusPanelWidth, Text(kReadyPanel));
    StatusBar1->AddPanel(kStatusPanelWidth, Text(kRightsNoticeChinese) + QLatin1Char(' ') + Text(kRightsNoticeEnglish));
}

// Pool quantities -----------------------------------------------------------------------------

void TFrmMain::SetSampleDatas()
{
    PoolDatas = SamplePoolDatas;
}

void TFrmMain::GetEditDatas()
{
    const TPoolTexts texts{EditV0->Text(), EditVmax->Text(), EditVout->Text(), EditVin->Text(), EditT->Text()};
    ReadPoolTexts(texts, PoolDatas);
}

void TFrmMain::ShowEditDatas()
{
    const TPoolTexts texts = WritePoolTexts(PoolDatas);
    TLabeledEdit* const edits[] = {EditV0, EditVmax, EditVout, EditVin, EditT};
    for (std::size_t i = 0; i < texts.size(); ++i)
        edits[i]->SetText(texts[i]);
}

void TFrmMain::ComputeChecked(bool (*compute)(TPoolDatas&))
{
    GetEditDatas();
    if (compute(PoolDatas))
        ShowEditDatas();
    else
        Application->MessageBox(kCheckMessage, kCheckCaption, MB_ICONSTOP);
}

void TFrmMain::BtnSampleClick(QObject*)
{
    SetSampleDatas();
    ShowEditDatas();
}

void TFrmMain::BtnComputeFullTimeClick(QObject*)
{
    ComputeChecked(ComputeFullTime);
}

void TFrmMain::BtnComputeV0Click(QObject*)
{
    ComputeChecked(ComputeV0);
}

void TFrmMain::BtnComputeVMaxClick(QObject*)
{
    ComputeChecked(ComputeVMax);
}

void TFrmMain::BtnComputeVoutClick(QObject*)
{
    GetEditDatas();
    ComputeVout(PoolDatas);
    ShowEditDatas();
}

void TFrmMain::BtnComputeVinClick(QObject*)
{
    GetEditDatas();
    ComputeVin(PoolDatas);
    ShowEditDatas();
}

// Interface language --------------------------------------------------------------------------

void TFrmMain::ApplyCaptions(const TCaptionSet& captions)
{
    EditV0->EditLabel()->SetCaption(Text(captions.LabelV0));
    EditVin->EditLabel()->SetCaption(Text(captions.LabelVin));
    EditVout->EditLabel()->SetCaption(Text(captions.LabelVout));
    EditVmax->EditLabel()->SetCaption(Text(captions.LabelVmax));
    EditT->EditLabel()->SetCaption(Text(captions.LabelT));
    BtnComputeFullTime->setText(Text(captions.ComputeFullTime));
    BtnComputeV0->setText(Text(captions.ComputeV0));
    BtnComputeVin->setText(Text(captions.ComputeVin));
    BtnComputeVout->setText(Text(captions.ComputeVout));
    BtnComputeVMax->setText(Text(captions.ComputeVMax));
    BtnSample->setText(Text(captions.Sample));
}

void TFrmMain::SetChineseCaptions()
{
    ApplyCaptions(kChineseCaptions);
}

void TFrmMain::SetEnglishCaptions()
{
    ApplyCaptions(kEnglishCaptions);
}

void TFrmMain::FormShow(QObject*)
{
    if (IniDatas.bChinese == 1)
        SetChineseCaptions();
    else
        SetEnglishCaptions();
}

void TFrmMain::MnuSetClick(QObject*)
{
    const bool chinese = IniDatas.bChinese == 1;
    SetChecked(MnuChinese, chinese);
    SetChecked(MnuEnglish, !chinese);
}

void TFrmMain::MnuChineseClick(QObject*)
{
    IniDatas.bChinese = 1;
    IniDatas.LanguageChosen();
    SetChineseCaptions();
}

void TFrmMain::MnuEnglishClick(QObject*)
{
    IniDatas.bChinese = 0;
    IniDatas.LanguageChosen();
    SetEnglishCaptions();
}

// Menu commands -------------------------------------------------------------------------------

void TFrmMain::MnuExitClick(QObject*)
{
    Close();
}

void TFrmMain::MnuContentClick(QObject*)
{
    const std::string helpPath = HelpFilePath(Application->ExeName(), kHelpDataFolder);
    const std::string warning = kMissingHelpChinese + helpPath + kMissingHelpEnglish + helpPath;
    if (!FileExists(helpPath)) {
        // A build without the help compiler (where Free Pascal is not built) has the HTML pages
        // alone: they open in the browser, and only without them is the help missing.
        const std::string startPage = HtmlHelpStartPage(helpPath);
        if (FileExists(startPage))
            ShellOpenFile(startPage, ReportNothingOpened(startPage));
        else
            Application->MessageBox(warning, kSystemHintCaption, MB_ICONWARNING);
        return;
    }
    // The desktop's own viewer for compiled help when it has one; otherwise, or when that viewer
    // fails, the same pages as HTML, which any browser shows. The desktop is asked without
    // waiting, so the window keeps answering, with a busy pointer until the answer is in; a
    // command given again while it is being asked adds nothing, the first one opens the help.
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    const bool asked = QueryDesktopProgramFor(helpPath, [helpPath](bool hasViewer) {
        QGuiApplication::restoreOverrideCursor();
        if (hasViewer)
            ShellOpenFile(helpPath, [helpPath] { OpenHtmlHelp(helpPath); });
        else
            OpenHtmlHelp(helpPath);
    });
    if (!asked)
        QGuiApplication::restoreOverrideCursor();
}

void TFrmMain::MnuWebClick(QObject*)
{
    ShellOpenAddress(kWebAddress, ReportNothingOpened(kWebAddress));
}

void TFrmMain::MnuPhoneClick(QObject*)
{
    FrmVisitePhone->ShowModal();
}

void TFrmMain::MnuAboutClick(QObject*)
{
    AboutBox->ShowModal();
}
