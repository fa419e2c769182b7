/*
 * Breaks the whole book into its ideal lines first, then packs those systems onto the fewest
 * pages. The configuration must be set before the pieces are broken, and a failure yields the
 * empty list instead of pages.
 */
#include "minimal-page-breaking.hh"
#include "phase-timer.hh"

#include "international.hh"
#include "warn.hh"

Minimal_page_breaking::Minimal_page_breaking (Paper_book *pb)
  : Page_breaking (pb, nullptr, nullptr)
{
}

SCM
Minimal_page_breaking::solve ()
{
  vsize const end = last_break_position ();
  Phase_timer::mark ("line breaking");
  message (_ ("Calculating line breaks..."));
  set_to_ideal_line_configuration (0, end);
  break_into_pieces (0, end, current_configuration (0));

  message (_ ("Calculating page breaks..."));
  Page_spacing_result const res
    = pack_systems_on_least_pages (0, first_page_number ());
  SCM const pages = make_pages (res.systems_per_page_, systems ());
  return failed () ? SCM_EOL : pages;
}
