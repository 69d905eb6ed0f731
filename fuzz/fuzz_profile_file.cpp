// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzz target: one key written into a profile file of any content, then read back.
//
// Input: the first byte picks the entry. With its top bit set the entry is the program's own,
// section "Setting", key "bChinese", value "1" or "0" (lowest bit), and the rest of the input is
// the file. Otherwise the next three bytes give the lengths (mod 32) of section, key and value,
// which follow them, and what is left is the file.
// Properties of WritePrivateProfileString on that file:
//  - an entry that would not make one key line is refused and the file stays as it was;
//  - otherwise the key reads back as written (without the blanks around the value, which the
//    reader never returns), through the file and through the text functions;
//  - the file changed in one place only: the old value replaced by the new one, or one key line
//    (after a section line when the section was missing) inserted at a line boundary, with the
//    file's first line ending;
//  - every other key that can be named in the old file reads the same afterwards.

#include "fuzz/FuzzCheck.h"

#include "platform/ProfileFile.h"
#include "platform/ProfileFileText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace {

std::string workFile;

struct TEntry {
    std::string section;
    std::string key;
    std::string value;
};

std::string Take(const std::uint8_t*& data, std::size_t& size, std::size_t count)
{
    count = std::min(count, size);
    std::string bytes(reinterpret_cast<const char*>(data), count);
    data += count;
    size -= count;
    return bytes;
}

TEntry TakeEntry(const std::uint8_t*& data, std::size_t& size)
{
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    if ((mode & 0x80) != 0)
        return {"Setting", "bChinese", (mode & 1) != 0 ? "1" : "0"};
    std::size_t lengths[3] = {};
    for (std::size_t& length : lengths) {
        if (size > 0) {
            length = *data & 31u;
            ++data;
            --size;
        }
    }
    TEntry entry;
    entry.section = Take(data, size, lengths[0]);
    entry.key = Take(data, size, lengths[1]);
    entry.value = Take(data, size, lengths[2]);
    return entry;
}

void WriteWholeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    FUZZ_CHECK(out.good(), "cannot write the work file " + path);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameName(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

std::size_t CommonPrefix(const std::string& a, const std::string& b)
{
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

std::size_t CommonSuffix(const std::string& a, const std::string& b)
{
    return static_cast<std::size_t>(std::mismatch(a.rbegin(), a.rend(), b.rbegin(), b.rend()).first - a.rbegin());
}

// True when after == before with `removed` at some offset p replaced by `added`, and p passes
// `allowed`. Offsets outside the common prefix and suffix of the two cannot work, so only those
// between are tried.
template <typename Allowed>
bool IsOneChange(const std::string& before, const std::string& after, const std::string& removed,
                 const std::string& added, Allowed allowed)
{
    if (removed.size() > before.size() || after.size() + removed.size() != before.size() + added.size())
        return false;
    const std::size_t prefix = CommonPrefix(before, after);
    const std::size_t suffix = CommonSuffix(before, after);
    const std::size_t last = std::min(prefix, before.size() - removed.size());
    const std::size_t tail = before.size() - removed.size();
    for (std::size_t p = tail > suffix ? tail - suffix : 0; p <= last; ++p) {
        if (allowed(p) && before.compare(p, removed.size(), removed) == 0 && after.compare(p, added.size(), added) == 0)
            return true;
    }
    return false;
}

std::string FirstLineEnding(const std::string& content)
{
    const std::size_t newline = content.find('\n');
    return newline != std::string::npos && newline > 0 && content[newline - 1] == '\r' ? "\r\n" : "\n";
}

bool IsExpectedInsertion(const std::string& before, const std::string& after, const TEntry& entry)
{
    const std::string eol = FirstLineEnding(before);
    const std::string keyLine = entry.key + "=" + entry.value + eol;
    const std::string sectionLine = "[" + entry.section + "]" + eol;
    for (const bool withSection : {false, true}) {
        const std::string lines = (withSection ? sectionLine : "") + keyLine;
        // A last line without a line ending gets one first (CRLF after a bare CR, which stays
        // part of its text); otherwise lines go in at a line boundary.
        const bool unterminated = !before.empty() && before.back() != '\n';
        const std::string terminator = unterminated && before.back() == '\r' ? "\r\n" : eol;
        if (unterminated
            && IsOneChange(before, after, "", terminator + lines, [&](std::size_t p) { return p == before.size(); }))
            return true;
        if (IsOneChange(before, after, "", lines, [&](std::size_t p) { return p == 0 || before[p - 1] == '\n'; }))
            return true;
    }
    return false;
}

// Every (section, key) that a line of the file names, sections and keys trimmed; keys before the
// first section line belong to none and cannot be named.
std::vector<std::pair<std::string, std::string>> NamedKeys(const std::string& content)
{
    constexpr std::size_t kMostKeys = 64;
    std::vector<std::pair<std::string, std::string>> keys;
    std::optional<std::string> section;
    std::size_t begin = 0;
    while (begin < content.size() && keys.size() < kMostKeys) {
        std::size_t end = content.find('\n', begin);
        end = end == std::string::npos ? content.size() : end;
        std::string_view line(content.data() + begin, end - begin);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = Trim(line);
        const std::size_t close = line.find(']');
        const std::size_t equals = line.find('=');
        if (!line.empty() && line[0] == '[' && close != std::string_view::npos)
            section = std::string(Trim(line.substr(1, close - 1)));
        else if (section && equals != std::string_view::npos)
            keys.emplace_back(*section, std::string(Trim(line.substr(0, equals))));
        begin = end + 1;
    }
    return keys;
}

void RemoveWorkFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(workFile).parent_path(), ignored);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A memory-backed folder where there is one: every write flushes the file to disk.
    const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string folder = std::string(base) + "/brimsol-fuzz-XXXXXX";
    FUZZ_CHECK(mkdtemp(folder.data()) != nullptr, "cannot make a folder in " + std::string(base));
    workFile = folder + "/profile.ini";
    std::atexit(RemoveWorkFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const TEntry entry = TakeEntry(data, size);
    const std::string before(reinterpret_cast<const char*>(data), size);
    WriteWholeFile(workFile, before);
    const std::string what = "section " + Visible(entry.section) + ", key " + Visible(entry.key) + ", value "
        + Visible(entry.value) + ", file " + Visible(before);

    const bool written = WritePrivateProfileString(entry.section, entry.key, entry.value, workFile);
    const std::string after = ReadWholeFile(workFile);
    if (!IsWritableProfileEntry(entry.section, entry.key, entry.value)) {
        FUZZ_CHECK(!written && after == before, "an entry that makes no key line was written: " + what);
        return 0;
    }
    FUZZ_CHECK(written, "write failed: " + what);

    const std::string expected(Trim(entry.value));
    const std::optional<std::string> readBack = FindProfileValue(after, entry.section, entry.key);
    FUZZ_CHECK(readBack == expected,
               "read back " + Visible(readBack.value_or("(missing)")) + ": " + what + ", result " + Visible(after));
    const std::string absent = "\x01";
    FUZZ_CHECK(GetPrivateProfileString(entry.section, entry.key, absent, after.size() + 2, workFile) == expected,
               "file reads back differently: " + what);

    const std::optional<std::string> oldValue = FindProfileValue(before, entry.section, entry.key);
    const bool oneChange = oldValue
        ? IsOneChange(before, after, *oldValue, entry.value, [](std::size_t) { return true; })
        : IsExpectedInsertion(before, after, entry);
    FUZZ_CHECK(oneChange, "more changed than the one key: " + what + ", result " + Visible(after));

    for (const auto& [section, key] : NamedKeys(before)) {
        if (SameName(section, entry.section) && SameName(key, entry.key))
            continue;
        FUZZ_CHECK(FindProfileValue(before, section, key) == FindProfileValue(after, section, key),
                   "key " + Visible(key) + " of section " + Visible(section) + " changed: " + what + ", result "
                       + Visible(after));
    }
    return 0;
}
