#pragma once
// The vertical place of the labels' texts on an elastic container, one rule
// for a row of labels: a label that shows its box (a frame, a filled
// background) has its text in the middle of it, and every label on its row
// has its text on that same line, so that a caption reads with the box it
// names; the labels of a row without such a box draw their texts from the
// top, whatever their horizontal alignment. Labels centred both ways,
// aligned to the bottom, or showing a picture keep what the window gave
// them.

class QLabel;

namespace elastic {

class Elastic;

void AlignLabelRows(Elastic& c);
// Whether a label shows its box (a frame, a filled background, a border),
// not only its text.
bool ShowsItsBox(const QLabel* l);

}  // namespace elastic
