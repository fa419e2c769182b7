// Stands in for line breaking until it exists: one line over the used
// columns from the first break point to the last, each column placed at
// the widths of the columns before it (2 for an empty one).

#include "column-x-positions.hh"
#include "paper-column.hh"
#include "paper-score.hh"

std::vector<Column_x_positions>
Paper_score::calc_breaking ()
{
  std::vector<Column_x_positions> lines;
  std::vector<long> const &breaks = get_break_indices ();
  if (breaks.empty ())
    return lines;
  std::vector<Grob *> const &cols = get_columns ();
  Column_x_positions line;
  double x = 0.0;
  for (long i = breaks.front (); i <= breaks.back (); i++)
    {
      Paper_column *c = dynamic_cast<Paper_column *> (cols[i]);
      if (!c)
        continue;
      if (i == breaks.front () && i != breaks.back ())
        if (Item *p = c->find_prebroken_piece (RIGHT))
          c = static_cast<Paper_column *> (p);
      if (i == breaks.back () && i != breaks.front ())
        if (Item *p = c->find_prebroken_piece (LEFT))
          c = static_cast<Paper_column *> (p);
      line.cols_.push_back (c);
      line.config_.push_back (x);
      // A column with nothing of its own is 2 staff spaces wide, so that
      // staves show their lines.
      Interval const w = c->extent (c, X);
      x += w.is_empty () ? 2.0 : w.length ();
    }
  lines.push_back (line);
  return lines;
}
