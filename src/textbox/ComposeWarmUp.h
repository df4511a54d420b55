#pragma once

class QWidget;

// Qt's compose input context (dead keys and the Compose key where no input method runs) reads the
// locale's compose table, half a megabyte of text, on the first key press a text field receives:
// that key came several milliseconds late, the Enter that runs the main command among them. Once
// `window` has drawn its first frame, the context is handed one key press that composes nothing,
// so that the table is read while nobody is waiting. Once per process; nothing happens where
// another input context (an input method, the offscreen platform's none) is in use.
void warmUpComposeAfterFirstFrame(QWidget& window);
