#pragma once
// Room on the time axis past the last row of a log that grows: the whole run's view ends at the
// next whole step of the axis after its last row, so that the rows a logger adds next fall inside
// the view for a while and the view (and the curve's columns worked out for it) stays put.

namespace fmc {

// The end of the view of a run from `begin` to `end`: `end` moved on to the next whole multiple,
// counted from `begin`, of a step of the time axis (1, 2, 5, 10, 15, 30 seconds or minutes, 1, 2,
// 3, 6, 12 hours, 1 or 2 days, 1 week and whole weeks doubling on) of at most a 64th of the run.
// `end` itself where it lies on such a multiple, where the run is shorter than 64 seconds, and for
// a run that is not finite or not ordered.
double RunEndWithRoom(double begin, double end);

} // namespace fmc
