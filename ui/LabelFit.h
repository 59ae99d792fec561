#pragma once

class QLabel;

// Sizes a label to its caption, then, where the caption would reach into a control
// to its right on the same line or past its parent's right edge, lowers the font
// in small steps until it fits (never below a readable size). The stand-in faces
// run a little wider than the faces the places were designed for.
void fitLabelToRoom(QLabel& label);
