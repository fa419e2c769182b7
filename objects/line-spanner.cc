/*
 * Computes where the two ends of a line lie and then draws it with its symbols and arrowheads.
 * calc_bound_info turns the nested bound-details into one flat alist for one end, holding X, Y,
 * stencil and the style keys; print reads the two alists through left-bound-info and
 * right-bound-info. New entries are put in front of the alist, so lookups find them before older
 * ones with the same key. X is measured from the reference point shared by the line and its
 * bounds. Y is measured from the grob stored under common-Y, or from the line itself when that key
 * is absent, and print must resolve both ends to one frame before it joins them.
 */
#include "line-spanner.hh"

#include "axis-group-interface.hh"
#include "font-interface.hh"
#include "grob-array.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "line-interface.hh"
#include "note-column.hh"
#include "output-def.hh"
#include "paper-column.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stencil.hh"
#include "system.hh"
#include "text-interface.hh"
#include "warn.hh"

#include <cmath>

namespace
{
SCM
key (char const *name)
{
  return scm_from_utf8_symbol (name);
}

// A missing key gives the empty list, which the callers' tests for number, markup, pair or smob
// reject, so absent settings fall through to the defaults.
SCM
assq_ref (SCM alist, char const *name)
{
  return robust_assq_ref (key (name), alist, SCM_EOL);
}

// Just the literal #t counts; other values that Scheme treats as true, such as a number, do not
// switch a flag on.
bool
is_true (SCM alist, char const *name)
{
  return scm_is_eq (assq_ref (alist, name), SCM_BOOL_T);
}

double
real_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

// The sub-alist NAME of `bound-details'; #f when absent or not a list.
SCM
details_of (SCM bound_details, char const *name)
{
  // An empty list passes as present. A `left' set to '() therefore blocks the fallback to
  // `default', while a missing one does not.
  SCM const sub = robust_assq_ref (key (name), bound_details, SCM_BOOL_F);
  return scm_ilength (sub) >= 0 ? sub : SCM_BOOL_F;
}

// The nearest grob from G up its vertical parents that is a spanner.
Spanner *
parent_spanner (Grob *g)
{
  for (; g; g = g->get_parent (Y))
    if (Spanner *s = dynamic_cast<Spanner *> (g))
      return s;
  return nullptr;
}

// Needs the layout for fonts and markup settings. Without one the result is the empty list, which
// print treats as no symbol.
SCM
interpret (Spanner *me, SCM markup)
{
  if (!me->layout ())
    return SCM_EOL;
  return Text_interface::interpret_markup (
    me->layout ()->self_cell (), Font_interface::text_font_alist_chain (me),
    markup);
}

// Maps -1, 0 and 1 to the left edge, centre and right edge. For an extent of 2 to 6, these give
// (2*2 + 0*6)/2 = 2, (2 + 6)/2 = 4 and (0*2 + 2*6)/2 = 6.
double
attach_point (Interval const &ext, int attach)
{
  return ((1 - attach) * ext[LEFT] + (1 + attach) * ext[RIGHT]) / 2;
}
} // namespace

// Settles the details for the end DIR in stages: choose the sub-alist, turn text into a stencil,
// then fill in X and Y where the user gave no number. Returns the empty list if the bound is
// missing or if no note can be found for a broken end; in the latter case the spanner has also
// been killed, so callers must check that it is still live.
SCM
Line_spanner::calc_bound_info (Spanner *me, Direction dir)
{
  Item *bound = me->get_bound (dir);
  if (!bound)
    return SCM_EOL;
  Item *other = me->get_bound (-dir);
  // The same reference point that print derives from both bounds, so the X values of the two
  // separate calls can be compared directly.
  Grob *commonx = other ? bound->common_refpoint (other, X) : bound;
  commonx = me->common_refpoint (commonx, X);
  // A bound that is a prebroken piece lies at a line break, so this end is where the line is cut
  // and not where its object stands.
  bool const broken = bound->break_status_dir () != CENTER;

  SCM const bd = get_property (me, "bound-details");
  SCM details = details_of (bd, dir == LEFT ? "left" : "right");
  if (broken)
    {
      // The broken settings go first and so win over plain ones with the same key, while keys they
      // leave out still come from the plain list. With left-broken padding 1 and left padding 2
      // plus an arrow, the end gets padding 1 and the arrow.
      SCM const extra
        = details_of (bd, dir == LEFT ? "left-broken" : "right-broken");
      // A broken sub-alist without a plain one stands alone; with neither,
      // the default serves as on an unbroken end.
      if (scm_is_pair (extra))
        details = scm_append (scm_list_2 (
          extra, scm_is_false (details) ? SCM_EOL : details));
    }
  if (scm_is_false (details))
    {
      details = details_of (bd, "default");
      if (scm_is_false (details))
        details = SCM_EOL;
    }

  SCM const text = assq_ref (details, "text");
  // Goes in front of any stencil entry already in the details, so text takes precedence over it.
  if (Text_interface::is_markup (text))
    details = scm_acons (key ("stencil"), interpret (me, text), details);

  // A numeric X from the user is kept as it is, and the attachment keys below then have no effect.
  if (!scm_is_number (assq_ref (details, "X")))
    {
      SCM const a = assq_ref (details, "attach-dir");
      // The range test comes before the conversion, since scm_to_int raises an error on values it
      // cannot represent. Anything but an exact -1, 0 or 1 means the centre; even 1.0 does, being
      // inexact.
      int const attach = scm_is_exact_integer (a)
                             && scm_is_signed_integer (a, -1, 1)
                           ? scm_to_int (a)
                           : 0;
      Grob *target = bound;
      // At a cut end the line can stop at the outermost note column of this piece instead of at
      // the break: the first column on the left, the last on the right.
      if (is_true (details, "end-on-note") && broken)
        if (Grob_array *cols
            = unsmob<Grob_array> (get_object (me, "note-columns")))
          if (!cols->empty ())
            target = dir == LEFT ? cols->grob (0) : cols->grob (cols->size () - 1);
      Interval const ext
        = has_interface<Paper_column> (target)
            ? Axis_group_interface::generic_bound_extent (target, commonx, X)
            : robust_relative_extent (target, commonx, X);
      double x = attach_point (ext, attach);
      // Accidentals belong to the note column, which is looked for as the X parent of the target.
      // The extent of the accidentals then replaces that of the target, with the same attach
      // direction.
      Grob *xparent = target->get_parent (X);
      if (Grob *acc = xparent ? Note_column::accidentals (xparent) : nullptr)
        if (is_true (details, "end-on-accidental"))
          x = attach_point (robust_relative_extent (acc, commonx, X), attach);
      // Tested after the accidentals, so the dot decides when both flags are set and both objects
      // exist.
      if (Grob *dots = unsmob<Grob> (get_object (target, "dot")))
        if (is_true (details, "start-at-dot"))
          x = attach_point (robust_relative_extent (dots, commonx, X), attach);
      details = scm_acons (key ("X"), vo_from_double (x), details);
    }

  // A numeric Y from the user ends the work here: extra-dy is not added and no common-Y is stored,
  // so print takes the number as relative to the line itself.
  if (scm_is_number (assq_ref (details, "Y")))
    return details;

  double const extra = real_or (get_property (me, "extra-dy"), 0);
  double y = 0;
  // An unbroken end points at the vertical centre of its bound. The height is relative to the
  // common grob, which is stored with it so that print can convert later.
  if (!broken)
    {
      // Grobs outside any system share no reference point.
      Grob *common = me->common_refpoint (bound, Y);
      Interval const ext = bound->extent (common, Y);
      y = ext.is_empty () ? 0 : ext.center ();
      if (common)
        details = scm_acons (key ("common-Y"), common->self_cell (), details);
    }
  else if (scm_is_eq (get_property (me, "simple-Y"), SCM_BOOL_T))
    {
      // Every piece takes the height of the real outer end: the first piece's left bound or the
      // last piece's right bound. The pieces thus stay at the height of the whole line instead of
      // sloping towards a note on another line. A spanner without broken siblings uses its own
      // bound.
      Spanner *orig = dynamic_cast<Spanner *> (me->original ());
      Spanner *piece = orig && !orig->broken_intos ().empty ()
                         ? (dir == LEFT ? orig->broken_intos ().front ()
                                        : orig->broken_intos ().back ())
                         : me;
      if (Item *b = piece->get_bound (dir))
        {
          Grob *common = piece->common_refpoint (b, Y);
          Interval const ext = b->extent (common, Y);
          y = ext.is_empty () ? 0 : ext.center ();
        }
    }
  else
    {
      // The line aims at a note on another system. Walk outwards in direction DIR until a piece
      // has a bound that is not at a break; that bound is the note.
      Spanner *neighbor = me->broken_neighbor (dir);
      Item *next = neighbor ? neighbor->get_bound (dir) : nullptr;
      // Across lines without notes (a glissando through skips), the
      // note is on a line further on.
      while (next && next->break_status_dir () != CENTER
             && (neighbor = neighbor->broken_neighbor (dir)))
        next = neighbor->get_bound (dir);
      if (!next || next->break_status_dir () != CENTER)
        {
          programming_error ("no note heads for the line spanner on neighbor"
                             " line? Confused.");
          // Without a target there is no slope to draw. Killing the spanner here is why print
          // tests is_live after it has read both bound infos.
          me->suicide ();
          return SCM_EOL;
        }
      // Distances between systems say nothing about the slope, so the note's height is taken
      // within its own staff-level spanner, and that spanner's piece on the present line is then
      // used as the origin.
      Spanner *parent = parent_spanner (next);
      Interval const next_ext = next->extent (parent, Y);
      double const c = next_ext.is_empty () ? 0 : next_ext.center ();
      // Walks back from the note's line towards this one, until the piece shares a system with the
      // line being drawn or the pieces run out.
      Spanner *here = parent ? parent->broken_neighbor (-dir) : nullptr;
      while (here && here->get_system () != me->get_system ())
        here = here->broken_neighbor (-dir);
      if (here)
        {
          // Moves the height from the frame of HERE to that of the line. With the note at 2, HERE
          // at -5 and the line at -4, y is 2 - 5 + 4 = 1. No common-Y is stored, which tells print
          // that the value is already relative to the line.
          Grob *common = me->common_refpoint (here, Y);
          y = c + here->relative_coordinate (common, Y)
              - me->relative_coordinate (common, Y);
        }
      else
        {
          programming_error ("next-bound's parent doesn't extend to this line");
          // Without a piece on this line, heights are compared as if both systems had the same
          // origin.
          System *ns = next->get_system ();
          System *ms = me->get_system ();
          y = c + (parent && ns ? parent->relative_coordinate (ns, Y) : 0)
              - (ms ? me->relative_coordinate (ms, Y) : 0);
        }
    }
  // Each end takes half of extra-dy, with opposite signs. A value of 1 lowers the left end by 0.5
  // and raises the right by 0.5, so the rise grows by 1 and the middle stays put.
  y += static_cast<int> (dir) * extra / 2;
  return scm_acons (key ("Y"), vo_from_double (y), details);
}

VO_MAKE_SCHEME_CALLBACK (Line_spanner, calc_left_bound_info, 1);
SCM
Line_spanner::calc_left_bound_info (SCM smob)
{
  Spanner *me = vo_smob_arg<Spanner> (smob, 1, "Line_spanner::calc_left_bound_info");
  return calc_bound_info (me, LEFT);
}

VO_MAKE_SCHEME_CALLBACK (Line_spanner, calc_right_bound_info, 1);
SCM
Line_spanner::calc_right_bound_info (SCM smob)
{
  Spanner *me = vo_smob_arg<Spanner> (smob, 1, "Line_spanner::calc_right_bound_info");
  return calc_bound_info (me, RIGHT);
}

// Adds the grob's own text property as the left symbol. It yields to a stencil from bound-details
// and is left out at a cut left end, so the text is not repeated at the start of continuation
// lines.
VO_MAKE_SCHEME_CALLBACK (Line_spanner, calc_left_bound_info_and_text, 1);
SCM
Line_spanner::calc_left_bound_info_and_text (SCM smob)
{
  Spanner *me = vo_smob_arg<Spanner> (
    smob, 1, "Line_spanner::calc_left_bound_info_and_text");
  SCM info = calc_bound_info (me, LEFT);
  SCM const text = get_property (me, "text");
  Item *left = me->get_bound (LEFT);
  SCM const st = assq_ref (info, "stencil");
  if (Text_interface::is_markup (text) && left
      && left->break_status_dir () == CENTER
      && (scm_is_null (st) || scm_is_false (st)))
    info = scm_acons (key ("stencil"), interpret (me, text), info);
  return info;
}

// Compares the staff symbols of the two bounds. A missing or non-musical bound counts as not
// crossing.
VO_MAKE_SCHEME_CALLBACK (Line_spanner, calc_cross_staff, 1);
SCM
Line_spanner::calc_cross_staff (SCM smob)
{
  Spanner *me = unsmob<Spanner> (smob);
  if (!me)
    return SCM_BOOL_F;
  Item *l = me->get_bound (LEFT);
  Item *r = me->get_bound (RIGHT);
  if (!l || !r)
    return SCM_BOOL_F;
  if (scm_is_eq (get_property (l, "non-musical"), SCM_BOOL_T)
      || scm_is_eq (get_property (r, "non-musical"), SCM_BOOL_T))
    return SCM_BOOL_F;
  return scm_from_bool (Staff_symbol_referencer::get_staff_symbol (l)
                        != Staff_symbol_referencer::get_staff_symbol (r));
}

// Works in the shared frame of both ends and shifts the result back to the line's own origin at
// the end. The order matters: slope first, then padding, then symbols, then the line shortened to
// clear them.
VO_MAKE_SCHEME_CALLBACK (Line_spanner, print, 1);
SCM
Line_spanner::print (SCM smob)
{
  Spanner *me = vo_smob_arg<Spanner> (smob, 1, "Line_spanner::print");
  // In this mode the Y values are used as they stand, and the conversion to and from the vertical
  // reference point is skipped at both places below.
  bool const simple
    = scm_is_eq (get_property (me, "simple-Y"), SCM_BOOL_T)
      && !scm_is_eq (get_property (me, "cross-staff"), SCM_BOOL_T);
  // Must be read before the is_live test, since computing the bound infos can kill the spanner.
  Drul_array<SCM> info (get_property (me, "left-bound-info"),
                        get_property (me, "right-bound-info"));
  if (!me->is_live ())
    return SCM_EOL;
  Item *lb = me->get_bound (LEFT);
  Item *rb = me->get_bound (RIGHT);
  if (!lb || !rb)
    return SCM_EOL;
  Grob *commonx = me->common_refpoint (lb->common_refpoint (rb, X), X);

  Drul_array<Offset> pt;
  Drul_array<double> gap;
  Drul_array<bool> arrow;
  Drul_array<Stencil const *> stencil;
  Drul_array<Grob *> ref;
  // Font size works in sixths of a doubling: 6 gives a factor of 2, and -6 gives 0.5.
  double const magstep
    = std::pow (2.0, real_or (get_property (me, "font-size"), 0) / 6);
  for (Direction d : {LEFT, RIGHT})
    {
      pt[d] = Offset (real_or (assq_ref (info[d], "X"), 0),
                      real_or (assq_ref (info[d], "Y"), 0));
      gap[d] = real_or (assq_ref (info[d], "padding"), 0);
      arrow[d] = is_true (info[d], "arrow");
      stencil[d] = unsmob<Stencil> (assq_ref (info[d], "stencil"));
      Grob *c = unsmob<Grob> (assq_ref (info[d], "common-Y"));
      ref[d] = c ? c : me;
    }
  // The ends may be measured from different grobs, so each is moved to the common one before
  // heights are subtracted.
  Grob *commony = ref[LEFT]->common_refpoint (ref[RIGHT], Y);
  if (!simple)
    for (Direction d : {LEFT, RIGHT})
      pt[d][Y] += ref[d]->relative_coordinate (commony, Y);

  // The pair gives the part of the whole rise that this piece covers. With heights 0 and 4 and the
  // pair (0.25 . 0.75), the left end becomes 0 + 0.25*4 = 1 and the right 4 - 0.25*4 = 3. The
  // default 0 and 1 change nothing.
  SCM const ne = get_property (me, "normalized-endpoints");
  double a = 0, b = 1;
  if (scm_is_pair (ne) && scm_is_real (SCM_CAR (ne)) && scm_is_real (SCM_CDR (ne)))
    {
      a = scm_to_double (SCM_CAR (ne));
      b = scm_to_double (SCM_CDR (ne));
    }
  // Taken before either end moves, because both corrections need the full rise.
  double const rise = pt[RIGHT][Y] - pt[LEFT][Y];
  pt[LEFT][Y] += a * rise;
  pt[RIGHT][Y] -= (1 - b) * rise;

  Offset const dz = pt[RIGHT] - pt[LEFT];
  Offset const u = dz.direction ();
  if (gap[LEFT] + gap[RIGHT] > dz.length ())
    return SCM_EOL;

  Stencil line;
  for (Direction d : {LEFT, RIGHT})
    {
      // Padding runs along the line and inwards: the sign of D moves the left end forwards and the
      // right end back.
      pt[d] -= static_cast<int> (d) * gap[d] * magstep * u;
      if (stencil[d])
        {
          Stencil s = *stencil[d];
          s.translate (pt[d]);
          SCM const ay = assq_ref (info[d], "stencil-align-dir-y");
          if (scm_is_number (ay))
            {
              s = *stencil[d];
              s.translate_axis (pt[d][X], X);
              s.align_to (Y, scm_to_double (ay));
            }
          // The offset grows with the font size, as the padding does.
          SCM const off = assq_ref (info[d], "stencil-offset");
          if (is_number_pair (off))
            s.translate (Offset (scm_to_double (SCM_CAR (off)),
                                 scm_to_double (SCM_CDR (off)))
                         * magstep);
          line.add_stencil (s);
        }
    }
  // A vertical line has no room beside its symbols to give.
  if (std::fabs (u[X]) >= 1e-9)
    for (Direction d : {LEFT, RIGHT})
      if (stencil[d] && !stencil[d]->is_empty (X))
        pt[d] += u * (stencil[d]->extent (X)[-d] / u[X]);

  // The stroke stops short of an arrowed end, by distances that scale with the staff space. The
  // arrowheads themselves are given the unshortened points.
  Offset const as = u * Staff_symbol_referencer::staff_space (me);
  Offset const s = arrow[LEFT] ? pt[LEFT] + 1.4 * as : pt[LEFT];
  Offset const e = arrow[RIGHT] ? pt[RIGHT] - 0.55 * as : pt[RIGHT];
  // Once symbols, padding and arrows have used up the horizontal room, the stroke and arrowheads
  // are dropped and the symbols remain.
  if (e[X] > s[X])
    {
      line.add_stencil (Line_interface::line (me, s, e));
      line.add_stencil (Line_interface::arrows (me, pt[LEFT], pt[RIGHT],
                                                arrow[LEFT], arrow[RIGHT]));
    }
  // A stencil is expected relative to its own grob, so the shared origin is taken out again.
  line.translate (Offset (-me->relative_coordinate (commonx, X),
                          simple ? 0 : -me->relative_coordinate (commony, Y)));
  return line.smobbed_copy ();
}

ADD_INTERFACE (Line_spanner,
               "Generic line drawn between two objects, e.g., for use with glissandi.\n"
               "\n"
               "@code{bound-details} is a nested alist.  It's possible to specify settings for the sub-properties: @code{left}, @code{left-broken}, @code{right} and @code{right-broken}.\n"
               "\n"
               "Values for the following keys may be set:\n"
               "@table @code\n"
               "@item Y\n"
               "Sets the Y@tie{}coordinate of the end point, in staff-spaces offset from the staff center line.  By default, it is the center of the bound object, so a glissando points to the vertical center of the note head.  For horizontal spanners, such as text spanners and trill spanners, it is hardcoded to 0.\n"
               "@item attach-dir\n"
               "Determines where the line starts and ends in the X@tie{}direction, relative to the bound object. So, a value of -1 (or @code{LEFT}) makes the line start/end at the left side of the note head it is attached to.\n"
               "@item X\n"
               "This is the absolute X@tie{}coordinate of the end point. Usually computed on the fly.\n"
               "@item stencil\n"
               "Line spanners may have symbols at the beginning or end, which is contained in this sub-property.  For internal use.\n"
               "@item text\n"
               "This is a markup that is evaluated to yield the stencil.\n"
               "@item stencil-align-dir-y\n"
               "@itemx stencil-offset\n"
               "Without setting one of these, the stencil is simply put at the end-point, centered on the line, as defined by the @code{X} and @code{Y} sub-properties.  Setting @code{stencil-align-dir-y} moves the symbol at the edge vertically relative to the end point of the line.  With @code{stencil-offset}, expecting a number pair, the stencil is moved along the X@tie{}axis according to the first value, the second value moves the stencil along the Y@tie{}axis.\n"
               "@item arrow\n"
               "Produces an arrowhead at the end-points of the line.\n"
               "@item padding\n"
               "Controls the space between the specified end point of the line and the actual end.  Without padding, a glissando would start and end in the center of each note head.\n"
               "@end table",
               "bound-details extra-dy gap left-bound-info note-columns"
               " right-bound-info simple-Y thickness to-barline ");
