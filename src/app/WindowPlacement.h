#pragma once

#include <QSize>

class QAbstractScrollArea;
class QMainWindow;

namespace platform {
class Profile;
}

// The main window's size, place and maximised state, and where its bars are, kept in the
// profile from one run to the next.

// Gives the window what the profile kept; false when it kept nothing (the first start). A place
// that would fall off every screen is brought back onto one.
bool RestoreWindowPlacement(QMainWindow& window, platform::Profile& profile);
void SaveWindowPlacement(const QMainWindow& window, platform::Profile& profile);

// Makes the window larger, never smaller, until the scroll area can show an image of that size
// whole, as far as the available area of its screen allows. A maximised or full-screen window
// stays as it is.
void GrowToShow(QMainWindow& window, const QAbstractScrollArea& view, QSize image);
