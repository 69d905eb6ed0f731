// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What the About box and the site-code window have in common, checked on both: a fixed dialog
// frame with a close box only, the keys that end a modal showing and the result each gives, the
// close box, the first showing centred and the later ones where the user left the window, the
// main window taking no input meanwhile, and the dialog that screen readers meet.
#include "ModalShowing.h"

#include "ui/UAboutBox.h"
#include "ui/UVisitePhone.h"

#include <QAccessible>

#include <memory>

namespace {

// A dialog as the program makes it, with the button that holds its focus and the modal result
// that button gives.
struct TDialog {
    std::unique_ptr<TForm> Form;
    QWidget* Button = nullptr;
    int ButtonResult = mrNone;
};

const QString kAboutBox = QStringLiteral("About box");
const QString kSiteCodeWindow = QStringLiteral("site-code window");

TDialog MakeDialog(const QString& name)
{
    TDialog dialog;
    if (name == kAboutBox) {
        auto box = std::make_unique<TAboutBox>(Application);
        box->EnsureBuilt();
        dialog.Button = box->OKButton;
        dialog.ButtonResult = mrOk;
        dialog.Form = std::move(box);
    } else {
        auto window = std::make_unique<TFrmVisitePhone>(Application);
        window->EnsureBuilt();
        dialog.Button = window->BtnClose;
        dialog.ButtonResult = mrCancel;
        dialog.Form = std::move(window);
    }
    return dialog;
}

void AddDialogColumn()
{
    QTest::addColumn<QString>("dialog");
    for (const QString& name : {kAboutBox, kSiteCodeWindow})
        QTest::newRow(qPrintable(name)) << name;
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void isAFixedDialogWithACloseBoxOnly_data() { AddDialogColumn(); }
    void isAFixedDialogWithACloseBoxOnly();
    void keys_data();
    void keys();
    void closeBoxGivesCancelAndTheWindowShowsAgain_data() { AddDialogColumn(); }
    void closeBoxGivesCancelAndTheWindowShowsAgain();
    void centredOnlyAtTheFirstShowing_data() { AddDialogColumn(); }
    void centredOnlyAtTheFirstShowing();
    void mainWindowTakesNoInputWhileShown_data() { AddDialogColumn(); }
    void mainWindowTakesNoInputWhileShown();
    void screenReadersMeetADialogByItsTitle_data() { AddDialogColumn(); }
    void screenReadersMeetADialogByItsTitle();
};

void TestDialogs::isAFixedDialogWithACloseBoxOnly()
{
    QFETCH(QString, dialog);
    const TDialog shown = MakeDialog(dialog);
    const Qt::WindowFlags flags = shown.Form->windowFlags();
    QCOMPARE(shown.Form->windowType(), Qt::Dialog);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QCOMPARE(shown.Form->minimumSize(), shown.Form->maximumSize());
}

void TestDialogs::keys_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("endsTheShowing"); // with the result of the focused button
    const std::pair<const char*, Qt::Key> keys[] = {
        {"Enter", Qt::Key_Return}, {"keypad Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space}, {"Esc", Qt::Key_Escape}};
    for (const QString& name : {kAboutBox, kSiteCodeWindow})
        for (const auto& [keyName, key] : keys)
            QTest::addRow("%s, %s", qPrintable(name), keyName) << name << int(key) << (key != Qt::Key_Escape);
}

void TestDialogs::keys()
{
    QFETCH(QString, dialog);
    QFETCH(int, key);
    QFETCH(bool, endsTheShowing);
    const TDialog shown = MakeDialog(dialog);
    CheckKeyOnShowing(*shown.Form, shown.Button, Qt::Key(key), endsTheShowing ? shown.ButtonResult : kStillOpen);
}

void TestDialogs::closeBoxGivesCancelAndTheWindowShowsAgain()
{
    QFETCH(QString, dialog);
    const TDialog shown = MakeDialog(dialog);
    QCOMPARE(ShowModalWhile(*shown.Form, [&] { SendCloseRequest(*shown.Form); }), mrCancel);
    QVERIFY(!shown.Form->isVisible());
    // The window is only hidden, and shows again.
    QCOMPARE(ShowModalWhile(*shown.Form, [&] { QTest::mouseClick(shown.Button, Qt::LeftButton); }), shown.ButtonResult);
}

void TestDialogs::centredOnlyAtTheFirstShowing()
{
    QFETCH(QString, dialog);
    const TDialog shown = MakeDialog(dialog);
    CheckCentredOnlyAtTheFirstShowing(*shown.Form, QPoint(37, 41), Qt::Key_Return);
}

void TestDialogs::mainWindowTakesNoInputWhileShown()
{
    QFETCH(QString, dialog);
    const TDialog shown = MakeDialog(dialog);
    CheckMainWindowTakesNoInput(*shown.Form);
}

void TestDialogs::screenReadersMeetADialogByItsTitle()
{
    QFETCH(QString, dialog);
    const TDialog shown = MakeDialog(dialog);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(shown.Form.get());
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Dialog);
    QCOMPARE(window->text(QAccessible::Name), shown.Form->windowTitle());
}

BRIMSOL_DIALOG_TEST_MAIN(TestDialogs)
#include "test_Dialogs.moc"
