#pragma once

// The capture button tells by its caption whether the capture runs (UTF-8).
inline constexpr const char* kStartCaptureCaption = "Iniciar Captura";
inline constexpr const char* kStopCaptureCaption = "Finalizar Captura";
