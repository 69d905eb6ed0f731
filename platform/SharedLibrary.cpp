// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <cstring>

TSharedLibrary::TSharedLibrary(const char* soname, TLoad load)
{
    // Local: the library's symbols serve only the functions taken from it, and are not added to
    // the search of the libraries loaded later.
    const int flags = RTLD_NOW | RTLD_LOCAL | (load == TLoad::AlreadyLoaded ? RTLD_NOLOAD : 0);
    FHandle = dlopen(soname, flags);
    if (!FHandle) {
        const char* error = dlerror();
        FError = error ? error : std::string(soname) + " is not loaded";
    }
}

void (*TSharedLibrary::Symbol(const char* name) const)()
{
    if (!FHandle) {
        return nullptr;
    }
    dlerror();
    void* address = dlsym(FHandle, name);
    if (!address) {
        const char* error = dlerror();
        FError = error ? error : std::string(name) + " is null";
        return nullptr;
    }
    // POSIX guarantees that an object pointer from dlsym converts to a function pointer.
    void (*function)() = nullptr;
    static_assert(sizeof function == sizeof address);
    std::memcpy(&function, &address, sizeof function);
    return function;
}
