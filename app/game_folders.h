// Where the game works. Started in a folder that holds the artwork (res/), it works there.
// Otherwise, when it is installed, it works in the player's own folder for it (created
// when missing), which holds the ranking, and reads the artwork from the installed data
// folder. When neither has the artwork it stays where it was started, so that the start-up
// check reports the missing files.
#pragma once

// Decides, enters the chosen working directory and points "res" at the artwork. Runs
// before anything reads a file of the game (the ranking is read when the Game is made).
void ChooseGameFolders();
