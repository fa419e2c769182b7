// Spacing one line of columns, and pricing every line between two
// breakpoints.

#include "column-x-positions.hh"

#include "paper-column.hh"
#include "simple-spacer.hh"
#include "spaceable-grob.hh"
#include "warn.hh"

#include <algorithm>
#include <limits>

namespace
{
constexpr double infinity = std::numeric_limits<double>::infinity ();

bool
is_loose (Grob *g)
{
  return scm_is_pair (get_object (g, "between-cols"));
}

Paper_column *
maybe_find_prebroken_piece (Paper_column *c, Direction d)
{
  if (Item *p = c->find_prebroken_piece (d))
    return static_cast<Paper_column *> (p);
  return c;
}

Paper_column *
column (std::vector<Grob *> const &cols, vsize i)
{
  return static_cast<Paper_column *> (cols[i]);
}

bool
is_forced_break (Grob *col)
{
  return scm_is_eq (get_property (col, "line-break-permission"),
                    vo_symbol2scm ("force"));
}

void
add_keep_inside_rods (Simple_spacer *spacer, Interval const &keep, int k,
                      int last)
{
  if (keep.is_empty ())
    return;
  spacer->add_rod (k, last, keep[RIGHT]);
  spacer->add_rod (0, k, -keep[LEFT]);
}
} // namespace

double
Line_forces::operator() (vsize start, vsize end) const
{
  if (start >= rows_.size () || end <= start)
    return infinity;
  std::vector<double> const &row = rows_[start];
  vsize const k = end - start - 1;
  return k < row.size () ? row[k] : infinity;
}

Column_description
get_column_description (std::vector<Grob *> const &cols, vsize i,
                        bool line_starter)
{
  Paper_column *col = column (cols, i);
  if (line_starter)
    col = maybe_find_prebroken_piece (col, RIGHT);

  Column_description description;
  for (vsize k = i + 1; k < cols.size (); k++)
    if (!is_loose (cols[k]))
      {
        description.spring_ = Spaceable_grob::get_spring (col, cols[k]);
        break;
      }
  if (i + 1 < cols.size ())
    if (Item *end_piece = column (cols, i + 1)->find_prebroken_piece (LEFT))
      description.end_spring_ = Spaceable_grob::get_spring (col, end_piece);

  for (SCM s = Spaceable_grob::get_minimum_distances (col); scm_is_pair (s);
       s = scm_cdr (s))
    {
      SCM const entry = scm_car (s);
      Paper_column *other
        = scm_is_pair (entry) ? unsmob<Paper_column> (scm_car (entry)) : nullptr;
      if (!other)
        {
          programming_error (
            "minimum-distances holds an object that is not a paper column");
          continue;
        }
      int const rank = other->get_rank ();
      auto const found = std::lower_bound (
        cols.begin () + i, cols.end (), rank, [] (Grob *c, int r) {
          return static_cast<Paper_column *> (c)->get_rank () < r;
        });
      if (found == cols.end ()
          || static_cast<Paper_column *> (*found)->get_rank () != rank)
        continue;
      Rod_description const rod {vsize (found - cols.begin ()),
                                 scm_to_double (scm_cdr (entry))};
      if (*found == other)
        description.rods_.push_back (rod);
      else
        description.end_rods_.push_back (rod);
    }

  if (!line_starter
      && scm_is_eq (get_property (col, "keep-inside-line"), SCM_BOOL_T))
    description.keep_inside_line_ = col->extent (col, X);
  description.break_permission_ = get_property (col, "line-break-permission");
  return description;
}

Column_x_positions
get_line_configuration (std::vector<Grob *> const &columns, double line_len,
                        double indent, bool ragged)
{
  Column_x_positions ret;
  vsize const n = columns.size ();
  ret.cols_.push_back (maybe_find_prebroken_piece (column (columns, 0), RIGHT));
  for (vsize i = 1; i + 1 < n; i++)
    {
      if (is_loose (columns[i]))
        ret.loose_cols_.push_back (column (columns, i));
      else
        ret.cols_.push_back (column (columns, i));
    }
  ret.cols_.push_back (
    maybe_find_prebroken_piece (column (columns, n - 1), LEFT));

  std::vector<Grob *> const cols (ret.cols_.begin (), ret.cols_.end ());
  Simple_spacer spacer;
  std::vector<Column_description> descriptions;
  for (vsize k = 0; k + 1 < cols.size (); k++)
    {
      descriptions.push_back (get_column_description (cols, k, k == 0));
      spacer.add_spring (descriptions.back ().spring_);
    }
  int const last = int (cols.size ()) - 1;
  for (vsize k = 0; k < descriptions.size (); k++)
    {
      for (Rod_description const &rod : descriptions[k].rods_)
        spacer.add_rod (int (k), int (rod.r_), rod.dist_);
      add_keep_inside_rods (&spacer, descriptions[k].keep_inside_line_, int (k),
                            last);
    }

  spacer.solve (line_len, ragged);
  ret.force_ = spacer.force_penalty (ragged);
  ret.config_ = spacer.spring_positions ();
  for (double &x : ret.config_)
    x += indent;

  ret.satisfies_constraints_ = spacer.fits ();
  for (vsize i = 1; i + 1 < ret.cols_.size (); i++)
    if (is_forced_break (ret.cols_[i]))
      ret.satisfies_constraints_ = false;
  return ret;
}

Line_forces
get_line_forces (std::vector<Grob *> const &columns, double line_len,
                 double indent, bool ragged)
{
  std::vector<Grob *> cols;
  for (Grob *c : columns)
    if (!is_loose (c) || Paper_column::is_breakable (c))
      cols.push_back (c);
  if (cols.empty ())
    return Line_forces ();

  std::vector<vsize> breaks;
  breaks.push_back (0);
  for (vsize i = 1; i + 1 < cols.size (); i++)
    if (Paper_column::is_breakable (cols[i]))
      breaks.push_back (i);
  if (cols.size () > 1)
    breaks.push_back (cols.size () - 1);

  std::vector<Column_description> descriptions (cols.size ());
  for (vsize i = 1; i + 1 < cols.size (); i++)
    descriptions[i] = get_column_description (cols, i, false);

  Line_forces forces (breaks.size ());
  for (vsize b = 0; b + 1 < breaks.size (); b++)
    {
      vsize const s = breaks[b];
      descriptions[s] = get_column_description (cols, s, true);
      for (vsize c = b + 1; c < breaks.size (); c++)
        {
          vsize const t = breaks[c];
          Simple_spacer spacer;
          for (vsize k = s; k + 2 <= t; k++)
            spacer.add_spring (descriptions[k].spring_);
          spacer.add_spring (descriptions[t - 1].end_spring_);
          for (vsize k = s; k < t; k++)
            {
              Column_description const &d = descriptions[k];
              for (Rod_description const &rod : d.rods_)
                if (rod.r_ < t)
                  spacer.add_rod (int (k - s), int (rod.r_ - s), rod.dist_);
              for (Rod_description const &rod : d.end_rods_)
                if (rod.r_ == t)
                  spacer.add_rod (int (k - s), int (t - s), rod.dist_);
              add_keep_inside_rods (&spacer, d.keep_inside_line_, int (k - s),
                                    int (t - s));
            }
          spacer.solve (b ? line_len : line_len - indent, ragged);
          if (!spacer.fits ())
            {
              forces.append (b, c == b + 1 ? -200000.0 : infinity);
              break;
            }
          forces.append (b, spacer.force_penalty (ragged));
          if (is_forced_break (cols[t]))
            break;
        }
    }
  return forces;
}
