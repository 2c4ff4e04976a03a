#include "record_file.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "host/record_platform.h"
#include "os/utf8_path.h"
#include "record_database.h"
#include "record_error.h"
#include "record_identity.h"
#include "record_schema.h"
#include "wal_pages.h"

namespace vr52lq::record {
namespace fs = std::filesystem;
namespace {
using vr52lq::platform::PathFromUtf8;

// The first 100 bytes of an SQLite database: its magic text, its page size at
// 16, its change counter at 24, its size in pages at 28, and at 92 the change
// counter for which that size holds.
constexpr std::size_t kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3";

uint32_t bigEndian(const std::array<unsigned char, kHeaderSize>& header, std::size_t at, std::size_t bytes)
{
    uint32_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i)
        value = value << 8 | header[at + i];
    return value;
}

[[noreturn]] void refuse(const std::string& path, const std::string& why)
{
    throw RecordError("Registro de produção " + path + ": " + why +
                      " O arquivo fica como está e nenhum número é dado por ele; restaure a cópia deste registro "
                      "no lugar dele (os números dados depois da cópia não estão nela: confira-os nos tags).");
}

// The pages past the end of the file, up to the size the database has,
// must all be in the write-ahead log beside it (a crash while the log was
// being copied into the file leaves it so); any one missing is a file cut
// short, whatever log lies beside it.
bool pagesMissing(const std::string& path, uint64_t filePages, uint64_t headerPages)
{
    const auto wal = ReadWalPages(path + "-wal");
    const uint64_t wanted = wal ? wal->databasePages : headerPages;
    for (uint64_t page = filePages + 1; page <= wanted; ++page)
        if (!wal || !wal->pages.contains(static_cast<uint32_t>(page)))
            return true;
    return false;
}

// Built aside under a name of its own, with its schema, and moved in whole:
// a station opening the record meanwhile sees no file or a whole one.
void createRecordFile(const std::string& path, std::chrono::seconds lockTimeout)
{
    static std::atomic<int> counter = 0;
    const std::string aside =
        path + ".novo-" + std::to_string(platform::CurrentProcessId()) + "-" + std::to_string(++counter);
    std::error_code ec;
    try {
        {
            const auto db = OpenSqliteDatabase({aside, true, lockTimeout, path});
            EnsureRecordSchema(*db, true);
            EnsureRecordIdentity(*db);
        } // closed: its log is folded into the file and removed
        if (!platform::MoveNewFile(aside, path) && !fs::exists(PathFromUtf8(path), ec))
            throw RecordError("Registro de produção " + path + ": não foi possível criar o arquivo.");
    } catch (...) {
        fs::remove(PathFromUtf8(aside), ec);
        throw;
    }
    fs::remove(PathFromUtf8(aside), ec); // the second station's, when the first moved in its own
}
} // namespace

void CheckRecordFile(const std::string& path)
{
    std::error_code ec;
    const auto size = fs::file_size(PathFromUtf8(path), ec);
    if (ec)
        throw RecordError("Registro de produção " + path + ": não foi possível abrir (" + ec.message() + ").");
    if (size == 0)
        refuse(path, "o arquivo existe mas está vazio (0 bytes).");
    std::array<unsigned char, kHeaderSize> header{};
    std::ifstream in(PathFromUtf8(path), std::ios::binary);
    in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
    if (!in || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
        refuse(path, "o arquivo não é um registro de produção.");
    const uint32_t pageSize = bigEndian(header, 16, 2) == 1 ? 65536 : bigEndian(header, 16, 2);
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        refuse(path, "o arquivo está danificado (cabeçalho inválido).");
    const uint64_t pages = bigEndian(header, 28, 4);
    const bool pagesValid = pages > 0 && bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    const uint64_t expected = pages * pageSize;
    if (size % pageSize != 0 || pagesMissing(path, size / pageSize, pagesValid ? pages : 0))
        refuse(path, "o arquivo está truncado (" + std::to_string(size) +
                         (pagesValid ? " de " + std::to_string(expected) : std::string()) + " bytes).");
}

bool RecordFileExists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(PathFromUtf8(path), ec) || ec;
}

std::unique_ptr<RecordDatabase> OpenRecordFile(const std::string& path, std::chrono::seconds lockTimeout)
{
    std::error_code ec;
    if (!fs::exists(PathFromUtf8(path), ec))
        createRecordFile(path, lockTimeout);
    CheckRecordFile(path);
    return OpenSqliteDatabase({path, false, lockTimeout, path});
}

} // namespace vr52lq::record
