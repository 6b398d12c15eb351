// A picture of everything the screen can show, for a newcomer and for
// checking the window by eye: text in the eight colours with each attribute,
// Japanese and half-width katakana, the arrow symbols, the 16 graphics
// colours, the line styles, an ellipse and a fill pattern. Typed characters
// appear on the input line, UP and DOWN move the marker, ESC ends it.
#pragma once

namespace tonark {

// Draws the picture and answers keys until ESC; returns the exit status 0.
int RunScreenDemo();

}  // namespace tonark
