#pragma once
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tabs/active_tag/active_tag_controls.h"
#include "tabs/config/config_controls.h"
#include "tabs/list/list_controls.h"
#include "tabs/master/master_controls.h"
#include "tabs/serial_number/serial_number_controls.h"
#include "tabs/slave/slave_controls.h"
#include "text/win1252.h"

class QLabel;
class QStatusBar;
class QTabWidget;
class FrameMonitorPanel;
class PortStateBar;
class QTimer;
class TShape;
struct StationAttachment;
class ActiveTagTab;
class ConfigTab;
class ListTab;
class MasterTab;
class ProfileGroup;
class SerialNumberTab;
class SessionLogGroup;
class SlaveTab;
namespace console {
class LinkWaitKeepsWindowAlive;
class WindowServices;
}

// The terminal's one window: the frame and a table of contents. Controls keep
// the names the technician's documentation uses (Button2, Memo1, sgCAD ...),
// as members and as Qt object names; each tab declares its own, with caption
// and handler file, in tabs/<tab>/<tab>_controls.h, and builds and handles
// them in its folder. A tab sees its own controls and the window's services
// (window/window_services.h), never the form, and hands the form the controls
// that use the port (PortControls). The form sits above the tabs, in form/.
//
//   TabSheet1 "Modo Slave"       tabs/slave/          SlaveControls
//     Button1..14, 17, 23, 26, 32, 33: one reader command each
//       (slave_commands.cpp; 17, 23, 26, 32, 33 in slave_settings.cpp);
//     Button34 "Start Slave": polling loop on Timer4 (slave_polling.cpp)
//   TabSheet2 "Modo Master"      tabs/master/         MasterControls
//     btCAP "Iniciar Captura": capture loop on Timer1 (master_capture.cpp);
//     rbPROT1..3 -> rbPROT1Click (master_layout.cpp); pnRESUMO beneath
//     Memo2: tags seen, rates, chart, "Limpar", "Exportar CSV"
//     (capture_summary_panel.cpp)
//   TabSheet3 "Configurações"    tabs/config/         ConfigControls
//     cbSER -> cbSERChange, cbCAB -> cbCABChange (config_tab.cpp);
//     "Perfil do leitor": btPSAL, btPAPL, btPCMP (profile_group.cpp);
//     btEstacao "Estação de produção...": the station's window  station/
//   TabSheet4 "Lista de Tags"    tabs/list/           ListControls
//     Button15, 21, 22: reader (list_transfers.cpp); Button16, 18, sgCAD:
//     grid (list_grid.cpp); Button19, 20, 25: files (list_file_buttons.cpp)
//   TabSheet5 "Tag Ativo"        tabs/active_tag/     ActiveTagControls
//     Button28 "Enviar", Button30 sequence on Timer3 (active_tag_packet.cpp);
//     Button29 page-write test on Timer2 (page_write_loop.cpp)
//   TabSheet6 "Número de Série"  tabs/serial_number/  SerialNumberControls
//     Button31, 35, 36 (serial_number_tab.cpp); btPROX "Próximo livre",
//     btREG "Registro" -> record_list_dialog.cpp; btCONF "Conferir no tag"
//     (serial_number_tab.cpp, settled by the record: serial_number_record.cpp)
//   spA, the activity indicator, at the end of the tab bar: the form's own,
//     lent to the capture and the slave polling (tform1.cpp)
//   StatusBar1 at the foot: lbESTADO, the chosen port's device and state
//     (port_state_bar.cpp)
//   FrameMonitor1 "Monitor da linha", a window of its own, F12  monitor/
//     every frame on the line, decoded (frame_monitor_panel.cpp)
//   fmEstacao "Estação de produção", a window of its own     station/
//     one test plan run per unit, its verdict and the day's counts
//     (station_window.cpp, station_run.cpp, station_history.cpp)
//
// The patterns every handler follows: window/action.h (one click, one
// connection) and window/loop.h (a start/stop button and a timer).
class TForm1 : public QWidget,
               public SlaveControls,
               public MasterControls,
               public ConfigControls,
               public ListControls,
               public ActiveTagControls,
               public SerialNumberControls {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- Console state shared by the tabs (the protocol library holds
    // HeadAddress, BaudRate, MasterLink and byERR).
    int32_t PortNumber = 1;
    bool CaptureRunning = false;  // capture loop, Timer1
    bool SlavePolling = false;    // slave polling loop, Timer4
    bool TagTestRunning = false;  // page-write test loop, Timer2
    bool SequenceRunning = false; // active-tag sequence loop, Timer3
    std::vector<vr52lq::Win1252Text> TagTestLog; // lines of the page-write test

    // ---- The frame.
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr; // "Modo Slave"
    QWidget* TabSheet2 = nullptr; // "Modo Master"
    QWidget* TabSheet3 = nullptr; // "Configurações"
    QWidget* TabSheet4 = nullptr; // "Lista de Tags"
    QWidget* TabSheet5 = nullptr; // "Tag Ativo"
    QWidget* TabSheet6 = nullptr; // "Número de Série"
    QTimer* Timer1 = nullptr;     // capture, 100 ms
    QTimer* Timer2 = nullptr;     // page-write test, 2000 ms
    QTimer* Timer3 = nullptr;     // active-tag sequence, 1000 ms
    QTimer* Timer4 = nullptr;     // slave polling, 500 ms
    // The activity indicator at the end of the tab bar, seen whichever tab is
    // in front: the capture and the slave polling light it around each wait.
    TShape* spA = nullptr;
    // The connection in sight whichever tab is in front: the chosen COM
    // number, its device and whether it is there ("conectado",
    // "desconectado: aguardando o dispositivo", "porta ocupada", ...).
    QStatusBar* StatusBar1 = nullptr;
    QLabel* lbESTADO = nullptr;
    // Every frame on the line, decoded, in a window of its own; hidden until
    // F12 (monitor/).
    FrameMonitorPanel* FrameMonitor1 = nullptr;
    // The production station (station/), hidden until btEstacao; nullptr
    // where the build keeps no production record.
    QWidget* Estacao1 = nullptr;

    // ---- Window events.
    void FormCreate();
    void FormActivate(); // the defaults, applied once at the first showing

    // What the tabs are given of the window (message boxes, the action and
    // loop patterns' port and cursor).
    console::WindowServices& Window() { return *window_; }

    // One tick of each loop, as its timer runs it.
    void Timer1Timer();
    void Timer2Timer();
    void Timer3Timer();
    void Timer4Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildSheets();
    void BuildActivityIndicator();
    void BuildPortStateBar();
    void BuildTimers();
    void GivePortControlsToWindow();

    std::unique_ptr<console::WindowServices> window_;
    std::unique_ptr<console::LinkWaitKeepsWindowAlive> linkWait_;
    std::unique_ptr<MasterTab> masterTab_;
    std::unique_ptr<SlaveTab> slaveTab_;
    std::unique_ptr<ConfigTab> configTab_;
    std::unique_ptr<ProfileGroup> profileGroup_;
    std::unique_ptr<SessionLogGroup> sessionLogGroup_;
    std::unique_ptr<ListTab> listTab_;
    std::unique_ptr<ActiveTagTab> activeTagTab_;
    std::unique_ptr<SerialNumberTab> serialNumberTab_;
    std::unique_ptr<StationAttachment> station_;
    PortStateBar* portState_ = nullptr; // owned by StatusBar1
    bool activated_ = false;
    bool closeWhenPortFree_ = false; // closing waits for the operation under way
};
