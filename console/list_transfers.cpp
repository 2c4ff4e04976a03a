#include <QLineEdit>
#include <QProgressBar>

#include <algorithm>

#include "list_files.h"
#include "messages.h"
#include "reader_commands.h"
#include "tag_list_transfer.h"
#include "text_edge.h"
#include "tform1.h"

using namespace list_tab;

namespace {

constexpr std::size_t kTagTextTailStart = 4; // the last six of the ten characters
constexpr std::size_t kTagTextTailLength = 6;

// The transfers move ggAND for as long as this lives. The window is blocked
// during a transfer, so the gauge is repainted at once rather than queued.
class GaugeFollowsTransfer {
public:
    explicit GaugeFollowsTransfer(QProgressBar* gauge)
    {
        vr52lq::SetListProgress([gauge](int position, int maximum) {
            // A list of no records is a finished transfer, not an unknown one
            // (a range of 0..0 would turn the bar into a busy indicator).
            if (maximum <= 0) {
                gauge->setRange(0, 1);
                gauge->setValue(1);
            } else {
                gauge->setRange(0, maximum);
                gauge->setValue(std::clamp(position, 0, maximum));
            }
            gauge->repaint();
        });
    }
    ~GaugeFollowsTransfer() { vr52lq::SetListProgress({}); }
    GaugeFollowsTransfer(const GaugeFollowsTransfer&) = delete;
    GaugeFollowsTransfer& operator=(const GaugeFollowsTransfer&) = delete;
};

TForm1::Action ListAction()
{
    TForm1::Action action;
    action.openFailureText = vr52lq::msg::kOpenFailPortaSerial;
    action.openFailure = TForm1::OpenFailure::Box;
    action.busy = true;
    return action;
}

} // namespace

void TForm1::Button15Click()
{
    std::string tagText;
    RunAction(
        ListAction(),
        [&](uint8_t& err) {
            int32_t tagNumber = 0;
            return vr52lq::CmdReadTag(false, tagText, tagNumber, err);
        },
        [&] {
            const std::string tail = tagText.substr(std::min(kTagTextTailStart, tagText.size()), kTagTextTailLength);
            Edit5->setText(console::FromWin1252(tail));
        });
}

void TForm1::Button21Click()
{
    const auto chosen = ChooseSaveName(*this);
    if (!chosen)
        return;
    const std::string path = LocalPath(*chosen);
    GaugeFollowsTransfer gauge(ggAND);
    RunAction(
        ListAction(), [&](uint8_t& err) { return vr52lq::DownloadTagList(path, err); },
        [&] {
            LIMPA_stGRID(sgCAD);
            LoadListIntoGrid(*this, path);
        },
        [&] {
            QString text = QString::fromUtf8(vr52lq::msg::kTransferFailed);
            const std::string& partial = vr52lq::LastPartialListFile();
            if (!partial.empty())
                text += QLatin1Char('\n') + QString::fromUtf8(vr52lq::msg::kPartialListKept) + DisplayPath(partial);
            ShowMessage(text);
        });
}

void TForm1::Button22Click()
{
    const auto path = ChooseExistingFile(*this, vr52lq::msg::kFileInvalid);
    if (!path)
        return;
    GaugeFollowsTransfer gauge(ggAND);
    RunAction(
        ListAction(), [&](uint8_t& err) { return vr52lq::UploadTagList(vr52lq::kDefaultListAddress, *path, err); },
        [&] { ShowMessage(vr52lq::msg::kListWritten); }, [&] { ShowMessage(vr52lq::msg::kTransferFailed); });
}
