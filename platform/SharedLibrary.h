// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A shared library opened while the program runs instead of linked to it. Every library linked
// to the program is loaded before main and then lies in the search path of every symbol of every
// library loaded after it, the toolkit's plugins included, whether or not the program uses it at
// that time; a library needed only for one command, or one the toolkit loads for itself, is
// cheaper taken this way.
//
//   static const TSharedLibrary library("libqrencode.so.4", TSharedLibrary::TLoad::Load);
//   auto* encode = library.Function<decltype(QRcode_encodeString8bit)>("QRcode_encodeString8bit");
//
// AlreadyLoaded takes the library only when the process has it loaded already (a toolkit's
// platform plugin brought it) and never loads it. A library once opened stays loaded until the
// process ends: the functions taken from it may be called at any time until then.

#include <string>

class TSharedLibrary {
public:
    enum class TLoad { Load, AlreadyLoaded };

    TSharedLibrary(const char* soname, TLoad load);
    TSharedLibrary(const TSharedLibrary&) = delete;
    TSharedLibrary& operator=(const TSharedLibrary&) = delete;

    bool Loaded() const { return FHandle != nullptr; }
    // Why the library or the last function asked for could not be had, in the loader's words.
    const std::string& Error() const { return FError; }

    // The function `name` of the library as a pointer of type F*, or null.
    template <class F> F* Function(const char* name) const { return reinterpret_cast<F*>(Symbol(name)); }

private:
    void (*Symbol(const char* name) const)();

    void* FHandle = nullptr;
    mutable std::string FError;
};
