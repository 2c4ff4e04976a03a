#pragma once
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QTimer;
class TRadioGroup;
class TShape;

// The terminal's one window. Controls keep the names the technician's
// documentation uses (Button2, Memo1, sgCAD ...), as members and as Qt
// object names. Each tab is built and handled in a source file of its own
// (slave_tab.cpp, master_tab.cpp, list_tab.cpp, active_tag_tab.cpp,
// serial_number_tab.cpp); the action and loop patterns live in
// action_pattern.cpp.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // ---- Settings shared by every tab (the protocol library holds HeadAddress,
    // BaudRate and MasterLink; these are the window's own).
    int32_t PortNumber = 1;
    bool CaptureRunning = false;
    bool SlavePolling = false;
    bool TagTestRunning = false;
    bool SequenceRunning = false;
    std::vector<std::string> TagTestLog; // Windows-1252 lines of the active-tag test

    // ---- Window events.
    void FormCreate();
    void FormActivate(); // the defaults, applied once at the first showing

    // ---- "Configurações" tab.
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr; // "Modo Slave"
    QWidget* TabSheet2 = nullptr; // "Modo Master"
    QWidget* TabSheet3 = nullptr; // "Configurações"
    QWidget* TabSheet4 = nullptr; // "Lista de Tags"
    QWidget* TabSheet5 = nullptr; // "Tag Ativo"
    QWidget* TabSheet6 = nullptr; // "Número de Série"
    QLabel* Label3 = nullptr;
    QComboBox* cbSER = nullptr;
    QLabel* Label9 = nullptr;
    QComboBox* cbCAB = nullptr;
    QLabel* Label17 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QPushButton* Button24 = nullptr;
    QPushButton* Button27 = nullptr;
    void cbSERChange();
    void cbCABChange();
    void cbMTRClick();

    QTimer* Timer1 = nullptr; // capture, 100 ms
    QTimer* Timer2 = nullptr; // active-tag test, 2000 ms
    QTimer* Timer3 = nullptr; // active-tag sequence, 1000 ms
    QTimer* Timer4 = nullptr; // slave polling, 500 ms

    // ---- "Modo Slave" tab (slave_tab.cpp).
    QCheckBox* cbMTR = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr,
                *Button9 = nullptr, *Button10 = nullptr, *Button11 = nullptr, *Button12 = nullptr,
                *Button13 = nullptr, *Button14 = nullptr, *Button17 = nullptr, *Button23 = nullptr,
                *Button26 = nullptr, *Button32 = nullptr, *Button33 = nullptr, *Button34 = nullptr;
    QCheckBox* cbE1 = nullptr;
    QCheckBox* cbENV = nullptr;
    QComboBox* cbPROT = nullptr;
    QLineEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit7 = nullptr,
              *Edit8 = nullptr, *ed24V = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label4 = nullptr, *Label5 = nullptr, *Label6 = nullptr,
           *Label7 = nullptr, *Label8 = nullptr, *Label12 = nullptr, *Label13 = nullptr, *Label14 = nullptr,
           *Label15 = nullptr, *Label16 = nullptr, *Label34 = nullptr, *Label35 = nullptr, *Label36 = nullptr;
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button11Click();
    void Button12Click();
    void Button13Click();
    void Button14Click();
    void Button17Click();
    void Button23Click();
    void Button26Click();
    void Button32Click();
    void Button33Click();
    void Button34Click();
    void Timer4Timer();

    // ---- "Modo Master" tab (master_tab.cpp).
    QPlainTextEdit* Memo2 = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Panel3 = nullptr;
    TShape* spA = nullptr;
    QPushButton* btCAP = nullptr;
    QRadioButton *rbPROT1 = nullptr, *rbPROT2 = nullptr, *rbPROT3 = nullptr;
    QRadioButton *rbCONF1 = nullptr, *rbCONF2 = nullptr, *rbCONF3 = nullptr;
    void btCAPClick();
    void Timer1Timer();
    void rbPROT1Click();

    // ---- "Lista de Tags" tab (list_tab.cpp).
    QTableWidget* sgCAD = nullptr;
    QFrame* Panel4 = nullptr;
    QPlainTextEdit* Memo3 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel *Label10 = nullptr, *Label11 = nullptr;
    QLineEdit *Edit5 = nullptr, *Edit6 = nullptr;
    QPushButton *Button15 = nullptr, *Button16 = nullptr, *Button18 = nullptr, *Button19 = nullptr,
                *Button20 = nullptr, *Button21 = nullptr, *Button22 = nullptr, *Button25 = nullptr;
    QProgressBar* ggAND = nullptr;
    void sgCADClick();
    void Button15Click();
    void Button16Click();
    void Button18Click();
    void Button19Click();
    void Button20Click();
    void Button21Click();
    void Button22Click();
    void Button25Click();
    void LIMPA_stGRID(QTableWidget* grid);

    // ---- "Tag Ativo" tab (active_tag_tab.cpp).
    TRadioGroup* rgANT = nullptr;
    TRadioGroup* rgTMP = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton *rbINS0 = nullptr, *rbINS1 = nullptr, *rbINS2 = nullptr, *rbINS3 = nullptr, *rbINS4 = nullptr,
                 *rbINS5 = nullptr, *rbINS6 = nullptr, *rbINS7 = nullptr;
    QLabel *Label18 = nullptr, *Label19 = nullptr, *Label20 = nullptr, *Label21 = nullptr, *Label22 = nullptr,
           *Label23 = nullptr, *Label24 = nullptr, *Label25 = nullptr, *Label26 = nullptr, *Label27 = nullptr,
           *Label28 = nullptr, *Label29 = nullptr, *Label31 = nullptr;
    QLineEdit* Edit10 = nullptr;
    QLineEdit *edC1 = nullptr, *edC2 = nullptr, *edC3 = nullptr, *edC4 = nullptr, *edC5 = nullptr, *edC6 = nullptr,
              *edC7 = nullptr, *edC8 = nullptr, *edC9 = nullptr;
    QPushButton *Button28 = nullptr, *Button29 = nullptr, *Button30 = nullptr;
    QPlainTextEdit* Memo4 = nullptr;
    int32_t TagTestPage = 1;
    int32_t TagTestWritesOk = 0;
    int32_t TagTestWriteErrors = 0;
    int32_t TagTestCommErrors = 0;
    std::string TagTestLogFile;       // where this test's log goes, chosen at its start
    bool TagTestLogReported = false;  // this test already said its log cannot be written
    void Button28Click();
    void Button29Click();
    void Button30Click();
    void Timer2Timer();
    void Timer3Timer();
    void SEQUENCIA();

    // ---- "Número de Série" tab (serial_number_tab.cpp).
    QLabel *Label32 = nullptr, *Label33 = nullptr;
    QLineEdit *Edit11 = nullptr, *Edit12 = nullptr;
    QPushButton *Button31 = nullptr, *Button35 = nullptr, *Button36 = nullptr;
    QPlainTextEdit* Memo5 = nullptr;
    void Button31Click();
    void Button35Click();
    void Button36Click();

    // ---- The action pattern (action_pattern.cpp): one click, one connection.
    enum class OpenFailure { Silent, Box, LogLine };
    struct Action {
        const char* openFailureText = nullptr; // messages.h text (UTF-8)
        OpenFailure openFailure = OpenFailure::Silent;
        bool busy = false;   // hourglass while it runs
        bool timed = false;  // "Tempo: n mS" after the result lines
        QPlainTextEdit* log = nullptr;
    };
    // Opens PortNumber, runs `operation` (which sets the status byte), then on
    // success runs `onSuccess` (result lines) and the timing line; on failure
    // runs `onFailure`, or by default shows the byERR box. Closes the port and
    // restores the cursor on every path, an exception from the operation
    // included (the exception then goes on to the window's error box).
    // Returns whether the operation succeeded.
    bool RunAction(const Action& action, const std::function<bool(uint8_t& err)>& operation,
                   const std::function<void()>& onSuccess = {}, const std::function<void()>& onFailure = {});

    // ---- The loop pattern.
    // A start click: opens the port and, on success, puts the stop caption on
    // the button, sets the flag and starts the timer (returns true); on failure
    // shows the open-failure text and leaves everything unchanged.
    bool StartLoop(QPushButton* button, const char* stopCaption, bool& runFlag, QTimer* timer,
                   const char* openFailureText);

    // ---- Shared helpers.
    void ShowMessage(const QString& text);            // the modal message box
    void ShowMessage(const char* utf8);
    void ShowCommError(uint8_t err);                  // "Erro de comunicação!! byERR = XX"
    static void AddLine(QPlainTextEdit* memo, const QString& line);
    static void AddLine(QPlainTextEdit* memo, const std::string& utf8);
    void SetBusyCursor(bool busy);
    void ProcessMessages();                           // pumps pending window events

    // Connects a button to a handler through the window's error handler: a
    // conversion or file error thrown by a handler is shown in the error box.
    void Connect(QPushButton* button, void (TForm1::*handler)());
    void RunGuarded(const std::function<void()>& handler);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildConfigurationTab();
    void BuildSlaveTab();
    void BuildMasterTab();
    void BuildListTab();
    void BuildActiveTagTab();
    void BuildSerialNumberTab();
    void BuildTimers();

    bool activated_ = false;
    bool busyCursor_ = false;
};
