/*
 * Maps a Verdict to its fixed Portuguese word; Interrupted and any value outside the cases reach
 * the last return.
 */
#include "station/plan_run.h"

namespace vr52lq {

const char* VerdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Approved:
        return "APROVADO";
    case Verdict::Failed:
        return "REPROVADO";
    case Verdict::Interrupted:
        break;
    }
    return "INTERROMPIDO";
}

} // namespace vr52lq
