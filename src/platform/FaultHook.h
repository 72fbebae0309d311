#pragma once

// Failures forced at one chosen step, for tests and the crash harness: the
// Nth statement run from now fails before it changes anything (as a full
// disk would fail it), or the next file replacement fails. Off unless set;
// each fault fires once.
namespace FaultHook {

// nNth 1 fails the next statement run on any connection; 0 clears.
void FailStatement(int nNth);
// Fails the next ReplaceFile or MoveNewFile.
void FailNextRename();
// Clears both; true when a statement fault was set and has not fired.
bool Clear();

// For the layer: counts one statement started and tells whether it must fail.
bool TakeStatementFault();
// For the layer: tells whether this rename must fail.
bool TakeRenameFault();

} // namespace FaultHook
