// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reads a picture back as a phone would, with zbarimg (zbar-tools): the texts of every code it
// finds, one line each. A test without zbarimg installed skips.
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// The reader's output for `picture` in `read`; false (after a failed check) when it could not run.
inline bool ReadCodes(const QImage& picture, QString& read)
{
    const QString zbarimg = QStandardPaths::findExecutable("zbarimg");
    if (zbarimg.isEmpty()) {
        QTest::qSkip("zbarimg (zbar-tools) is not installed", __FILE__, __LINE__);
        return false;
    }
    QTemporaryDir folder;
    const QString file = folder.filePath("code.png");
    if (!folder.isValid() || !picture.save(file)) {
        QTest::qFail("cannot write the picture for zbarimg", __FILE__, __LINE__);
        return false;
    }
    QProcess reader;
    reader.start(zbarimg, {"--quiet", "--raw", "--nodbus", file});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        QTest::qFail(qPrintable("zbarimg found no code: " + reader.readAllStandardError()), __FILE__, __LINE__);
        return false;
    }
    read = QString::fromUtf8(reader.readAllStandardOutput());
    return true;
}
