#include "paper-system.hh"

#include "prob.hh"
#include "stencil.hh"
#include "vora-guile.hh"

#include <algorithm>
#include <vector>

Prob *
make_paper_system (SCM immutable)
{
  return new Prob (vo_symbol2scm ("paper-system"), immutable);
}

void
paper_system_set_stencil (Prob *system, Stencil const &stencil)
{
  Stencil s = stencil;
  SCM y = get_property (system, "Y-extent");
  if (is_number_pair (y))
    {
      Box b = s.extent_box ();
      b[Y] = Interval (scm_to_double (scm_car (y)),
                            scm_to_double (scm_cdr (y)));
      s = Stencil (b, s.expr ());
    }
  set_property (system, "stencil", s.smobbed_copy ());
}

namespace
{
// Deeper than any drawing; a cyclic expression ends here, within the
// stack of a small thread.
int const max_depth = 1000;

struct Found
{
  SCM entry;
  Offset at;
};

void
collect (SCM expr, Offset at, std::vector<Found> *out, int depth)
{
  for (; scm_is_pair (expr) && depth < max_depth; depth++)
    {
      SCM head = scm_car (expr);
      if (scm_is_eq (head, vo_symbol2scm ("combine-stencil")))
        {
          walk_list (scm_cdr (expr), [&] (SCM part) {
            collect (part, at, out, depth + 1);
          });
          return;
        }
      if (scm_is_eq (head, vo_symbol2scm ("translate-stencil")))
        {
          // Too short a form holds no footnotes.
          SCM rest = scm_cdr (expr);
          if (!scm_is_pair (rest) || !scm_is_pair (scm_cdr (rest)))
            return;
          SCM const off = scm_car (rest);
          if (is_number_pair (off))
            at += Offset (scm_to_double (scm_car (off)),
                          scm_to_double (scm_cdr (off)));
          expr = scm_cadr (rest);
          continue;
        }
      if (scm_is_eq (head, vo_symbol2scm ("footnote")))
        out->push_back ({scm_cdr (expr), at});
      return;
    }
}

SCM
entries_of (std::vector<Found> const &found)
{
  SCM out = SCM_EOL;
  for (auto i = found.rbegin (); i != found.rend (); ++i)
    out = scm_cons (i->entry, out);
  return out;
}
} // namespace

SCM
get_footnotes (SCM expr)
{
  std::vector<Found> found;
  collect (expr, Offset (), &found, 0);
  return entries_of (found);
}

SCM
get_footnotes_in_reading_order (SCM expr)
{
  std::vector<Found> found;
  collect (expr, Offset (), &found, 0);
  // Rows from the top, each from left to right; a row holds what stands
  // less than half a line (1.5 staff spaces) below its first entry, so
  // that a raised part of a line stays in it.
  std::stable_sort (found.begin (), found.end (),
                    [] (Found const &a, Found const &b) {
                      return a.at[Y] > b.at[Y];
                    });
  for (auto row = found.begin (); row != found.end ();)
    {
      auto end = row;
      while (end != found.end () && row->at[Y] - end->at[Y] < 1.5)
        ++end;
      std::stable_sort (row, end, [] (Found const &a, Found const &b) {
        return a.at[X] < b.at[X];
      });
      row = end;
    }
  return entries_of (found);
}
