// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Libraries opened while the program runs: loading by soname, taking only what is loaded already,
// and the loader's reason when a library or a function is not there.

#include "platform/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>

namespace {

// A library no test process links or loads otherwise.
constexpr char kUnusedLibrary[] = "libz.so.1";

// RTLD_NOLOAD makes dlopen hand back a handle just for a library already in the process, so asking
// the question does not load it and spoil the answer.
bool IsLoaded(const char* soname)
{
    void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
    // A handle got with RTLD_NOLOAD still counts as a reference. Without the dlclose this probe
    // would itself keep the library loaded.
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

} // namespace

TEST(SharedLibrary, GivesTheFunctionsOfALoadedLibrary)
{
    const TSharedLibrary library("libm.so.6", TSharedLibrary::TLoad::AlreadyLoaded);
    ASSERT_TRUE(library.Loaded()) << library.Error();
    auto* cosine = library.Function<double(double)>("cos");
    ASSERT_NE(cosine, nullptr) << library.Error();
    EXPECT_EQ(cosine(0.5), std::cos(0.5));
}

// The order matters: the AlreadyLoaded half has to run before the Load half, since after a real
// load neither the first assertion nor the refusal could hold.
TEST(SharedLibrary, AlreadyLoadedNeverLoads)
{
    ASSERT_FALSE(IsLoaded(kUnusedLibrary)) << "the test needs a library this process has not loaded";
    const TSharedLibrary notYet(kUnusedLibrary, TSharedLibrary::TLoad::AlreadyLoaded);
    EXPECT_FALSE(notYet.Loaded());
    EXPECT_FALSE(notYet.Error().empty());
    // Asking a library that is not loaded for a function gives null, so a caller may test just the
    // pointer.
    EXPECT_EQ(notYet.Function<void()>("zlibVersion"), nullptr);
    EXPECT_FALSE(IsLoaded(kUnusedLibrary));

    const TSharedLibrary loaded(kUnusedLibrary, TSharedLibrary::TLoad::Load);
    ASSERT_TRUE(loaded.Loaded()) << loaded.Error();
    EXPECT_TRUE(IsLoaded(kUnusedLibrary));
    auto* version = loaded.Function<const char*()>("zlibVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_NE(version()[0], '\0');
}

TEST(SharedLibrary, SaysWhyALibraryOrFunctionIsMissing)
{
    const TSharedLibrary missing("libbrimsol-no-such-library.so.1", TSharedLibrary::TLoad::Load);
    EXPECT_FALSE(missing.Loaded());
    EXPECT_NE(missing.Error().find("libbrimsol-no-such-library.so.1"), std::string::npos) << missing.Error();

    const TSharedLibrary library("libm.so.6", TSharedLibrary::TLoad::AlreadyLoaded);
    EXPECT_EQ(library.Function<void()>("brimsol_no_such_function"), nullptr);
    // The library itself opened, so this reason comes from the failed lookup and must name the
    // function.
    EXPECT_NE(library.Error().find("brimsol_no_such_function"), std::string::npos) << library.Error();
}
