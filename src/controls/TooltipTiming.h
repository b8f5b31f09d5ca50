// When a skinned control's tooltip shows and goes. The wait starts as the
// pointer comes over the control; the tip shows when the wait ends with the
// pointer still there and goes by itself after a while, at a press, or as the
// pointer leaves. Gone by itself or by a press, it shows again only once the
// pointer has left and come back. Every step follows an event of the
// pointer or one of the two timers: nothing polls while the pointer rests.
#pragma once

enum class TipPhase { Away, Waiting, Shown, Spent };
enum class TipEvent { MoveOver, MoveOff, Press, WaitEnded, ShownLongEnough };
// What the window does on the step: Show also starts the time the tip stays.
enum class TipAction { None, StartWait, CancelWait, Show, Hide };

struct TipStep {
    TipPhase phase;
    TipAction action;
};

TipStep NextTipStep(TipPhase phase, TipEvent event);
