// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The toolkit's own texts follow the user's language: a field's context menu and the buttons of
// a message box under a Chinese locale, English ones where no translation is installed.

#include "gui/ToolkitTranslations.h"
#include "tests/gui/GuiTestSupport.h"

#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The first item of a field's context menu ("&Undo" untranslated).
QString UndoItemText()
{
    QLineEdit field;
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    return menu->actions().first()->text();
}

QString OkButtonText()
{
    QMessageBox box;
    return box.addButton(QMessageBox::Ok)->text();
}

} // namespace

class TestToolkitTranslations : public QObject {
    Q_OBJECT

private slots:
    void textsFollowTheLocale();
};

void TestToolkitTranslations::textsFollowTheLocale()
{
    QVERIFY(UndoItemText().startsWith("&Undo"));
    QCOMPARE(OkButtonText(), QString("OK"));

    // The "C" locale has no translation: nothing is installed and the texts stay English.
    QVERIFY(!InstallToolkitTranslations(QLocale::c()));
    QVERIFY(UndoItemText().startsWith("&Undo"));

    // Installed last: the translations stay for the rest of the process.
    QVERIFY(InstallToolkitTranslations(QLocale(QLocale::Chinese, QLocale::China)));
    QVERIFY2(UndoItemText().contains(QString::fromUtf8("撤")), qPrintable(UndoItemText()));
    QCOMPARE(OkButtonText(), QString::fromUtf8("确定"));
}

BRIMSOL_QTEST_MAIN(TestToolkitTranslations)
#include "test_ToolkitTranslations.moc"
