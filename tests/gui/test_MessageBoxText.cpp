// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The application's real message boxes: the error display of a field's text reads as one
// left-to-right paragraph, in the order its glyphs are laid out, whatever script the text is in;
// Ctrl+C copies the box's caption, text and buttons.

#include "gui/MessageBoxText.h"
#include "tests/gui/GuiTestSupport.h"

#include <QClipboard>
#include <QGlyphRun>
#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace {

QMessageBox* ShownBox()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

QLabel* TextLabel(const QMessageBox& box)
{
    return box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}

// Where the characters of a one-line label were drawn: for each character of its text, the box
// around its glyphs (empty for a character drawn as nothing, as an isolate mark).
struct TLaidOut {
    QString Text;
    std::vector<QRectF> Glyphs;
};

TLaidOut LaidOutText(const QLabel& label)
{
    TLaidOut laidOut;
    const QTextDocument* document = label.findChild<QTextDocument*>();
    if (!document)
        return laidOut;
    const QTextBlock block = document->firstBlock();
    const QTextLine line = block.layout()->lineAt(0);
    laidOut.Text = block.text();
    for (int i = 0; i < laidOut.Text.size(); ++i) {
        QRectF box;
        for (const QGlyphRun& run : line.glyphRuns(i, 1))
            box |= run.boundingRect();
        laidOut.Glyphs.push_back(box);
    }
    return laidOut;
}

} // namespace

class TestMessageBoxText : public QObject {
    Q_OBJECT

private slots:
    void readsLeftToRightWhateverItQuotes_data();
    void readsLeftToRightWhateverItQuotes();
    void ctrlCCopiesCaptionTextAndButtons_data();
    void ctrlCCopiesCaptionTextAndButtons();
    void ctrlCCopiesAMouseSelectionAsItIs();
};

void TestMessageBoxText::readsLeftToRightWhateverItQuotes_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("rightToLeft"); // the quoted letters read right to left
    QTest::newRow("Arabic") << "مرحبا" << true;
    QTest::newRow("Hebrew") << "שלום" << true;
    QTest::newRow("Hebrew after digits") << "12 שלום" << true; // shown as "שלום 12"
    QTest::newRow("Latin then Hebrew") << "abc שלום" << false;
    QTest::newRow("Latin") << "abc" << false;
    QTest::newRow("Chinese") << "水池" << false;
}

// "'<field>' is not a valid floating point value.": the opening quote at the far left, the full
// stop at the far right, the English words in reading order between the closing quote and it, and
// the quoted text whole between the two quotes. (Letters joined in a ligature, as "fl", share
// one glyph, so the words' order is read from the left edges.)
void TestMessageBoxText::readsLeftToRightWhateverItQuotes()
{
    QFETCH(QString, field);
    QFETCH(bool, rightToLeft);
    TLaidOut laidOut;
    TMessageBoxCatcher catcher([&] {
        if (QMessageBox* box = ShownBox())
            if (QLabel* label = TextLabel(*box))
                laidOut = LaidOutText(*label);
    });
    Application->ShowException(EConvertError::InvalidFloat(field.toStdString()));
    QVERIFY(catcher.Box.Caught);
    QVERIFY2(!laidOut.Glyphs.empty(), "no laid-out text found in the box");

    const QString& text = laidOut.Text;
    const qsizetype open = text.indexOf('\'');
    const qsizetype close = text.lastIndexOf('\'');
    QVERIFY(open >= 0 && close > open);
    QVERIFY2(text.mid(open + 1, close - open - 1).contains(field), qPrintable(text));
    const auto at = [&](qsizetype i) { return laidOut.Glyphs.at(static_cast<std::size_t>(i)); };
    QRectF whole;
    for (const QRectF& glyph : laidOut.Glyphs)
        whole |= glyph;
    QVERIFY2(at(open).left() <= whole.left() + 0.5,
             qPrintable(QString("opening quote at %1, text from %2").arg(at(open).left()).arg(whole.left())));
    QVERIFY2(
        text.endsWith('.') && at(text.size() - 1).right() >= whole.right() - 0.5,
        qPrintable(QString("full stop ends at %1, text to %2").arg(at(text.size() - 1).right()).arg(whole.right())));
    for (qsizetype i = close; i + 1 < text.size(); ++i)
        if (!at(i + 1).isEmpty())
            QVERIFY2(at(i).left() <= at(i + 1).left(), qPrintable(QString("at %1 of %2").arg(i).arg(text)));
    for (qsizetype i = open + 1; i < close; ++i) {
        if (at(i).isEmpty())
            continue;
        QVERIFY(at(i).left() >= at(open).right() - 0.5);
        QVERIFY(at(i).right() <= at(close).left() + 0.5);
    }
    // The quoted letters keep their own order: the first of a right-to-left word on its right.
    const qsizetype first = text.indexOf(field);
    const qsizetype last = first + field.size() - 1;
    QCOMPARE(at(first).left() > at(last).left(), rightToLeft);
}

void TestMessageBoxText::ctrlCCopiesCaptionTextAndButtons_data()
{
    QTest::addColumn<bool>("labelFocused");
    QTest::newRow("focus on OK") << false;
    QTest::newRow("focus on the text, nothing selected") << true;
}

void TestMessageBoxText::ctrlCCopiesCaptionTextAndButtons()
{
    QFETCH(bool, labelFocused);
    QGuiApplication::clipboard()->setText("before");
    QString ok;
    TMessageBoxCatcher catcher([&] {
        QMessageBox* box = ShownBox();
        QVERIFY(box);
        ok = box->button(QMessageBox::Ok)->text().remove('&');
        QWidget* target = labelFocused ? static_cast<QWidget*>(TextLabel(*box)) : box->button(QMessageBox::Ok);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
    });
    Application->MessageBox("不能打开帮助文件/opt/a.chm\r\nCan not Open Help File/opt/a.chm", "系统提示System Hint",
                            MB_ICONWARNING);
    QVERIFY(catcher.Box.Caught);
    const QString dashes = "---------------------------\n";
    QCOMPARE(QGuiApplication::clipboard()->text(),
             dashes + "系统提示System Hint\n" + dashes
                 + "不能打开帮助文件/opt/a.chm\nCan not Open Help File/opt/a.chm\n" + dashes + ok + "   \n" + dashes);
}

void TestMessageBoxText::ctrlCCopiesAMouseSelectionAsItIs()
{
    QGuiApplication::clipboard()->setText("before");
    TMessageBoxCatcher catcher([&] {
        QMessageBox* box = ShownBox();
        QVERIFY(box);
        QLabel* label = TextLabel(*box);
        label->setFocus();
        label->setSelection(0, 5);
        QTest::keyClick(label, Qt::Key_C, Qt::ControlModifier);
    });
    Application->MessageBox("'abc' is not a valid floating point value.", "Brimsol 2024", MB_ICONSTOP);
    QVERIFY(catcher.Box.Caught);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("'abc'"));
}

BRIMSOL_QTEST_MAIN(TestMessageBoxText)
#include "test_MessageBoxText.moc"
