// The end of a game: scoring the cleared table, entering a ranked result with the name the
// player types, and the question whether to play again. These are the last steps of the
// game scene; the game scene hands over to them when the table is empty.
#pragma once

class Game;

// Called by the play step in the pass that took the last pair: stops the clock, scores the
// game and either moves on to name entry (a ranked result) or announces the points and
// moves on to the continue question.
void EndOfPlay(Game& game);

// The game scene's steps from 6 on: name entry set-up, waiting for "ＯＫ", the continue
// question.
void ResultSteps(Game& game);
