// SPDX-FileCopyrightText: 2024 The Brimsol developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// clear-chm-times FILE: sets the clock readings in the compiled help file FILE to zero, so that
// the same pages always compile to the same bytes.
//
// chmcmd writes the time of day at which it runs into two places: the header of the file and
// record 10 of its #SYSTEM file. Viewers read neither. Everything else the compiler writes
// follows from the pages, so with these two cleared two builds of one source give one file.
//
// The layout read here (all numbers little-endian):
//   header  "ITSF", version 3 at 4, the clock reading at 0x10 (4 bytes), the directory's
//           offset and length at 0x48 and 0x50, the offset of content section 0 at 0x58;
//   directory  "ITSP" header: its length at 8, the chunk size at 0x10; then chunks, the
//           listing ones starting "PMGL" with the size of their free space at 4 and entries
//           from 0x14: name length, name, section, offset, length, each number an ENCINT
//           (7 bits a byte, most significant first, the top bit set on all bytes but the last);
//   #SYSTEM  a 4-byte version, then records: 2-byte code, 2-byte length, that many bytes.
// Anything else is refused with a message and exit code 1, and the file is left as it was.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

constexpr std::size_t kHeaderClock = 0x10;
constexpr std::size_t kDirectoryOffset = 0x48;
constexpr std::size_t kDirectoryLength = 0x50;
constexpr std::size_t kContentOffset = 0x58;
constexpr std::size_t kHeaderLength = 0x60;
constexpr std::size_t kDirectoryHeaderLengthAt = 8;
constexpr std::size_t kChunkSizeAt = 0x10;
constexpr std::size_t kChunkFreeSpaceAt = 4;
constexpr std::size_t kChunkEntriesAt = 0x14;
constexpr std::uint16_t kSystemClockRecord = 10;
constexpr std::size_t kClockSize = 4;
constexpr std::string_view kSystemFileName = "/#SYSTEM";

struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::uint64_t Little(const Bytes& data, std::size_t at, std::size_t size)
{
    if (at > data.size() || size > data.size() - at)
        throw Fault("file ends inside a field at offset " + std::to_string(at));
    std::uint64_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = (value << 8) | data[at + i];
    return value;
}

std::size_t Offset(std::uint64_t value, const Bytes& data)
{
    if (value > data.size())
        throw Fault("offset " + std::to_string(value) + " beyond the end of the file");
    return static_cast<std::size_t>(value);
}

bool StartsWith(const Bytes& data, std::size_t at, std::string_view signature)
{
    if (at > data.size() || signature.size() > data.size() - at)
        return false;
    for (std::size_t i = 0; i < signature.size(); ++i)
        if (data[at + i] != static_cast<unsigned char>(signature[i]))
            return false;
    return true;
}

// One ENCINT at `at`, which moves past it; `end` bounds it.
std::uint64_t EncInt(const Bytes& data, std::size_t& at, std::size_t end)
{
    std::uint64_t value = 0;
    for (int count = 0; count < 9; ++count) {
        if (at >= end)
            throw Fault("directory entry runs past its chunk");
        const unsigned char byte = data[at++];
        value = (value << 7) | (byte & 0x7fu);
        if ((byte & 0x80u) == 0)
            return value;
    }
    throw Fault("number in a directory entry is too long");
}

// Where the #SYSTEM file starts and how long it is, from the listing chunks of the directory.
std::pair<std::size_t, std::size_t> FindSystemFile(const Bytes& data)
{
    const std::size_t directory = Offset(Little(data, kDirectoryOffset, 8), data);
    const std::size_t directoryEnd = Offset(directory + Little(data, kDirectoryLength, 8), data);
    const std::size_t content = Offset(Little(data, kContentOffset, 8), data);
    if (!StartsWith(data, directory, "ITSP"))
        throw Fault("no directory header (ITSP)");
    const std::size_t chunkSize = Offset(Little(data, directory + kChunkSizeAt, 4), data);
    const std::size_t firstChunk = Offset(directory + Little(data, directory + kDirectoryHeaderLengthAt, 4), data);
    if (chunkSize <= kChunkEntriesAt)
        throw Fault("directory chunks of " + std::to_string(chunkSize) + " bytes");

    for (std::size_t chunk = firstChunk; chunk + chunkSize <= directoryEnd; chunk += chunkSize) {
        if (!StartsWith(data, chunk, "PMGL"))
            continue; // an index chunk (PMGI) names no files of its own
        const std::uint64_t freeSpace = Little(data, chunk + kChunkFreeSpaceAt, 4);
        if (freeSpace > chunkSize - kChunkEntriesAt)
            throw Fault("listing chunk with more free space than room");
        const std::size_t end = chunk + chunkSize - static_cast<std::size_t>(freeSpace);
        for (std::size_t at = chunk + kChunkEntriesAt; at < end;) {
            const std::uint64_t nameLength = EncInt(data, at, end);
            if (nameLength > end - at)
                throw Fault("file name runs past its chunk");
            const std::string name(data.begin() + static_cast<std::ptrdiff_t>(at),
                                   data.begin() + static_cast<std::ptrdiff_t>(at + nameLength));
            at += static_cast<std::size_t>(nameLength);
            const std::uint64_t section = EncInt(data, at, end);
            const std::uint64_t offset = EncInt(data, at, end);
            const std::uint64_t length = EncInt(data, at, end);
            if (name != kSystemFileName)
                continue;
            if (section != 0)
                throw Fault("#SYSTEM is compressed (section " + std::to_string(section) + ")");
            const std::size_t start = Offset(content + offset, data);
            return {start, Offset(start + length, data)};
        }
    }
    throw Fault("no #SYSTEM file in the directory");
}

// The offset of the clock reading in #SYSTEM (record 10), or nothing when it has none.
std::optional<std::size_t> FindSystemClock(const Bytes& data, std::size_t start, std::size_t end)
{
    for (std::size_t at = start + 4; at + 4 <= end;) {
        const auto code = static_cast<std::uint16_t>(Little(data, at, 2));
        const auto length = static_cast<std::size_t>(Little(data, at + 2, 2));
        at += 4;
        if (length > end - at)
            throw Fault("#SYSTEM record " + std::to_string(code) + " runs past the file's end");
        if (code == kSystemClockRecord && length == kClockSize)
            return at;
        at += length;
    }
    return std::nullopt;
}

void ClearTimes(Bytes& data)
{
    if (!StartsWith(data, 0, "ITSF") || Little(data, 4, 4) != 3 || Little(data, 8, 4) != kHeaderLength)
        throw Fault("not a compiled help file of version 3");
    const auto [start, end] = FindSystemFile(data);
    const std::optional<std::size_t> clock = FindSystemClock(data, start, end);
    if (!clock)
        throw Fault("no clock record in #SYSTEM");
    for (std::size_t i = 0; i < kClockSize; ++i) {
        data[kHeaderClock + i] = 0;
        data[*clock + i] = 0;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: clear-chm-times FILE.chm\n", stderr);
        return 2;
    }
    const std::string path = argv[1];
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            throw Fault("cannot be read");
        Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ClearTimes(data);
        // Same size, so the bytes are written over the old ones.
        std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        out.close();
        if (!out)
            throw Fault("cannot be written");
    } catch (const Fault& fault) {
        std::fprintf(stderr, "clear-chm-times: %s: %s\n", path.c_str(), fault.what());
        return 1;
    }
    return 0;
}
