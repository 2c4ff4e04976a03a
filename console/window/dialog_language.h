#pragma once

// The window speaks Portuguese; Qt's own texts (standard buttons, the file
// dialogs, the line edit's menu) come from Qt's translations, installed apart
// from the library (Debian: qt6-translations-l10n).
namespace console {

// Installs Qt's Brazilian Portuguese texts in the running application, from
// Qt's translations folder. False when they are not installed: Qt's texts
// then stay in English, and nothing else changes.
bool LoadQtPortuguese();

} // namespace console
