#pragma once
#include <cstdint>
#include <string>
#include <vector>

// What the window and the command-line tool say when a tag list transfer
// fails or is cancelled, from where the transfer stopped
// (LastListTransferProgress) and byERR. Every line is UTF-8.
namespace vr52lq {

// True when a request went out whole and its reply did not come back whole
// and valid (byERR 4 to 8): the reader may have done what it was asked.
bool RequestMayHaveTakenEffect(uint8_t err);

// "ERRO!!" (or "Transferência cancelada."), the step that failed with its
// byERR ("Falha ao gravar o bloco 26 de 75 ($BC80): Erro de comunicação!!
// byERR = 07."), and what the reader was left with when its list was
// changed only in part.
std::vector<std::string> UploadFailureLines(uint8_t err);

// "ERRO!!" (or "Transferência cancelada.") and the step that failed with its
// byERR; the reader's list is never changed by a download. The side file's
// line is the caller's, which shows its path.
std::vector<std::string> DownloadFailureLines(uint8_t err);

} // namespace vr52lq
