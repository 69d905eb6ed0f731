// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Where Help > Content looks for the help: the compiled help file named after the executable
// (its name with ".chm") and the HTML pages in the folder help/ beside that file. In the
// portable layout both lie beside the executable; in the system layout they are
// architecture-independent files in the program's data folder (<prefix>/share/brimsol), which
// the build names relative to the executable's folder so that an installed tree still finds
// its own files wherever it was unpacked. Only computes paths; nothing is looked at.

#include <string>

// The data folder this build was configured for, relative to the executable's folder
// ("../share/brimsol" for the system layout), or "" for the portable layout.
extern const char* const kHelpDataFolder;

// The help file for the executable `exeName`: beside it when `dataFolder` is empty, else in
// `dataFolder` (taken relative to the executable's folder unless absolute), with "." and ".."
// resolved by name.
//   /home/u/tools/brimsol,  ""                 -> /home/u/tools/brimsol.chm
//   /usr/bin/brimsol,       "../share/brimsol" -> /usr/share/brimsol/brimsol.chm
//   /opt/pool/bin/brimsol,  "../share/brimsol" -> /opt/pool/share/brimsol/brimsol.chm
std::string HelpFilePath(const std::string& exeName, const std::string& dataFolder);

// The start page of the HTML help that goes with the help file `helpPath`.
//   /usr/share/brimsol/brimsol.chm -> /usr/share/brimsol/help/index.html
std::string HtmlHelpStartPage(const std::string& helpPath);
