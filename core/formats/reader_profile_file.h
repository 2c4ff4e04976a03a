#pragma once
#include <string>
#include <vector>

#include "formats/reader_profile.h"

// The reader profile file: Windows-1252 text with CR LF, like the tag list
// file, meant to be read and compared by a person. Sections in brackets and
// "key=value" lines; blank lines and lines starting with ";" or "#" are
// skipped.
//
//   [Perfil VR52LQ]                       first line, always
//   formato=1
//   salvo_em=2026-12-16 09:12:40 -0300
//   porta=COM 1 (/dev/ttyUSB0)
//   numero_de_serie=123456                told, never applied
//
//   [Ajustes]                             each one optional
//   cabeca=$80                            $80 to $83
//   protocolo=VR52LQ com confirmação      Padrão, VR52LQ, VR52LQ com confirmação (or 0 to 2)
//   enviar_o_tempo_todo=sim               sim or não; with protocolo, always
//   facility_code=$3C                     $00 to $FF
//   timeout_de_leitura_s=45               0 to 255
//   delay_fonte_24v_ms=300                0 to 2000, a multiple of 100
//   tempo_do_rele_ms=500                  250 to 63750, a multiple of 250
//
//   [Lista]                               optional: without it the list is left alone
//   endereco=$B000
//   registros=2                           the records follow on the next lines,
//   9BEA85*Portão norte                   as in the tag list file (six digits, "*",
//   000001*Garagem                        up to 13 characters of description)
//
// Keys and sections this program does not know are kept, written back, and
// reported; a value the reader cannot take refuses the whole file.
namespace vr52lq {

inline constexpr const char* kProfileHeader = "[Perfil VR52LQ]";

// The file's lines (Windows-1252) for `profile`.
std::vector<std::string> ProfileFileLines(const ReaderProfile& profile);

// Reads the lines of a profile file into `profile`. Returns why the file is
// refused (UTF-8, naming the line), or empty when `profile` was filled.
std::string ParseProfileLines(const std::vector<std::string>& lines, ReaderProfile& profile);

// Writes the file whole or not at all. Throws FileError.
void WriteProfileFile(const std::string& path, const ReaderProfile& profile);

// Why `path` is refused as a profile (missing, not a plain file, over 1 MiB,
// a UTF-8 file holding a character Windows-1252 has not (it is read as
// ReadTextLinesAsWin1252 reads it), or what ParseProfileLines says), or
// empty with `profile` filled. Throws
// FileError when the file cannot be read.
std::string ReadProfileFile(const std::string& path, ReaderProfile& profile);

} // namespace vr52lq
