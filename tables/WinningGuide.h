#pragma once

#include <QString>

// The winning-numbers guide of the main window's menu: the address of the
// lottery operator's winning-numbers page and the box that shows it.
namespace WinningGuide {

// The operator's web host; the only part of the address that is ours to choose.
inline constexpr char16_t kHost[] = u"www.takarakuji-official.jp";
inline constexpr char16_t kScheme[] = u"http://";
inline constexpr char16_t kPath[] = u"/takarakuji/prize.html";

QString title();
QString address();
// Six lines joined by CR LF, no break after the last; the address alone on the fourth.
QString text();
// Said by screen readers after the text, never shown: closing the box leaves the
// address on the clipboard.
QString spokenNote();

}  // namespace WinningGuide
