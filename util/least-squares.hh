#ifndef LEAST_SQUARES_HH
#define LEAST_SQUARES_HH

#include "offset.hh"

#include <vector>

// The line y = coef x + offset closest to POINTS.
void minimise_least_squares (double *coef, double *offset,
                             std::vector<Offset> const &points);

#endif // LEAST_SQUARES_HH
