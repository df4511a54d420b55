#pragma once

#include <QLoggingCategory>

class QApplication;

// For the benchmarks that measure the program as a person waits, through a real X server. With
// this category's debug messages on (QT_LOGGING_RULES="skillwright.frames.debug=true"), the text
// viewers' frames are logged with the wall-clock time (CLOCK_REALTIME, seconds) at which each was
// handed to the window system:
//
//   frame open T    a viewer about to be shown, made with the first part of its text read
//   frame expose T  the window system asked for its first frame (it is on screen)
//   frame text T    the first frame in which the box's text was drawn
//   frame key T     the first frame drawn after a key press in the box
Q_DECLARE_LOGGING_CATEGORY(frameLog)

// Starts watching the application's text viewers when the category is on; otherwise nothing is
// installed and no viewer's path changes.
void installFrameClockIfLogged(QApplication& app);
