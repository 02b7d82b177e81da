/*
 * Keeps two Shift-JIS texts in function-local statics, each built on first use: one is returned by
 * reference, the other shown in a message box.
 */
#include "widgets/credit_line.h"

#include "base/shift_jis.h"

const std::string& CreditLineText() {
  // Being static, it outlives the call, so the returned reference stays valid.
  static const std::string text = ShiftJis("制作：トビメク プロジェクト");
  return text;
}

void ShowImpressions(platform::WindowHandle owner) {
  static const std::string text = ShiftJis(
      "今回はこのプログラムを実行してくれてありがとうございますm(_ _)m\n"
      "作るのに時間が掛かった割には寂しい物になりました；；\n"
      "\n"
      " なお！MMXは使ってない（使えない＾＾；）のでメチャメチャ遅いです\n"
      "だから周波数はなるべく早いやつのほうがいいです！\n"
      "PentiumII400Mhzでテストしたらちょっともたつきました；；\n"
      "画面切り替え効果がやはり重いです。");
  platform::ShowMessageBox(owner, text, ShiftJis("感想"), platform::MessageIcon::Information,
                           platform::MessageButtons::Ok);
}
