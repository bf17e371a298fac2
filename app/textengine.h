#pragma once

// Picks how the windows' texts are drawn; called before the application is
// made. On Windows that is GDI, as Qt 6.4 does by itself: Qt 6.8 would take
// DirectWrite, whose fonts and metrics the fixed control sizes were never
// measured with, and which finds no Arial under Wine. A platform the user
// names (QT_QPA_PLATFORM, or -platform) is kept. Elsewhere it does nothing.
void chooseTextEngine();
