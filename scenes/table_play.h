// Play on the laid-out table: what the pending click does. A click on a face-down card
// turns it; the second card of an attempt is a hit (the pair is darkened and taken) or a
// miss (both stay face up until the next click on a card). Counters and banner follow.
#pragma once

class Game;

// Handles the pending table click, if any, and consumes it. A click on the open card of
// the current attempt stays pending and changes nothing. When the last pair has been
// taken, hands over to the end of play in the same call.
void PlayPendingClick(Game& game);
