// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solve/Usage.h"

const std::string& UsageText()
{
    static const std::string text = R"(Usage: brimsol-solve [OPTION]... QUANTITY NAME=VALUE...
Solve Vmax = V0 + (Vin - Vout) * T for QUANTITY (T, V0, Vmax, Vout or Vin, in any
letter case) from the other four, each given as NAME=VALUE.

  brimsol-solve T V0=10 Vmax=20 Vout=2 Vin=4                     T = 5
  brimsol-solve T V0=0 Vmax=12m3 Vout=0 Vin=15L/min              T = 13 h 20 min
  brimsol-solve T V0=0 Vmax=1 Vin=fills:3h Vin=fills:4h Vout=empties:6h --exact

Values:
  NUMBER         as the program's window reads it (12.5, -3, 1E-5), with '.' or the
                 locale's decimal separator
  NUMBER UNIT    volumes: L, mL, m3 (or m³), gal (US), imp-gal, ft3
                 rates: VOLUME/TIME, e.g. 15L/min, 3.5m3/h, 600gal/h
                 times: s, min, h, d, combined as 2h30min, or 2:30 (h:min), 2:30:15
  fills:TIME     Vin only: a pipe that fills the whole pool in TIME (the pool: the
                 larger of V0 and Vmax)
  empties:TIME   Vout only: a drain that empties the whole pool in TIME
Vin and Vout may be given more than once: their rates are added. A number without a
unit is in the unit the other values of its kind use.

Options:
  -u, --unit=UNIT    unit of the answer: a volume, a rate, s, min, h, d, h:min or h:min:s
  -s, --start=TIME   the clock time the pool starts: HH:MM[:SS] today, or
                     YYYY-MM-DD HH:MM[:SS]; adds when it is full, in local time
  -e, --exact        the exact fraction too, and whether the 15-digit value differs
  -x, --explain      the worked solution, step by step
  -l, --lang=LANG    en or zh for words and the worked solution (default: the locale)
  -j, --json         one JSON object on standard output
  -q, --quiet        the answer's value alone
  -h, --help         this text, then exit
  -V, --version      the version, then exit

Exit status: 0 solved, 1 the calculation failed (the message on standard error),
2 a usage error. See brimsol-solve(1) for the units, the clock time and the output.
)";
    return text;
}

std::string VersionText()
{
    return "brimsol-solve 2024\n";
}
