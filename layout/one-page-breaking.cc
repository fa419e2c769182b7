/*
 * Breaks the whole book into its ideal lines, places them on one very tall page, and then cuts the
 * paper height down to the content. The tall height is set while the base is being constructed,
 * and solve replaces it after the page is made. The bottom of the content is measured in two ways,
 * from the drawn heights and from the spacing asked for below the last staff, and the larger one
 * counts. The finished page is told its new bottom edge too.
 */
#include "one-page-breaking.hh"
#include "phase-timer.hh"

#include "international.hh"
#include "output-def.hh"
#include "paper-book.hh"
#include "paper-score.hh"
#include "prob.hh"
#include "stencil.hh"
#include "system.hh"
#include "warn.hh"

#include <algorithm>
#include <vector>

namespace
{
// So tall that every line fits on the one page.  Set before the base
// reads the paper: every height of the solve sees it.
Paper_book *
with_tall_paper (Paper_book *pb)
{
  if (pb && pb->paper_)
    pb->paper_->set_variable (vo_symbol2scm ("paper-height"),
                              scm_from_int (1000000));
  return pb;
}

double
real_or_zero (SCM x)
{
  return scm_is_real (x) ? scm_to_double (x) : 0.0;
}
} // namespace

// Ragged whatever the paper says: stretched over the tall page the
// lines would stand far apart, and the fitted height with them.
One_page_breaking::One_page_breaking (Paper_book *pb)
  : Page_breaking (with_tall_paper (pb), nullptr, nullptr)
{
  set_ragged ();
}

SCM
One_page_breaking::read_spacing_alist (SCM spec, SCM key)
{
  // By hand: a paper variable may hold anything, an improper list too.
  for (SCM s = spec; scm_is_pair (s); s = SCM_CDR (s))
    {
      // The first entry with the key decides: if its value is no number the result is 0, and later
      // entries with that key are not looked at. Elements that are not pairs are passed over.
      SCM const entry = SCM_CAR (s);
      if (scm_is_pair (entry) && scm_is_eq (SCM_CAR (entry), key))
        return scm_is_number (SCM_CDR (entry)) ? SCM_CDR (entry)
                                               : scm_from_int (0);
    }
  return scm_from_int (0);
}

SCM
One_page_breaking::solve ()
{
  Phase_timer::mark ("line breaking");
  message (_ ("Calculating line breaks..."));
  vsize const end = last_break_position ();
  set_to_ideal_line_configuration (0, end);
  break_into_pieces (0, end, current_configuration (0));

  message (_ ("Fitting music on 1 page..."));
  Page_spacing_result const res
    = space_systems_on_n_pages (0, 1, first_page_number ());
  SCM const pages = make_pages (res.systems_per_page_, systems ());
  if (failed ())
    return SCM_EOL;
  Prob *page = scm_is_pair (pages) ? unsmob<Prob> (scm_car (pages)) : nullptr;
  Output_def *paper = book_ ? book_->paper_ : nullptr;
  if (!page || !paper)
    return pages;

  std::vector<double> offsets;
  SCM max_offset = scm_from_int (0);
  for (SCM s = get_property (page, "configuration"); scm_is_pair (s);
       s = scm_cdr (s))
    if (scm_is_real (scm_car (s)))
      {
        offsets.push_back (scm_to_double (scm_car (s)));
        if (scm_is_true (scm_gr_p (scm_car (s), max_offset)))
          max_offset = scm_car (s);
      }

  // Heights go in the order of the system specs, one for each broken line of a score and one for
  // each title, so that index j means the same line here as in the offsets.
  std::vector<double> heights;
  for (System_spec const &spec : system_specs ())
    if (spec.pscore_)
      {
        if (System *root = spec.pscore_->root_system ())
          for (Spanner *line : root->broken_intos ())
            heights.push_back (line->extent (line, Y).length ());
      }
    else if (spec.prob_)
      {
        Stencil const *st = unsmob<Stencil> (get_property (spec.prob_, "stencil"));
        heights.push_back (st ? st->extent (Y).length () : 0.0);
      }

  SCM const last_bottom = paper->c_variable ("last-bottom-spacing");
  // The bottom is the lowest reach, not that of the last line: offsets 5 and 40 with heights 50
  // and 12 give 55, and padding of 1 makes it 56.
  double content_bottom = 0;
  for (vsize j = 0; j < std::min (offsets.size (), heights.size ()); j++)
    content_bottom = std::max (content_bottom, offsets[j] + heights[j]);
  content_bottom += scm_to_double (
    read_spacing_alist (last_bottom, vo_symbol2scm ("padding")));

  // The distance is counted from the last line's lowest staff, so a negative lower extent moves
  // the bottom down. Offset 40, distances 12 and 8, and extent -20 give 40 + 12 + 20 = 72.
  double spacing_bottom
    = scm_to_double (max_offset)
      + std::max (scm_to_double (read_spacing_alist (
                    last_bottom, vo_symbol2scm ("basic-distance"))),
                  scm_to_double (read_spacing_alist (
                    last_bottom, vo_symbol2scm ("minimum-distance"))));
  SCM const lines = get_property (page, "lines");
  if (scm_is_pair (lines))
    if (Prob *last = unsmob<Prob> (scm_car (scm_last_pair (lines))))
      {
        SCM const ext = get_property (last, "staff-refpoint-extent");
        if (scm_is_pair (ext) && scm_is_real (scm_car (ext)))
          spacing_bottom -= scm_to_double (scm_car (ext));
      }

  double const content = std::max (spacing_bottom, content_bottom);
  Stencil const *foot_st = unsmob<Stencil> (get_property (page, "foot-stencil"));
  double const foot = foot_st ? foot_st->extent (Y).length () : 0.0;
  double const bottom = real_or_zero (paper->c_variable ("bottom-margin"));
  // Margins of 10 each, content 72 and a foot of 5 give a height of 97, and so a bottom edge of
  // 87.
  double const height
    = (real_or_zero (paper->c_variable ("top-margin")) + bottom)
      + (content + foot);
  paper->set_variable (vo_symbol2scm ("paper-height"), vo_from_double (height));
  set_property (page, "bottom-edge", vo_from_double (height - bottom));
  return pages;
}
