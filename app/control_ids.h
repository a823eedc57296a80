// The control ids of both windows' components, by which the windows' code and the tests find them. They start
// above the dialog manager's IDOK and IDCANCEL, so that Escape finds no button; each window numbers its
// components in creation order.
#pragma once

namespace form1_ids {

inline constexpr int kFilesList = 100;
inline constexpr int kImage1 = 101;
inline constexpr int kBitBtn1 = 102;
inline constexpr int kBitBtn2 = 103;
inline constexpr int kLabel1 = 104;
inline constexpr int kCestaEdit = 105;
inline constexpr int kSpeedButton1 = 106;
inline constexpr int kStartEdit = 107;
inline constexpr int kBCButton1 = 108;

}  // namespace form1_ids

namespace about_ids {

inline constexpr int kRichMemo1 = 100;
inline constexpr int kBitBtn1 = 101;

}  // namespace about_ids

// The application's error box, a dialog whose buttons have the dialog manager's own ids IDOK and IDABORT.
namespace error_box_ids {

inline constexpr int kIcon = 100;
inline constexpr int kText = 101;

}  // namespace error_box_ids
