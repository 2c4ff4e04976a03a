#include "server_error_text.h"

#include <cctype>

namespace vr52lq::record {
namespace {

constexpr const char* kMask = "****";

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

std::string percentDecoded(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

void addPassword(std::vector<std::string>& passwords, const std::string& raw)
{
    if (raw.empty())
        return;
    passwords.push_back(raw);
    const std::string decoded = percentDecoded(raw);
    if (decoded != raw && !decoded.empty())
        passwords.push_back(decoded);
}

bool isSecret(const std::string& keyword)
{
    return keyword == "password" || keyword == "sslpassword";
}

bool isUrl(const std::string& connection)
{
    return connection.rfind("postgresql://", 0) == 0 || connection.rfind("postgres://", 0) == 0;
}

// postgresql://user:password@host/db?password=...&... The client reads the
// user and password up to an "@" before any "/", so a "?" may be in them.
void urlPasswords(const std::string& url, std::vector<std::string>& passwords)
{
    const size_t start = url.find("://") + 3;
    const size_t end = url.find('/', start);
    const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const size_t at = authority.rfind('@');
    if (at != std::string::npos) {
        const size_t colon = authority.find(':');
        if (colon != std::string::npos && colon < at)
            addPassword(passwords, authority.substr(colon + 1, at - colon - 1));
    }
    const size_t query = url.find('?', start);
    for (size_t pos = query; pos != std::string::npos && pos < url.size(); pos = url.find('&', pos + 1)) {
        const size_t name = pos + 1;
        const size_t amp = url.find('&', name);
        const std::string pair = url.substr(name, amp == std::string::npos ? std::string::npos : amp - name);
        const size_t equals = pair.find('=');
        if (equals != std::string::npos && isSecret(pair.substr(0, equals)))
            addPassword(passwords, pair.substr(equals + 1));
    }
}

size_t skipSpaces(const std::string& text, size_t i)
{
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    return i;
}

// keyword=value pairs as libpq reads them: spaces around "=", values bare or
// in single quotes with \' and \\ inside. Both the written and the read form
// of a quoted password are kept, since a message may quote either.
void keywordPasswords(const std::string& text, std::vector<std::string>& passwords)
{
    size_t i = skipSpaces(text, 0);
    while (i < text.size()) {
        const size_t start = i;
        while (i < text.size() && text[i] != '=' && !std::isspace(static_cast<unsigned char>(text[i])))
            ++i;
        const std::string keyword = text.substr(start, i - start);
        i = skipSpaces(text, i);
        if (i >= text.size() || text[i] != '=')
            return; // not a connection string libpq would take: nothing more to read
        i = skipSpaces(text, i + 1);
        std::string value, written;
        if (i < text.size() && text[i] == '\'') {
            for (++i; i < text.size() && text[i] != '\''; ++i) {
                if (text[i] == '\\' && i + 1 < text.size())
                    written += text[i++];
                written += text[i];
                value += text[i];
            }
            ++i;
        } else {
            for (; i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])); ++i)
                value += text[i];
            written = value;
        }
        if (isSecret(keyword)) {
            addPassword(passwords, value);
            if (written != value)
                addPassword(passwords, written);
        }
        i = skipSpaces(text, i);
    }
}

void replaceAll(std::string& text, const std::string& what)
{
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 4))
        text.replace(pos, what.size(), kMask);
}

bool contains(const std::string& text, const char* what)
{
    return text.find(what) != std::string::npos;
}

} // namespace

std::vector<std::string> ConnectionPasswords(const std::string& connection)
{
    std::vector<std::string> passwords;
    if (isUrl(connection))
        urlPasswords(connection, passwords);
    else
        keywordPasswords(connection, passwords);
    return passwords;
}

std::string HidePasswords(std::string message, const std::string& connection)
{
    for (const auto& password : ConnectionPasswords(connection))
        replaceAll(message, password);
    return message;
}

std::string ServerErrorText(const std::string& message, const std::string& connection)
{
    const std::string text = HidePasswords(message, connection);
    const std::string prefix = "Registro de produção no servidor PostgreSQL: ";
    const std::string detail = text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
    // The client library's own words (built without translations on Windows;
    // the tool runs it in the C locale).
    if (contains(text, "server does not support SSL"))
        return prefix + "o servidor não aceita conexão cifrada (TLS), e esta estação só se conecta com TLS "
                        "(sslmode na URL): nada foi enviado a ele. Ative o TLS no servidor (ssl = on) ou "
                        "confira o endereço. Detalhe: " + detail;
    if (contains(text, "certificate verify failed") || contains(text, "does not match host name"))
        return prefix + "o certificado do servidor não foi confirmado (sslrootcert: o certificado da "
                        "autoridade da linha; o nome do servidor na URL é o do certificado): a estação "
                        "não se conectou. Detalhe: " + detail;
    return text;
}

} // namespace vr52lq::record
