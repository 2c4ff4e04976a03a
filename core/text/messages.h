#pragma once

// The texts the window shows and the command-line tool prints, exactly as the
// technician knows them (UTF-8 here; the screen edge converts).
namespace vr52lq::msg {

// Port could not be opened (each handler has its own wording).
inline constexpr const char* kOpenFailNaoFoiPossivel = "Não foi possível abrir a porta serial!!";
inline constexpr const char* kOpenFailPortaSerial = "Erro ao abrir a porta serial!!";
inline constexpr const char* kOpenFailASerial = "Erro ao abrir a serial!!";
inline constexpr const char* kOpenFailSerial = "Erro ao abrir serial!!";

// Failed reader operation: this text followed by ByteToHex(byERR).
inline constexpr const char* kCommError = "Erro de comunicação!! byERR = ";
inline constexpr const char* kCommErrorLine = "Erro de comunicação!!";
inline constexpr const char* kTimeLinePrefix = "Tempo: ";
inline constexpr const char* kTimeLineSuffix = " mS";

// Slave-mode tab.
inline constexpr const char* kHexaPrefix = "Hexa: ";
inline constexpr const char* kDecimalInfix = " - Decimal: ";
// Input levels, one line each: label then "1" or "0".
inline constexpr const char* kInputLabels[] = {"E1: ", "E2: ", "E3: ", "RELÉ: "};
inline constexpr const char* kWriteDone = "Gravação concluída!";
inline constexpr const char* kReadDone = "Leitura concluída!: ";
inline constexpr const char* kReadDoneHex = "Leitura concluída!: $";
inline constexpr const char* kReadDoneFacility = "Leitura concluída: $";
inline constexpr const char* kHeadAddressOutOfRange = "Endereço deve estar entre 80 e 83!!";
inline constexpr const char* kRelayTimeWritten = "Tempo de relé gravado com sucesso!!";
inline constexpr const char* kRelayTimeLinePrefix = "Tempo = ";
inline constexpr const char* kRelayTimeLineSuffix = " ms.";
inline constexpr const char* kRelayTimeTooLarge = "Valor deve ser menor ou igual a 63750!!";
inline constexpr const char* kRelayTimeFailed = "Erro na gravação do tempo de relé!!";
inline constexpr const char* kTimeoutWritten = "Tempo gravado com sucesso!!";
inline constexpr const char* kTimeoutWriteFailed = "Erro na gravação do tempo!!";
inline constexpr const char* kTimeoutReadFailed = "Erro na leitura do tempo!!";
inline constexpr const char* kTimeoutOutOfRange = "Valor deve estar entre 0 e 255!!";
inline constexpr const char* kInvalidData = "Dado inválido!!";
inline constexpr const char* kDelayNotMultiple = "Valor deve ser múltiplo de 100mS!!";
inline constexpr const char* kDelayTooLarge = "Valor deve ser menor ou igual a 2000!!";
inline constexpr const char* kDelayTooSmall = "Valor deve ser maior ou igual a 0!!";
inline constexpr const char* kDelayWritten = "Delay gravado!!";
inline constexpr const char* kDelayWriteFailed = "Erro na gravação do delay!!";
inline constexpr const char* kDelayLinePrefix = "Tempo de delay: ";
inline constexpr const char* kDelayLineSuffix = " ms";
inline constexpr const char* kDelayReadFailed = "Erro ao ler delay!!";
// Master-mode line protocols, by number (reader parameter 6), and its flag.
inline constexpr const char* kProtocolNames[] = {"Padrão", "VR52LQ", "VR52LQ com confirmação"};
inline constexpr const char* kSendAlways = "Enviar o tempo todo";
inline constexpr const char* kPollStarted = "Início da Captura!";
inline constexpr const char* kCaptureEnded = "Captura finalizada!";

// Master-mode capture tab.
inline constexpr const char* kSpeedLinePrefix = "Velocidade da comunicação: ";
inline constexpr const char* kSpeedLineSuffix = "bps";
inline constexpr const char* kCapturing = "Capturando TAG...";
inline constexpr const char* kTagInfix = " - TAG: ";

// Tag list tab.
inline constexpr const char* kListFull = "Quantidade máxima de registros (600) atingida!!";
inline constexpr const char* kRecordNotFound = "Registro não encontrado!!";
inline constexpr const char* kFileMissing = "Arquivo não existente!!";
inline constexpr const char* kFileInvalid = "Arquivo inválido!!";
inline constexpr const char* kFileIncompatible = "Arquivo incompatível!!";
inline constexpr const char* kFileEmpty = "Erro ao abrir o arquivo com a lista!!";
inline constexpr const char* kTransferFailed = "ERRO!!";
inline constexpr const char* kListWritten = "Lista gravada com sucesso!!";
// A download that failed partway keeps what it read in this file.
inline constexpr const char* kPartialListKept = "Registros lidos antes da falha gravados em: ";
// A transfer stopped by the technician ("Cancelar", Ctrl+C in the tool).
inline constexpr const char* kTransferCancelled = "Transferência cancelada.";
inline constexpr const char* kPartialListKeptOnCancel = "Registros lidos antes do cancelamento gravados em: ";
// A grid cell holding a character the list file cannot carry: the row (from 1)
// and the character are named, and nothing is written.
inline constexpr const char* kUnsavableCharRow = "Linha ";
inline constexpr const char* kUnsavableCharInfix = " da lista: o caractere \"";
inline constexpr const char* kUnsavableCharSuffix = "\" não pode ser gravado no arquivo. Nada foi gravado.";

// Files that cannot be read or written: this text, the quoted name, the reason.
inline constexpr const char* kFileReadFailed = "Não foi possível ler o arquivo ";
inline constexpr const char* kFileWriteFailed = "Não foi possível gravar o arquivo ";
// Reasons of our own, after the quoted name: a save may replace only a plain
// file, and its folder must take a new file before any transfer starts.
inline constexpr const char* kTargetIsFolder = "é uma pasta, não um arquivo.";
inline constexpr const char* kTargetNameEmpty = "o nome do arquivo está vazio.";
inline constexpr const char* kTargetNotPlainFile =
    "não é um arquivo comum (dispositivo, FIFO ou atalho para algo que não é arquivo); nada foi gravado.";
inline constexpr const char* kFolderNotWritable = "a pasta não existe ou não aceita arquivos novos: ";
// A path that names no file at all, whatever is done with it.
inline constexpr const char* kNameTooLong = "o nome é longo demais para o sistema de arquivos";
inline constexpr const char* kLinkLoop = "os atalhos (links simbólicos) do caminho levam de volta a si mesmos";

// Active tag and serial number tabs.
inline constexpr const char* kTagError = "Erro na comunicação com o tag!!";
inline constexpr const char* kTagErrorTime = "Erro na comunicação com o tag!! TEMPO: ";
inline constexpr const char* kCommOkTime = "Comunicação OK!! TEMPO: ";
inline constexpr const char* kProcedureError = "Erro no procedimento!!";
inline constexpr const char* kPagePrefix = "Página: ";
inline constexpr const char* kWritesOk = "Gravação ok: ";
inline constexpr const char* kWriteErrors = "Erro de gravação: ";
inline constexpr const char* kCommErrors = "Erro de comunicação: ";
inline constexpr const char* kFunctionError = "Erro da execução da função!!";
inline constexpr const char* kTagWritten = "Tag gravado!!";
inline constexpr const char* kTagRead = "TAG lido!!";
inline constexpr const char* kInvalidWrite = "Gravação inválida!!";
// The test log file: where it goes (first line of a test), and what the test
// does when it cannot be written (said once per test, after the reason).
inline constexpr const char* kPageWriteTestLogPrefix = "Log do teste: ";
inline constexpr const char* kPageWriteTestLogInMemory = " - o teste continua, com o log apenas na memória.";

} // namespace vr52lq::msg
