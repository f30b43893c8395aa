#pragma once
// The web build's game loop (BrowserLoop.cpp): the page calls each frame, so main returns
// while the game goes on.
namespace sr {

// Whether the page is running a session's frames: then main's return is not the end.
bool BrowserLoopRunning();
// Tells the page the game ended, with its exit code (Module.onGameExit).
void TellPageTheGameEnded(int code);

}  // namespace sr
