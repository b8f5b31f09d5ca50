#include "controls/TooltipTiming.h"

TipStep NextTipStep(TipPhase phase, TipEvent event) {
    switch (phase) {
    case TipPhase::Away:
        if (event == TipEvent::MoveOver) return {TipPhase::Waiting, TipAction::StartWait};
        break;
    case TipPhase::Waiting:
        if (event == TipEvent::MoveOff) return {TipPhase::Away, TipAction::CancelWait};
        if (event == TipEvent::Press) return {TipPhase::Spent, TipAction::CancelWait};
        if (event == TipEvent::WaitEnded) return {TipPhase::Shown, TipAction::Show};
        break;
    case TipPhase::Shown:
        if (event == TipEvent::MoveOff) return {TipPhase::Away, TipAction::Hide};
        if (event == TipEvent::Press || event == TipEvent::ShownLongEnough) return {TipPhase::Spent, TipAction::Hide};
        break;
    case TipPhase::Spent:
        if (event == TipEvent::MoveOff) return {TipPhase::Away, TipAction::None};
        break;
    }
    return {phase, TipAction::None};
}
