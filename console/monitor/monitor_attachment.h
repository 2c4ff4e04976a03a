#pragma once

class QWidget;
class FrameMonitorPanel;

namespace console {

// The frame monitor in a window of its own beside `form`, so that the tabs
// keep their size and the monitor's wide lines get room of their own. Hidden
// until F12 (in either window) or "Monitor da linha" in the tab bar's context
// menu shows it; F12 again, "Ocultar (F12)" or its close box hides it.
FrameMonitorPanel* AttachFrameMonitor(QWidget* form, QWidget* tabs);

} // namespace console
