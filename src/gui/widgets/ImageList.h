#pragma once
// The program's image list: eight 16-pixel pictures drawn for Corvane, kept as SVG in the
// resources so that they stay sharp at any screen scale. Slots:
//   0 quit, 1 keyboard shortcuts, 2 autostart, 3 delete, 4 add timer alert, 5 add clock alert,
//   6 alert list, 7 postpone.

#include <QIcon>

constexpr int ImageListCount = 8;

// The picture in that slot; an empty icon for a slot outside 0..7.
QIcon cxImageList1(int slot);

// The icon of a message box of that kind (the names of the desktop's icon theme:
// "dialog-error", "dialog-question", "dialog-warning", "dialog-information"): the theme's own
// where the desktop has an icon theme that holds it, else a picture drawn for Corvane in the
// style of the image list.
QIcon MessageBoxIcon(const QString& themeName);

// The tray icon's picture (drawn for 16 pixels) and the application's icon.
QIcon TrayIconImage();
QIcon ApplicationIconImage();
