#pragma once

// A loop's start/stop button tells by its caption whether the loop runs, so
// the captions are compared as well as shown (UTF-8).
namespace console {

inline constexpr const char* kStartSlaveCaption = "Start Slave";
inline constexpr const char* kStopSlaveCaption = "Slave";
inline constexpr const char* kStartCaptureCaption = "Iniciar Captura";
inline constexpr const char* kStopCaptureCaption = "Finalizar Captura";

} // namespace console
