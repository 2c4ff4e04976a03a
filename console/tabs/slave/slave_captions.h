#pragma once

// "Start Slave" tells by its caption whether polling runs (UTF-8).
inline constexpr const char* kStartSlaveCaption = "Start Slave";
inline constexpr const char* kStopSlaveCaption = "Slave";
