// A build without SQLite keeps no production record: "Gravar" writes
// unrecorded and the tab says so.
#include "serial_number_record.h"

#include <QDialog>

SerialNumberRecord::SerialNumberRecord(console::WindowServices& window) : window_(window) {}

SerialNumberRecord::~SerialNumberRecord() = default;

const char* SerialNumberRecord::UnavailableText()
{
    return "Registro de produção indisponível nesta versão (compilada sem SQLite): as gravações não ficam "
           "registradas.";
}

void SerialNumberRecord::Write(const TypedSerial&, const TagWrite& write)
{
    write();
}

std::optional<std::string> SerialNumberRecord::NextFree(const std::string&, int)
{
    return std::nullopt;
}

std::optional<std::vector<std::string>> SerialNumberRecord::Settle(int32_t, std::optional<int64_t>, const TagRead&)
{
    return std::nullopt;
}

void SerialNumberRecord::ShowList(QWidget*, const SettleRow&) {}
