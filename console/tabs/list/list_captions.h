#pragma once

// A transfer stopped by the technician (UTF-8).
inline constexpr const char* kCancelCaption = "Cancelar";
inline constexpr const char* kTransferCancelled = "Transferência cancelada.";
inline constexpr const char* kPartialListKeptOnCancel = "Registros lidos antes do cancelamento gravados em: ";
