/*
 * Places the groups of a break alignment in a row along X and derives the anchors by which other
 * grobs line up with them. Positioning sorts the groups by break-align symbol, turns neighbouring
 * non-empty groups into offsets through the left one's space-alist, then shifts the row so that a
 * chosen point lands on the alignment's origin. The aligned callbacks condense a group's elements
 * into an anchor, an alignment and a visibility. The alignable callbacks search the same ordered
 * list for a group and read its anchor, so a change to the ordering affects both sides.
 */
#include "break-alignment-interface.hh"
#include "vora-guile-macros.hh"

#include "align-interface.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "pointer-group-interface.hh"
#include "warn.hh"

#include <cmath>
#include <string>

// VO_MAKE_SCHEME_CALLBACK for a callback that shares its name with a
// C++ overload: the one-argument form is picked by its type.
#define MAKE_OVERLOADED_CALLBACK(TYPE, FUNC)                                   \
  SCM TYPE::FUNC##_proc;                                                       \
  static void TYPE##_##FUNC##_init_functions ()                                \
  {                                                                            \
    std::string const name = mangle_cxx_identifier (#TYPE "::" #FUNC);        \
    constexpr SCM (*f) (SCM) = &TYPE::FUNC;                                    \
    TYPE::FUNC##_proc = scm_c_define_gsubr (                                   \
      name.c_str (), 1, 0, 0, VO_SUBR (f));              \
    vo_note_native_callback (TYPE::FUNC##_proc, VO_SUBR (f), 1, 0);            \
    vo_add_function_documentation (TYPE::FUNC##_proc, name, "", "");          \
    scm_c_export (name.c_str (), nullptr);                                     \
  }                                                                            \
  static Scm_init_func_adder const TYPE##_##FUNC##_init_adder (                \
    TYPE##_##FUNC##_init_functions)

namespace
{
// The largest vsize, which no group index reaches, so comparing an index with it is false as long
// as no edge has been found.
constexpr vsize no_edge = vsize (-1);

bool
is_real (SCM x)
{
  return scm_is_real (x);
}

double
real_or (SCM x, double fallback)
{
  return is_real (x) ? scm_to_double (x) : fallback;
}

// The break-align symbol of the last item of G that has one, else '().
SCM
group_symbol (Grob *g)
{
  Grob_vector const &elts = extract_grob_array (g, "elements");
  for (vsize i = elts.size (); i-- > 0;)
    {
      SCM const s = get_property (elts[i], "break-align-symbol");
      if (scm_is_symbol (s))
        return s;
    }
  return SCM_EOL;
}
} // namespace

void
Break_alignment_interface::add_element (Grob *me, Grob *toadd)
{
  Align_interface::add_element (me, toadd);
}

// The break direction runs from -1 to 1, so adding 1 picks entry 0, 1 or 2 of the vector. A
// missing or short vector gives #f, which ordered_elements takes as "keep the order as it is".
SCM
Break_alignment_interface::break_align_order (Item *me)
{
  SCM const orders = get_property (me, "break-align-orders");
  if (!scm_is_vector (orders) || scm_c_vector_length (orders) < 3)
    return SCM_BOOL_F;
  return scm_c_vector_ref (orders, me->break_status_dir () + 1);
}

// With an order, the result holds just the elements whose symbol the order lists; the others are
// dropped and so are never positioned. Elements sharing a symbol come out last first: clef A, bar,
// clef B under the order (clef bar) gives B, A, bar.
std::vector<Grob *>
Break_alignment_interface::ordered_elements (Grob *me)
{
  std::vector<Grob *> elts = extract_grob_array (me, "elements");
  Item *it = dynamic_cast<Item *> (me);
  SCM const order = it ? break_align_order (it) : SCM_BOOL_F;
  if (scm_is_false (order))
    return elts;
  std::vector<Grob *> ret;
  for (SCM o = order; scm_is_pair (o); o = scm_cdr (o))
    {
      SCM const sym = scm_car (o);
      for (vsize i = elts.size (); i-- > 0;)
        {
          Grob *g = elts[i];
          if (g && scm_is_eq (sym, get_property (g, "break-align-symbol")))
            {
              ret.push_back (g);
              // Removing the match from this local copy keeps a symbol repeated in the order from
              // adding the element twice. Walking downwards keeps the indices still to be visited
              // valid.
              elts.erase (elts.begin () + i);
            }
        }
    }
  return ret;
}

// Works in two passes, because the shift of the row is known only after all offsets are. Each
// entry of offsets is the distance from the previous group's reference point to this one's.
VO_MAKE_SCHEME_CALLBACK (Break_alignment_interface, calc_positioning_done, 1);
SCM
Break_alignment_interface::calc_positioning_done (SCM smob)
{
  Grob *grob = vo_smob_arg<Grob> (
    smob, 1, "Break_alignment_interface::calc_positioning_done");
  Item *me = dynamic_cast<Item *> (grob);
  // Set before any extent is asked for, so code that checks the property during the work below
  // already finds it done.
  set_property (grob, "positioning-done", SCM_BOOL_T);

  std::vector<Grob *> const elems = ordered_elements (grob);
  vsize const count = elems.size ();
  std::vector<Interval> ext;
  for (Grob *g : elems)
    ext.push_back (g->extent (g, X));
  std::vector<double> offsets (count, 0.0);
  vsize edge = no_edge;
  double extra_right_space = 0.0;

  // Empty groups take no part in spacing. Their offset stays 0, so they end up at the reference
  // point of the group before them.
  vsize idx = 0;
  while (idx < count && ext[idx].is_empty ())
    idx++;
  while (idx < count)
    {
      vsize next = idx + 1;
      while (next < count && ext[next].is_empty ())
        next++;
      Grob *l = elems[idx];
      Grob *r = next < count ? elems[next] : nullptr;

      SCM alist = SCM_EOL;
      Grob_vector const &items = extract_grob_array (l, "elements");
      // The last element with a proper, non-empty space-alist speaks for the whole group. The
      // left-edge test comes first so that the element supplying the list is tested too.
      for (vsize i = items.size (); i-- > 0;)
        {
          Grob *elt = items[i];
          if (edge == no_edge
              && scm_is_eq (get_property (elt, "break-align-symbol"),
                            vo_symbol2scm ("left-edge")))
            edge = idx;
          SCM const l_alist = get_property (elt, "space-alist");
          if (scm_is_pair (l_alist) && scm_is_true (scm_list_p (l_alist)))
            {
              alist = l_alist;
              break;
            }
        }

      // The last non-empty group is spaced against the symbol right-edge. That also keeps the
      // assignment below from storing an index past the end, since next equals count only in this
      // case.
      SCM const rsym = r ? group_symbol (r) : vo_symbol2scm ("right-edge");
      if (scm_is_eq (rsym, vo_symbol2scm ("left-edge")))
        edge = next;

      // An entry has the form (symbol type . distance), so the cadr is the type and the cddr the
      // number. Without a usable entry the defaults, extra-space and 1.0, stay in force and an
      // error is reported.
      SCM entry = SCM_BOOL_F;
      if (scm_is_symbol (rsym))
        entry = scm_assq (rsym, alist);
      SCM type = vo_symbol2scm ("extra-space");
      double distance = 1.0;
      if (scm_is_pair (entry) && scm_is_pair (scm_cdr (entry))
          && is_real (scm_cddr (entry)))
        {
          type = scm_cadr (entry);
          distance = scm_to_double (scm_cddr (entry));
        }
      else
        {
          Grob *cause = unsmob<Grob> (get_property (l, "cause"));
          std::string const from = cause ? cause->name () : "";
          std::string const to
            = scm_is_symbol (rsym) ? vo_symbol2string (rsym) : "";
          programming_error ("No spacing entry from " + from + " to `" + to
                             + "'");
        }

      if (r)
        {
          // Extra-space measures between facing edges: a left group ending at 2, distance 1 and a
          // right group starting at -0.5 give 2 + 1 + 0.5 = 3.5. Minimum-space measures from the
          // left group's reference point, but at least to its right end: distance 1.5 then gives
          // 2.
          if (scm_is_eq (type, vo_symbol2scm ("extra-space")))
            offsets[next] = ext[idx][RIGHT] + distance - ext[next][LEFT];
          else if (scm_is_eq (type, vo_symbol2scm ("minimum-space")))
            offsets[next] = std::max (distance, ext[idx][RIGHT]);
        }
      else
        extra_right_space = distance;
      idx = next;
    }

  double here = 0.0;
  double anchor_offset = 0.0;
  Interval total;
  for (vsize i = 0; i < count; i++)
    {
      here += offsets[i];
      // Cancels the sum so far, which puts the edge group's reference point at 0. With offsets 0
      // and 3.5 and the edge at index 1, the groups land at -3.5 and 0.
      if (i == edge)
        anchor_offset = -here;
      Interval e = ext[i];
      if (!e.is_empty ())
        {
          e.translate (here);
          total.unite (e);
        }
    }
  // With nothing but empty groups, total has no finite ends to align by, so the groups are left
  // where they are.
  if (total.is_empty ())
    return SCM_BOOL_T;

  // A LEFT break status overrides the edge: the row ends extra_right_space before 0. A row
  // spanning 0 to 5 with 1 extra is shifted by -6 and ends at -1. Otherwise, lacking an edge
  // group, the row starts at 0.
  if (me && me->break_status_dir () == LEFT)
    anchor_offset = -total[RIGHT] - extra_right_space;
  else if (edge == no_edge)
    anchor_offset = -total[LEFT];

  here = anchor_offset;
  for (vsize i = 0; i < count; i++)
    {
      here += offsets[i];
      elems[i]->translate_axis (here, X);
    }
  return SCM_BOOL_T;
}

// Elements without a real anchor count in neither sum nor divisor: 1, 2 and an unset one average
// 1.5. With no anchors at all the result is 0.
VO_MAKE_SCHEME_CALLBACK (Break_aligned_interface, calc_average_anchor, 1);
SCM
Break_aligned_interface::calc_average_anchor (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1,
                                "Break_aligned_interface::calc_average_anchor");
  double sum = 0.0;
  int n = 0;
  for (Grob *g : extract_grob_array (me, "elements"))
    {
      SCM const a = get_property (g, "break-align-anchor");
      if (scm_is_number (a) && is_real (a))
        {
          sum += scm_to_double (a);
          n++;
        }
    }
  return vo_from_double (n ? sum / n : 0.0);
}

// Only signs vote, and zero or non-numeric values abstain: 1, 0 and 0.5 give 1, while -1 and 1
// disagree and give CENTER. Without votes the result is 0, also CENTER.
Direction
Break_aligned_interface::calc_joint_anchor_alignment (Grob *me)
{
  int vote = 0;
  for (Grob *g : extract_grob_array (me, "elements"))
    {
      SCM const a = get_property (g, "break-align-anchor-alignment");
      if (!is_real (a))
        continue;
      double const v = scm_to_double (a);
      int const d = v < 0 ? -1 : v > 0 ? 1 : 0;
      if (!d)
        continue;
      if (vote && vote != d)
        return CENTER;
      vote = d;
    }
  return Direction (vote);
}

MAKE_OVERLOADED_CALLBACK (Break_aligned_interface, calc_joint_anchor_alignment);
SCM
Break_aligned_interface::calc_joint_anchor_alignment (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "calc_joint_anchor_alignment");
  return scm_from_int (calc_joint_anchor_alignment (me));
}

VO_MAKE_SCHEME_CALLBACK (Break_aligned_interface, calc_extent_aligned_anchor,
                         1);
SCM
Break_aligned_interface::calc_extent_aligned_anchor (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (
    smob, 1, "Break_aligned_interface::calc_extent_aligned_anchor");
  double const a
    = real_or (get_property (me, "break-align-anchor-alignment"), 0.0);
  Interval const e = me->extent (me, X);
  // An empty extent has infinite ends, and the weighting below would turn them into an infinity or
  // NaN.
  if (std::isinf (e[LEFT]) && std::isinf (e[RIGHT]))
    return vo_from_double (0.0);
  // Maps -1 to the left end, 0 to the middle and 1 to the right end. For an extent of 1 to 5 and a
  // = 0.5 this is (0.5 + 7.5) / 2 = 4.
  return vo_from_double (((1 - a) * e[LEFT] + (1 + a) * e[RIGHT]) / 2);
}

// Visible in a break direction as soon as one element is: #(#f #t #f) and #(#f #f #t) combine to
// #(#f #t #t). The vector is freshly made, so the elements' own vectors are not changed.
VO_MAKE_SCHEME_CALLBACK (Break_aligned_interface, calc_break_visibility, 1);
SCM
Break_aligned_interface::calc_break_visibility (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (
    smob, 1, "Break_aligned_interface::calc_break_visibility");
  SCM const ret = scm_c_make_vector (3, SCM_BOOL_F);
  for (Grob *g : extract_grob_array (me, "elements"))
    {
      SCM const vis = get_property (g, "break-visibility");
      if (!scm_is_vector (vis) || scm_c_vector_length (vis) < 3)
        continue;
      for (size_t i = 0; i < 3; i++)
        if (scm_is_eq (scm_c_vector_ref (vis, i), SCM_BOOL_T))
          scm_c_vector_set_x (ret, i, SCM_BOOL_T);
    }
  return ret;
}

// The order of break-align-symbols is the priority, and the order of the groups decides within one
// symbol. A visible, non-empty group wins at once; failing that, the first match of any kind is
// returned, so callers get null only when nothing matches or the X parent is no break alignment.
Grob *
Break_alignable_interface::find_parent (Grob *me)
{
  Item *alignment = dynamic_cast<Item *> (me->get_parent (X));
  if (!alignment
      || !has_interface<Break_alignment_interface> (alignment))
    return nullptr;
  std::vector<Grob *> const groups
    = Break_alignment_interface::ordered_elements (alignment);
  SCM const syms = get_property (me, "break-align-symbols");
  if (groups.empty () || scm_is_false (scm_list_p (syms)))
    return nullptr;
  Grob *first = nullptr;
  for (SCM s = syms; scm_is_pair (s); s = scm_cdr (s))
    for (Grob *g : groups)
      if (scm_is_eq (scm_car (s), get_property (g, "break-align-symbol")))
        {
          if (Item::break_visible (g) && !g->extent (g, X).is_empty ())
            return g;
          if (!first)
            first = g;
        }
  return first;
}

MAKE_OVERLOADED_CALLBACK (Break_alignable_interface, find_parent);
SCM
Break_alignable_interface::find_parent (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "find_parent");
  Grob *g = find_parent (me);
  return g ? g->self_cell () : SCM_BOOL_F;
}

VO_MAKE_SCHEME_CALLBACK (Break_alignable_interface, self_align_callback, 1);
SCM
Break_alignable_interface::self_align_callback (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "self_align_callback");
  Grob *g = find_parent (me);
  if (!g)
    return scm_from_int (0);
  // Both coordinates need one reference point for their difference to mean anything. With the
  // group at 10, this grob at 7 and an anchor of 0.5, the offset is 3.5.
  Grob *common = me->common_refpoint (g, X);
  double const anchor = real_or (get_property (g, "break-align-anchor"), 0.0);
  return vo_from_double (g->relative_coordinate (common, X)
                          - me->relative_coordinate (common, X) + anchor);
}

ADD_INTERFACE (Break_alignment_interface,
               "The object that performs break alignment.\n"
               "\n"
               "Three interfaces deal specifically with break alignment:\n"
               "@enumerate\n"
               "@item break-alignment-interface (this one),\n"
               "@item @ref{break-alignable-interface}, and\n"
               "@item @ref{break-aligned-interface}.\n"
               "@end enumerate\n"
               "\n"
               " Each of these interfaces supports grob properties that use"
               " @w{@emph{break-align symbols}}, which are Scheme symbols"
               " that are used to specify the alignment, ordering, and"
               " spacing of certain notational elements"
               " (@q{breakable}@tie{}items).\n"
               "@subsubheading Available break-align symbols:\n"
               "\n"
               "@example\n"
               "ambitus\n"
               "breathing-sign\n"
               "clef\n"
               "cue-clef\n"
               "cue-end-clef\n"
               "custos\n"
               "key-cancellation\n"
               "key-signature\n"
               "left-edge\n"
               "staff-bar\n"
               "time-signature\n"
               "@end example\n",
               "positioning-done break-align-orders ");

ADD_INTERFACE (Break_alignable_interface,
               "Object that is aligned on a break alignment.",
               "break-align-symbols non-break-align-symbols ");

ADD_INTERFACE (Break_aligned_interface, "Breakable items.",
               "break-align-anchor break-align-anchor-alignment "
               "break-align-symbol space-alist ");
