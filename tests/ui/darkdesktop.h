#pragma once

// The palette a dark desktop hands to Qt: Adwaita dark, as Qt's GTK platform
// theme passes it on. Set as the application's palette before any window is
// made, it shows whether the windows keep their own look.

#include <QPalette>

QPalette darkDesktopPalette();
