#pragma once

class QLabel;

// Sizes a label to its caption, then, where the caption would reach into a control
// to its right on the same line or past its parent's right edge, first sets its
// letters a little closer and, only if that is not enough, lowers its font in
// small steps, until it fits. The stand-in faces run a little wider than the
// faces the places were designed for; closer letters keep the caption the size of
// its neighbours.
void fitLabelToRoom(QLabel& label);
