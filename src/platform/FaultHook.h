#pragma once

// Failures forced at one chosen step, for tests and the crash harness: the
// Nth statement run from now fails before it changes anything (as a full
// disk would fail it), or the next file replacement fails. Off unless set;
// each fault fires once. A run counts when it starts, on any connection.
namespace FaultHook {

// The statement runs that count towards a statement fault.
enum class Runs
{
    Every,  // every statement run
    Writing // runs of statements that write to a file: reads and transaction control do not count
};

// nNth 1 fails the next counted run; 0 clears.
void FailStatement(int nNth, Runs runs = Runs::Every);
// Fails the next ReplaceFile or MoveNewFile.
void FailNextRename();
// Clears both; true when a statement fault was set and has not fired.
bool Clear();

// For the layer: whether a statement fault is waiting to fire.
bool StatementFaultSet();
// For the layer: counts a statement run starting, of a statement that writes
// or not, and tells whether it must fail.
bool TakeStatementFault(bool bWriting);
// For the layer: tells whether this rename must fail.
bool TakeRenameFault();

} // namespace FaultHook
