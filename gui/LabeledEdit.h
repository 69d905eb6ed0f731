// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A single-line edit with a label of its own placed above it: the label's parent is the edit's
// parent, its left edge is the edit's, and its bottom lies kLabelSpacing pixels above the edit.
// The label sizes itself to its caption and is placed anew whenever the caption changes or the
// edit moves. The label's buddy is the edit, so the edit's accessible name is the label's text.
// The edit holds a text of any length.
//
// In a stored layout the caption is the property "labelCaption".

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

class TBoundLabel : public QLabel {
public:
    explicit TBoundLabel(QWidget* parent) : QLabel(parent) { }

    // Sets the text, sizes the label to it and places it above its edit again.
    void SetCaption(const QString& caption);
    QString Caption() const { return text(); }
};

class TLabeledEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString labelCaption READ labelCaption WRITE setLabelCaption)

public:
    static constexpr int kLabelSpacing = 3;

    explicit TLabeledEdit(QWidget* parent = nullptr);
    ~TLabeledEdit() override;

    TBoundLabel* EditLabel() const { return FLabel; }
    std::string Text() const { return text().toStdString(); }
    void SetText(const std::string& value) { setText(QString::fromStdString(value)); }

    QString labelCaption() const;
    void setLabelCaption(const QString& caption);

    // Places the label by the rule above; called by the label when its size changes.
    void PlaceLabel();

protected:
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QPointer<TBoundLabel> FLabel;
};
