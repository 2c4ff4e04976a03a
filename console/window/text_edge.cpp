/*
 * Converts text between Qt's Unicode strings and Windows-1252 bytes, passing through UTF-8 both
 * ways. Outgoing text is first tried whole; the replacing variant goes character by character only
 * when that fails. Incoming messages may mix both encodings, so they are decoded piece by piece.
 */
#include "text_edge.h"

#include <QLineEdit>

#include "text/win1252.h"

namespace console {

QString FromWin1252(const std::string& bytes)
{
    return QString::fromStdString(vr52lq::Win1252ToUtf8(bytes));
}

bool ToWin1252Exactly(const QString& text, std::string& bytes)
{
    const QByteArray utf8 = text.toUtf8();
    return vr52lq::Utf8ToWin1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())), bytes);
}

std::string ToWin1252Replacing(const QString& text)
{
    std::string bytes;
    if (ToWin1252Exactly(text, bytes))
        return bytes;
    // A failed conversion leaves nothing usable in the buffer, so the result is rebuilt from
    // empty.
    bytes.clear();
    // Going by code point gives a character stored as a surrogate pair one '?', not two.
    for (const uint cp : text.toUcs4()) {
        const char32_t c = cp;
        std::string one;
        bytes += ToWin1252Exactly(QString::fromUcs4(&c, 1), one) ? one : std::string("?");
    }
    return bytes;
}

std::string EditBytes(const QLineEdit* edit)
{
    return ToWin1252Replacing(edit->text());
}

namespace {
// Length of the valid UTF-8 sequence at `pos`, or 0 when there is none.
int utf8SequenceAt(const std::string& s, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(s[pos]);
    const int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || pos + length > s.size())
        return 0;
    const QString decoded = QString::fromUtf8(s.data() + pos, length);
    return decoded.contains(QChar::ReplacementCharacter) ? 0 : length;
}
} // namespace

QString MessageText(const char* what)
{
    const std::string s(what);
    QString text;
    for (std::size_t pos = 0; pos < s.size();) {
        const int length = utf8SequenceAt(s, pos);
        if (length > 0) {
            text += QString::fromUtf8(s.data() + pos, length);
            pos += static_cast<std::size_t>(length);
        } else {
            // A 0xE9 before a space looks like a three-byte lead but yields length 0, so it alone
            // becomes 'é' and the scan resumes at the space.
            text += FromWin1252(s.substr(pos, 1));
            ++pos;
        }
    }
    return text;
}

} // namespace console
