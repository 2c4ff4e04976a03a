/*
 * Handles the tab's exchanges with the reader: reading one tag into the edit box, downloading the
 * list to a file and then into the grid, and uploading a list file. Each handler wraps its reader
 * call in an action built by ListAction, which carries the shared settings. The two list transfers
 * also hold a TransferUnderWay for their whole duration; it enables the cancel button and lets the
 * transfer see the flag that CancelTransfer sets. Failures of a list transfer are put into words
 * here, inside the operation itself.
 */
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>

#include <algorithm>

#include "action.h"
#include "file_dialogs.h"
#include "gauge_follows_transfer.h"
#include "list_captions.h"
#include "list_files.h"
#include "list_tab.h"
#include "reader/reader_commands.h"
#include "reader/tag_list_transfer.h"
#include "reports/list_transfer_report.h"
#include "text/messages.h"
#include "text_edge.h"
#include "window_services.h"

using namespace list_tab;

namespace {

constexpr std::size_t kTagTextTailStart = 4; // the last six of the ten characters
constexpr std::size_t kTagTextTailLength = 6;

// The list actions share their open failure and the hourglass.
console::Action ListAction(std::function<console::Outcome(uint8_t& err)> operation, std::function<void()> onDone = {})
{
    return {.openFailureText = vr52lq::msg::kOpenFailPortaSerial,
            .openFailure = console::OpenFailure::Box,
            .busy = true,
            .operation = std::move(operation),
            .onDone = std::move(onDone)};
}

// The report's lines in one message box.
QString Joined(const std::vector<std::string>& lines)
{
    QStringList texts;
    for (const std::string& line : lines)
        texts << QString::fromUtf8(line);
    return texts.join(QLatin1Char('\n'));
}

} // namespace

// "Cancelar" is usable, and Esc heard, for as long as a transfer runs.
class ListTab::TransferUnderWay {
public:
    // Lives on the handler's stack, so every way out of the handler, an exception included, undoes
    // what is set up here.
    explicit TransferUnderWay(ListTab& tab) : tab_(tab), gauge_(tab.c_.ggAND)
    {
        tab_.transferRunning_ = true;
        // Cleared before the callback is installed; a request left over from an earlier transfer
        // would otherwise stop this one at its first check.
        tab_.cancelAsked_ = false;
        tab_.c_.btCAN->setEnabled(true);
        // The callback holds a reference to the tab's flag, not a copy, so a click made during the
        // transfer is seen the next time it is asked.
        vr52lq::SetListCancel([&asked = tab_.cancelAsked_] { return asked; });
    }
    ~TransferUnderWay()
    {
        // Takes the callback away with the transfer it belongs to, so that no later one is asked
        // through this tab's flag.
        vr52lq::SetListCancel({});
        tab_.c_.btCAN->setEnabled(false);
        tab_.transferRunning_ = false;
    }
    TransferUnderWay(const TransferUnderWay&) = delete;
    TransferUnderWay& operator=(const TransferUnderWay&) = delete;

private:
    ListTab& tab_;
    console::GaugeFollowsTransfer gauge_;
};

// Only raises a flag; the transfer stops when it next asks the callback installed by
// TransferUnderWay.
void ListTab::CancelTransfer()
{
    if (transferRunning_)
        cancelAsked_ = true;
}

void ListTab::Button15Click()
{
    // Filled by the operation and read by onDone, both through a reference, so the two must run
    // before this handler returns.
    std::string tagText;
    RunAction(window_, ListAction(
                           [&](uint8_t& err) {
                               int32_t tagNumber = 0;
                               return console::DoneOrByERR(vr52lq::CmdReadTag(false, tagText, tagNumber, err));
                           },
                           [&] {
                               // Ten characters "0000123456" give "123456". The min keeps substr
                               // from throwing on a short text: with three characters the start
                               // becomes 3 and the result is empty.
                               const std::string tail =
                                   tagText.substr(std::min(kTagTextTailStart, tagText.size()), kTagTextTailLength);
                               c_.Edit5->setText(console::FromWin1252(tail));
                           }));
}

void ListTab::Button21Click()
{
    const auto chosen = console::ChooseSaveName();
    if (!chosen)
        return;
    const std::string path = console::LocalPath(*chosen);
    // Created after the dialog, so a dismissed dialog never enables the cancel button.
    const TransferUnderWay transfer(*this);
    const auto failed = [&](uint8_t err) {
        const bool cancelled = vr52lq::ListTransferCancelled();
        namespace msg = vr52lq::msg;
        QString text = Joined(vr52lq::DownloadFailureLines(err));
        // When a partial file was kept, its path is added to the message, with a wording that
        // tells a cancelled transfer from a failed one.
        const std::string& partial = vr52lq::LastPartialListFile();
        if (!partial.empty())
            text += QLatin1Char('\n') +
                    QString::fromUtf8(cancelled ? msg::kPartialListKeptOnCancel : msg::kPartialListKept) +
                    console::DisplayPath(partial);
        window_.ShowMessage(text);
    };
    RunAction(window_, ListAction(
                           [&](uint8_t& err) {
                               if (vr52lq::DownloadTagList(path, err))
                                   return console::Outcome::Done;
                               failed(err);
                               return console::Outcome::ReportedItself;
                           },
                           [&] {
                               // The grid is cleared only now, so a failed download leaves the
                               // list on screen as it was. It is then filled from the file just
                               // written, through the same checks as a file opened by hand.
                               LIMPA_stGRID(c_.sgCAD);
                               LoadListIntoGrid(window_, c_.sgCAD, path);
                           }));
}

// Sends the chosen file, not the grid: edits made on screen reach the reader only after they are
// saved to a file and that file is picked here.
void ListTab::Button22Click()
{
    const auto path = console::ChooseExistingFile(window_, vr52lq::msg::kFileInvalid);
    if (!path)
        return;
    const TransferUnderWay transfer(*this);
    RunAction(window_, ListAction([&](uint8_t& err) {
                  namespace msg = vr52lq::msg;
                  // A refusal text, when there is one, takes precedence over the error code, and
                  // the lines for `err` are the last resort.
                  if (vr52lq::UploadTagList(vr52lq::kDefaultListAddress, *path, err))
                      window_.ShowMessage(msg::kListWritten);
                  else if (const std::string& refusal = vr52lq::LastListRefusal(); !refusal.empty())
                      window_.ShowMessage(QString::fromUtf8(msg::kTransferFailed) + QLatin1Char('\n') +
                                          QString::fromUtf8(refusal));
                  else
                      window_.ShowMessage(Joined(vr52lq::UploadFailureLines(err)));
                  // Returned on success too, because each branch above has already shown its own
                  // message.
                  return console::Outcome::ReportedItself;
              }));
}
