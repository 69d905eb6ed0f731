// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// TIniDatas holds the one setting the program remembers between runs, the language flag of the
// calculation area, and keeps it in the settings file beside the executable (see GetIniFileName),
// or in the user's own copy where the program's folder is shut to the user (SettingsLocation.h).
// Constructing the holder reads the file once; destroying it writes the file once, whether or not
// the flag changed. In between, the main window reads and sets bChinese directly and nothing is
// written. The holder keeps no INI object between its two file operations.
//
// The file holds section "Setting", key "bChinese", value "1" (Chinese captions) or "0" (English).
// Reading: a missing or unreadable file, section or key, an empty value or a value that is no
// integer gives 1; an integer gives 1 when it is non-zero, else 0 ("0", "00", "0x0" -> 0;
// "2", "-1", "0x10", "$FF" -> 1; "true", "false", "yes", "1.5" -> 1).

#include <string>

class TIniDatas {
public:
    // FileName starts empty; SetDefault(); GetIniFileName(FileName); ReadIni().
    TIniDatas();
    // WriteIni(). A failed write cannot leave the destructor: its message goes to standard error
    // as one line and the destruction completes. A process that ends through exit() while the
    // holder lives (the toolkit's way out when the display's connection breaks) writes the flag
    // then, the same way; the file is still written once.
    ~TIniDatas();

    // One holder per main window: a copy would write the file a second time.
    TIniDatas(const TIniDatas&) = delete;
    TIniDatas& operator=(const TIniDatas&) = delete;

    // Full path of the settings file beside the executable; empty after SetDefault, set once by
    // the constructor. It stays that path when the bytes go to the per-user copy.
    std::string FileName;
    // 1 = Chinese caption set, 0 = English caption set; no other value is stored.
    unsigned char bChinese;

    // FileName empty, bChinese = 1.
    void SetDefault();
    // Loads bChinese from FileName. Returns -1 when no INI object could be made (bChinese keeps
    // its value), else 0. Never creates or changes the file.
    int ReadIni();
    // Stores bChinese into FileName, creating the file or changing only that one key. Returns -1
    // when no INI object could be made (nothing written), else 0. When the last ReadIni found a
    // file it could not read (another program held it locked through the wait, an I/O error),
    // the stored choice is not known: it is then written only if the user chose a language
    // since (LanguageChosen) or bChinese has changed; otherwise the file is kept as it was and
    // one line on standard error says so ("<path> could not be read at start: kept as it was").
    // Throws EIniFileException
    // "Unable to write to <path>" when the file cannot be written, naming the file written
    // (FileName, or the per-user copy); the file then keeps its former bytes or stays absent. A
    // packaged program with no configuration folder to keep the copy in writes nothing and throws
    // "Unable to write to <FileName>".
    int WriteIni();
    // The user chose the caption set in bChinese (the Set menu): WriteIni stores it even where
    // the start-up read failed and the choice equals the default taken then.
    void LanguageChosen();

private:
    // The file the last ReadIni could not read, or empty; then FValueRead is the default it took.
    std::string FUnreadFile;
    unsigned char FValueRead = 1;
    bool FLanguageChosen = false;
};

// Sets FileName to the settings file's path and returns it: the executable path with its
// extension changed to ".ini" (/opt/pool.data/calc -> /opt/pool.data/calc.ini,
// /home/u/calc.old.bin -> /home/u/calc.old.ini).
std::string GetIniFileName(std::string& FileName);
