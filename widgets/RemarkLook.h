#pragma once
// The look of a value that comes with a remark (a moisture outside the band where resistance can
// tell): italic, in an amber that stands out from the normal text and keeps a contrast of at
// least 4.5:1 against the background it is drawn on, light or dark.

#include <QColor>
#include <QFont>

// The remark's text colour on `background`: a dark amber on a light background, a light amber on
// a dark one.
QColor RemarkColour(const QColor& background);

// The font of a value with a remark, or without one: only the italic style is set; everything
// else is inherited.
QFont RemarkFont(bool remark);
