/*
 * Builds books, pages, title blocks and systems by hand, giving them directly the outlines and
 * extents that page layout reads. Each builder hands its object to keep, which holds it against
 * garbage collection until TearDown releases everything, so the returned pointers are good for one
 * test only. A page needs a book first, and staves reads back the lines that system put into its
 * alignment.
 */
#include "pages-fixture.hh"

#include "lookup.hh"
#include "pointer-group-interface.hh"
#include "scheme-test.hh"
#include "skyline-pair.hh"
#include "stencil.hh"

void
Pages_test::SetUp ()
{
}

void
Pages_test::TearDown ()
{
  // Guile counts protections, so an object kept twice is listed twice and has to be released
  // twice.
  for (SCM x : kept_)
    scm_gc_unprotect_object (x);
  kept_.clear ();
}

SCM
Pages_test::keep (SCM x)
{
  kept_.push_back (scm_gc_protect_object (x));
  return x;
}

Paper_book *
Pages_test::book (std::string const &vars)
{
  Paper_book *pb = new Paper_book;
  // A new book protects itself; that hold is given up here and the one from keep takes its place.
  keep (pb->unprotect_self ());
  SCM def = keep (scm ("(vo:make-output-def)"));
  Output_def *paper = unsmob<Output_def> (def);
  // VARS is the inside of a quoted list: "(a . 1) (b . 2)" sets two variables, unevaluated, and
  // the empty default sets none.
  for (SCM v = eval_string ("'(" + vars + ")"); scm_is_pair (v); v = scm_cdr (v))
    paper->set_variable (scm_caar (v), scm_cdar (v));
  pb->paper_ = paper;
  return pb;
}

SCM
Pages_test::page (Paper_book *pb, double paper_height)
{
  SCM p = scm_call_3 (eval_string ("(@ (scm page) make-page)"),
                      pb->self_cell (), scm ("'page-number"), scm_from_int (1));
  set_property (unsmob<Prob> (p), "paper-height", scm_from_double (paper_height));
  return keep (p);
}

SCM
Pages_test::title (double bottom, double top, std::string const &props)
{
  SCM p = eval_string ("(vo:make-prob 'paper-system '() " + props + ")");
  Stencil s (Box (Interval (0, 10), Interval (bottom, top)), scm ("'(x)"));
  set_property (unsmob<Prob> (p), "stencil", s.smobbed_copy ());
  return keep (p);
}

System *
Pages_test::system (std::vector<Line> const &lines, int rank,
                    std::string const &details)
{
  System *sys
    = new System (scm ("(assq-ref all-grob-descriptions 'System)"));
  keep (sys->unprotect_self ());
  Paper_column *col = new Paper_column (
    scm ("(assq-ref all-grob-descriptions 'NonMusicalPaperColumn)"));
  col->set_rank (rank);
  set_property (col, "line-break-system-details", eval_string ("'" + details));
  sys->typeset_grob (col);
  // One column serves as both bounds, here and for every line below.
  sys->set_bound (LEFT, col);
  sys->set_bound (RIGHT, col);
  SCM def = scm ("`((meta . ((name . Line) (class . Spanner)"
                 " (interfaces . (grob-interface spanner-interface)))))");
  Spanner *align = new Spanner (def);
  align->set_parent (sys, Y);
  align->set_parent (sys, X);
  sys->typeset_grob (align);
  set_object (sys, "vertical-alignment", align->self_cell ());
  for (Line const &l : lines)
    {
      Spanner *s = new Spanner (def);
      s->set_parent (align, Y);
      s->set_parent (align, X);
      s->set_bound (LEFT, col);
      s->set_bound (RIGHT, col);
      Box b (Interval (0, 10), Interval (l.bottom, l.top));
      set_property (s, "Y-extent",
                    scm_cons (scm_from_double (l.bottom), scm_from_double (l.top)));
      set_property (s, "vertical-skylines", Skyline_pair (b, X).smobbed_copy ());
      set_property (s, "staff-affinity", l.affinity);
      // A zero offset counts as not given and leaves the property unset.
      if (l.y_offset)
        set_property (s, "Y-offset", scm_from_double (l.y_offset));
      sys->typeset_grob (s);
      Pointer_group_interface::add_grob (align, scm ("'elements"), s);
    }
  return sys;
}

std::vector<Grob *>
Pages_test::staves (System *s)
{
  Grob *align = unsmob<Grob> (get_object (s, "vertical-alignment"));
  return extract_grob_array (align, "elements");
}
