#pragma once

class MemoBox;
class QWidget;

// For the benchmarks that measure the program as a person waits, through a real X server: when
// SKILLWRIGHT_FRAME_CLOCK is set, the window's frames are reported on standard error with the
// wall-clock time (CLOCK_REALTIME, seconds) at which each was handed to the window system:
//
//   frame open T    the window made, with the first part of its text read (when asked)
//   frame expose T  the window system asked for its first frame (it is on screen)
//   frame text T    the first frame in which the box's text was drawn
//   frame key T     the first frame drawn after a key press in the box
//
// Without the variable nothing is installed and the window's paths stay as they are.
void reportFramesIfAsked(QWidget& window, MemoBox& box);
