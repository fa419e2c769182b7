/*
 * Answers what kind of column a grob is, how wide its break-aligned parts are and how close two
 * columns may stand, and draws a column's rank, time and distances. The predicates are static and
 * read the properties of a grob afresh. Spanners enter through internal_set_as_bound_of_spanner,
 * which lists them under bounded-by-me; before_line_breaking strikes dead ones from that list, and
 * is_used takes a remaining entry as a sign that the column is needed. print stands apart:
 * print_init registers it with Scheme by hand.
 */
#include "paper-column.hh"
#include "vora-guile-macros.hh"

#include "bar-line.hh"
#include "font-interface.hh"
#include "font-metric.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "line-interface.hh"
#include "lookup.hh"
#include "moment.hh"
#include "output-def.hh"
#include "pointer-group-interface.hh"
#include "separation-item.hh"
#include "skyline-pair.hh"
#include "spring.hh"
#include "spanner.hh"
#include "system.hh"
#include "text-interface.hh"

#include <cstdio>

bool
Paper_column::internal_set_as_bound_of_spanner (Spanner *s, Direction)
{
  // The spanner decides first, and a refusal leaves bounded-by-me untouched; otherwise the column
  // would count as used on behalf of a spanner that was turned away.
  bool const ok = s->accepts_as_bound_paper_column (this);
  if (ok)
    Pointer_group_interface::add_grob (this, vo_symbol2scm ("bounded-by-me"),
                                       s);
  return ok;
}

Moment
Paper_column::when_mom (Grob *me)
{
  return robust_scm2moment (get_property (me, "when"), Moment (0));
}

bool
Paper_column::is_musical (Grob *me)
{
  // A missing duration and one of zero both make the column non-musical.
  Moment const *m = unsmob<Moment> (get_property (me, "shortest-starter-duration"));
  return m && m->to_bool ();
}

bool
Paper_column::is_breakable (Grob *me)
{
  return scm_is_symbol (get_property (me, "line-break-permission"));
}

bool
Paper_column::is_page_breakable (Grob *me)
{
  return is_breakable (me)
         && scm_is_symbol (get_property (me, "page-break-permission"));
}

namespace
{
bool
has_grobs (Grob *me, SCM sym)
{
  // Reads the object without Pointer_group_interface::get_grob_array, which would make an empty
  // group just by being asked.
  Grob_array *a = unsmob<Grob_array> (me->internal_get_object (sym));
  return a && !a->empty ();
}
} // namespace

bool
Paper_column::is_used (Grob *me)
{
  if (has_grobs (me, vo_symbol2scm ("elements"))
      || has_grobs (me, vo_symbol2scm ("bounded-by-me"))
      || is_breakable (me))
    return true;
  if (scm_is_eq (get_property (me, "used"), SCM_BOOL_T))
    return true;
  SCM labels = get_property (me, "labels");
  return scm_is_pair (labels);
}

bool
Paper_column::is_extraneous_column_from_ligature (Grob *me)
{
  if (!is_musical (me))
    return false;
  // The answer is true when the elements hold rhythmic heads but none of them has this column as
  // its own. SEEN keeps a column without heads from passing, and one head that still stands here
  // is enough for false.
  bool seen = false;
  for (Grob *g : extract_grob_array (me, "elements"))
    {
      if (!g || !g->internal_has_interface (vo_symbol2scm ("rhythmic-head-interface")))
        continue;
      Item *it = to_item (g);
      if (it && it->get_column () == me)
        return false;
      seen = true;
    }
  return seen;
}

Interval
Paper_column::get_interface_extent (Grob *me, SCM iface, Axis a)
{
  // Starts from the point 0 and not from an empty interval, so the result contains 0: extents (1,
  // 2) and (1, 3) give (0, 3), and no match gives (0, 0). Extents are taken relative to the grob
  // itself, so its offset within the column doesn't count.
  Interval ext (0, 0);
  for (Grob *g : extract_grob_array (me, "elements"))
    if (g && g->internal_has_interface (iface))
      ext.unite (robust_relative_extent (g, g, a));
  return ext;
}

namespace
{
bool
is_break_alignment (Grob *g)
{
  return g && g->internal_has_interface (vo_symbol2scm ("break-alignment-interface"));
}

bool
is_bar_line (Grob *g)
{
  return g && Bar_line::non_empty_barline (g);
}
} // namespace

Interval
Paper_column::break_align_width (Grob *me, SCM align_syms)
{
  Grob *p = me->get_parent (X);
  if (scm_is_symbol (align_syms))
    align_syms = scm_list_1 (align_syms);
  // C and the extent returned below are both measured against P, so callers can use either result
  // alike.
  double const c = me->relative_coordinate (p, X);
  if (is_musical (me))
    {
      me->programming_error ("tried to get break-align-width of a musical column");
      return Interval (c, c);
    }
  SCM const elts = vo_symbol2scm ("elements");
  // Symbols are tried in the order given, and the first that finds a grob decides. With (staff-bar
  // clef) a non-empty bar line gives its extent and clefs aren't looked at; when nothing matches,
  // the result is the zero-width interval at C.
  for (SCM s = align_syms; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM sym = scm_car (s);
      Grob *found = nullptr;
      if (scm_is_eq (sym, vo_symbol2scm ("staff-bar")))
        found = Pointer_group_interface::find_grob (me, elts, is_bar_line);
      else if (scm_is_eq (sym, vo_symbol2scm ("break-alignment")))
        found = Pointer_group_interface::find_grob (me, elts, is_break_alignment);
      else
        for (Grob *g : extract_grob_array (me, "elements"))
          if (g && scm_is_eq (get_property (g, "break-align-symbol"), sym)
              && !g->extent (g, X).is_empty ())
            {
              found = g;
              break;
            }
      if (found)
        return found->extent (p, X);
    }
  return Interval (c, c);
}

double
Paper_column::minimum_distance (Grob *left, Grob *right)
{
  // Slots are named after the grob, not the direction faced: the LEFT slot holds the side of LEFT
  // that looks right, the RIGHT slot the side of RIGHT that looks left. A grob without skylines
  // leaves its slot as constructed here.
  Drul_array<Skyline> skys {Skyline (RIGHT), Skyline (LEFT)};
  if (Skyline_pair const *sp
      = unsmob<Skyline_pair> (get_property (left, "horizontal-skylines")))
    skys[LEFT] = (*sp)[RIGHT];
  if (Skyline_pair const *sp
      = unsmob<Skyline_pair> (get_property (right, "horizontal-skylines")))
    skys[RIGHT] = (*sp)[LEFT];
  // Must follow the assignment above, which would overwrite what is merged. The local copy
  // changes, not the skyline in the property.
  skys[RIGHT].merge (Separation_item::conditional_skyline (right, left));
  return std::max (0.0, skys[LEFT].distance (skys[RIGHT]));
}

VO_MAKE_SCHEME_CALLBACK (Paper_column, before_line_breaking, 1);
SCM
Paper_column::before_line_breaking (SCM grob)
{
  Paper_column *me = unsmob<Paper_column> (grob);
  if (!me)
    vo_wrong_smob_arg (Grob::is_smob, grob, 1,
                       "Paper_column::before_line_breaking");
  // Spanners may have died since they were added; left in place, they would make is_used see a
  // non-empty group.
  if (Grob_array *ga = unsmob<Grob_array> (get_object (me, "bounded-by-me")))
    ga->filter ([] (Grob const *g) { return g && g->is_live (); });
  return SCM_UNSPECIFIED;
}

namespace
{
// TEXT as markup in the column's text fonts; empty without a layout.
Stencil
column_text (Grob *me, std::string const &text)
{
  Output_def *layout = me->layout ();
  if (!layout)
    return Stencil ();
  SCM const s = Text_interface::interpret_markup (
    layout->self_cell (), Font_interface::text_font_alist_chain (me),
    scm_from_utf8_string (text.c_str ()));
  Stencil const *st = unsmob<Stencil> (s);
  return st ? *st : Stencil ();
}
} // namespace

SCM Paper_column::print_proc;

SCM
Paper_column::print (SCM grob)
{
  Paper_column *me = unsmob<Paper_column> (grob);
  if (!me)
    vo_wrong_smob_arg (Grob::is_smob, grob, 1, "Paper_column::print");

  // Every text and the head first: markup may raise, and nothing built
  // may be left behind.
  char buf[64];
  std::snprintf (buf, sizeof buf, "%d", me->get_rank ());
  Stencil rank = column_text (me, buf);
  Moment const *when = unsmob<Moment> (get_property (me, "when"));
  Stencil const moment = column_text (me, when ? when->to_string () : "?/?");
  struct Arrow
  {
    double distance;
    Stencil text;
  };
  std::vector<Arrow> ideal;
  for (SCM s = get_object (me, "ideal-distances"); scm_is_pair (s);
       s = scm_cdr (s))
    {
      SCM const entry = scm_car (s);
      // The pairs of the two lists are built the other way round: here the spring comes first and
      // the grob second, in minimum-distances the grob first and the number second. Entries of
      // another shape are skipped.
      Spring const *sp = scm_is_pair (entry) ? unsmob<Spring> (scm_car (entry))
                                             : nullptr;
      Grob *other = sp ? unsmob<Grob> (scm_cdr (entry)) : nullptr;
      if (!other || !other->get_system ())
        continue;
      std::snprintf (buf, sizeof buf, "%5.2lf", sp->distance ());
      ideal.push_back ({sp->distance (), column_text (me, buf)});
    }
  std::vector<Arrow> minimum;
  for (SCM s = get_object (me, "minimum-distances"); scm_is_pair (s);
       s = scm_cdr (s))
    {
      SCM const entry = scm_car (s);
      if (!scm_is_pair (entry) || !scm_is_real (scm_cdr (entry)))
        continue;
      Grob *other = unsmob<Grob> (scm_car (entry));
      // Stricter than for springs, which ask for some line: the rod must end on this column's own
      // line. Two columns on no line also match.
      if (!other || other->get_system () != me->get_system ())
        continue;
      double const d = scm_to_double (scm_cdr (entry));
      std::snprintf (buf, sizeof buf, "%5.2lf", d);
      minimum.push_back ({d, column_text (me, buf)});
    }
  Stencil head;
  if (!minimum.empty () || !ideal.empty ())
    if (Font_metric *f = Font_interface::get_default_font (me))
      head = f->find_by_name ("arrowheads.open.01");

  rank.scale (1.2, 1.4);
  rank.add_at_edge (Y, DOWN, moment, 0.1);
  Stencil label = rank;
  label.align_to (X, LEFT);
  label.translate_axis (-0.1, X);
  // After this the label stands on Y 0, clear of the line drawn from -1 down to -8.
  label.align_to (Y, DOWN);

  Stencil line = Lookup::filled_box (Box (Interval (0, 0.02), Interval (-8, -1)));
  // Springs in blue, their texts above, then the rods in red, their
  // texts below; both share the counter.
  int j = 0;
  auto add_arrow = [&] (Arrow &a, double top, Direction text_side) {
    j++;
    Stencil arrow_head = head;
    arrow_head.scale (1, 1.66);
    double const hw = arrow_head.extent (X).length ();
    a.text.scale (1, 1.1);
    double const th = a.text.extent (Y).length ();
    double const tw = a.text.extent (X).length ();
    a.text.align_to (Y, -text_side);
    // J starts at 1 and isn't reset between the two loops, so rods continue the count of the
    // springs. With texts 1 high, two springs lie at -4 and -5.5, and the first rod, as number 3,
    // at -3 - 1.5 * 3 = -7.5.
    double const y = top - (th + 0.15 + 0.35) * j;
    Stencil arrow = Line_interface::make_line (0.1, Offset (0, y),
                                               Offset (a.distance, y));
    arrow.add_stencil (arrow_head.translated (Offset (a.distance, y)));
    // Centres the text on the shaft without its head: distance 10, text 2 and head 1 leave (10 - 2
    // - 1) * 0.5 = 3.5 on both sides.
    arrow.add_stencil (a.text.translated (
      Offset ((a.distance - tw - hw) * 0.5, y + double (text_side) * 0.15)));
    return arrow;
  };
  for (Arrow &a : ideal)
    line.add_stencil (add_arrow (a, -2.5, UP).in_color (0.2, 0.4, 1));
  for (Arrow &a : minimum)
    line.add_stencil (add_arrow (a, -3, DOWN).in_color (1, 0.25, 0.25));
  label.add_stencil (line);
  return label.smobbed_copy ();
}

namespace
{
void
print_init ()
{
  std::string const name = mangle_cxx_identifier ("Paper_column::print");
  Paper_column::print_proc = scm_c_define_gsubr (
    name.c_str (), 1, 0, 0, VO_SUBR (Paper_column::print));
  vo_note_native_callback (Paper_column::print_proc,
                           VO_SUBR (Paper_column::print), 1, 0);
  vo_add_function_documentation (
    Paper_column::print_proc, name, "",
    "Optional stencil for @code{PaperColumn} or@code{NonMusicalPaperColumn}.\n"
    "Draws the @code{rank number} of each column, its moment in time, a blue"
    " arrow showing the ideal distance, and a red arrow showing the minimum"
    " distance between columns.");
  scm_c_export (name.c_str (), nullptr);
}

// Hands print_init over during static initialization; the name built there serves both the
// definition and the export, which must agree.
Scm_init_func_adder const print_adder (print_init);
} // namespace

ADD_INTERFACE (Paper_column,
               "@code{Paper_column} objects form the top-most X@tie{}parents"
               " for items.  There are two types of columns: musical and"
               " non-musical, to which musical and non-musical objects are"
               " attached respectively.  The spacing engine determines the"
               " X@tie{}positions of these objects.\n"
               "\n"
               "They are numbered, the first (leftmost) is column@tie{}0."
               "  Numbering happens before line breaking, and columns are not"
               " renumbered after line breaking.  Since many columns go"
               " unused, you should only use the rank field to get ordering"
               " information.  Two adjacent columns may have non-adjacent"
               " numbers.",
               "between-cols bounded-by-me full-measure-extra-space"
               " grace-spacing labels line-break-system-details"
               " line-break-penalty line-break-permission maybe-loose"
               " page-break-penalty page-break-permission page-turn-penalty"
               " page-turn-permission rhythmic-location"
               " shortest-playing-duration shortest-starter-duration spacing"
               " used when ");
