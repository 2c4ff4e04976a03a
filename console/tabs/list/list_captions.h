#pragma once

// The button that stops a transfer (UTF-8).
inline constexpr const char* kCancelCaption = "Cancelar";
