#pragma once

// Set once the system asks the program to end (a signal, the end of the desktop session, a lost display). From then
// on no box waits for the user and every question gets its refusing answer (No, キャンセル): the system may not wait
// for the answer, nothing outward may start on the way out, and the ordinary shutdown must still run.
namespace ShutdownState {

enum class OpenBoxes { Close, Leave };

// Close: every open box and dialog returns to its caller. Leave: for the exit of a program whose display is gone,
// where touching a window would only end it again.
void setPending(OpenBoxes boxes = OpenBoxes::Close);
bool pending();
// Forgets the request: for tests that start the program anew in one process.
void clear();

} // namespace ShutdownState
