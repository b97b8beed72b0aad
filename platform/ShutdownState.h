#pragma once

// Set once the system asks the program to end (a signal, the end of the desktop session). From then on no box
// waits for the user: the system may not wait for the answer, and the ordinary shutdown must still run.
namespace ShutdownState {

void setPending();
bool pending();
// Forgets the request: for tests that start the program anew in one process.
void clear();

} // namespace ShutdownState
