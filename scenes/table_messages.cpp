/*
 * Builds the banner's texts in Shift-JIS and starts the banner on them with one fixed style, so
 * that only text and period differ between messages.
 */
#include "scenes/table_messages.h"

#include "base/shift_jis.h"
#include "game/game.h"

void AnnounceOnBanner(Game& game, const std::string& text, std::uint32_t period) {
  BannerStyle style;
  style.textColour = MakeColour(0, 0, 0);
  style.centered = true;
  style.wrap = false;
  style.shadow = false;
  style.shadowColour = MakeColour(0, 0, 0);
  style.shadowOffset = 2;
  style.spacing = 0;
  style.invalidate = true;
  style.antialiased = true;
  style.highResolution = true;
  game.banner.Show(period, text, style);
}

std::string ReadyMessage() { return ShiftJis("ゲーム準備完了しました..."); }
std::string StartMessage() { return ShiftJis("ゲームスタート！！"); }
std::string HitMessage(std::int32_t cardsLeft) {
  // The number needs no conversion, as ASCII digits are the same bytes in Shift-JIS.
  return ShiftJis("あたり～、あと") + std::to_string(cardsLeft) + ShiftJis("枚！！");
}
std::string ClearedMessage() { return ShiftJis("おめでとうございます、ゲームクリア！"); }
std::string MissMessage() { return ShiftJis("はずれ～"); }
