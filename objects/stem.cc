/*
 * Works out where a stem starts and ends, reserves its space, places the heads of its chord and
 * draws it as a rounded box. The stem-begin-position and length properties count half staff
 * spaces, and length is unsigned; extents and stencils use output units, so code crossing between
 * them multiplies or divides by staff_space / 2. Without a beam, both values come from the heads,
 * the duration and the details lists. With one, set_stem_positions writes them, and the calc_beam
 * paths read the beam's quantized-positions before reading them back. Direction must be known
 * first, since first_head and last_head give null without it.
 */
#include "stem.hh"

#include "beam.hh"
#include "directional-element-interface.hh"
#include "grob.hh"
#include "international.hh"
#include "item.hh"
#include "lookup.hh"
#include "note-head.hh"
#include "output-def.hh"
#include "pointer-group-interface.hh"
#include "rest.hh"
#include "rhythmic-head.hh"
#include "spanner.hh"
#include "staff-symbol-referencer.hh"
#include "stem-tremolo.hh"
#include "stencil.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
double
number_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

// The element of a details list, or NaN when the key holds no list.
double
details_ref (Grob *me, SCM key, int i)
{
  // NaN instead of 0 lets a caller tell a missing entry from a real zero: calc_stem_info turns it
  // into 0, and the shortening of unbeamed stems takes it as no shortening.
  SCM details = get_property (me, "details");
  SCM list = robust_assq_ref (key, details, SCM_EOL);
  if (!scm_is_pair (list))
    return NAN;
  SCM v = robust_list_ref (i, list);
  return scm_is_real (v) ? scm_to_double (v) : NAN;
}

bool
has_list (Grob *me, SCM key)
{
  SCM details = get_property (me, "details");
  return scm_is_pair (robust_assq_ref (key, details, SCM_EOL));
}

// A beam that was killed (an unterminated beam) counts as none.
Grob *
raw_beam (Grob *me)
{
  Grob *beam = unsmob<Grob> (get_object (me, "beam"));
  return beam && beam->is_live () ? beam : nullptr;
}

double
staff_space (Grob *me)
{
  return Staff_symbol_referencer::staff_space (me);
}

// A list side that holds beam ranks: a proper list; anything else counts
// as no beams.
SCM
beaming_side (SCM beaming, Direction d)
{
  // The property is a pair with the left ranks in its car and the right ranks in its cdr. An empty
  // list is returned as it is and counts 0 beams, just like #f.
  if (!scm_is_pair (beaming))
    return SCM_BOOL_F;
  SCM s = d == LEFT ? scm_car (beaming) : scm_cdr (beaming);
  return vo_is_list (s) ? s : SCM_BOOL_F;
}

double
blot_diameter (Grob *me)
{
  return grob_layout_dimension (me, vo_symbol2scm ("blot-diameter"), 0.0);
}
} // namespace

// Structure and direction.

void
Stem::add_head (Grob *me, Grob *head)
{
  // The back link is set for whatever is passed, but note heads and rests go into separate arrays.
  // A stem that holds only rests therefore has a head_count of 0.
  set_object (head, "stem", me->self_cell ());
  if (has_interface<Note_head> (head))
    Pointer_group_interface::add_grob (me, vo_symbol2scm ("note-heads"), head);
  else if (has_interface<Rest> (head))
    Pointer_group_interface::add_grob (me, vo_symbol2scm ("rests"), head);
}

int
Stem::head_count (Grob *me)
{
  return Pointer_group_interface::count (me, vo_symbol2scm ("note-heads"));
}

Drul_array<Grob *>
Stem::extremal_heads (Grob *me)
{
  Grob_vector const &heads = extract_grob_array (me, "note-heads");
  // A lone head is both ends: its position need not be read (stems ask
  // for their ends many times over).
  if (heads.size () == 1 && heads[0])
    return Drul_array<Grob *> (heads[0], heads[0]);
  // These start values let the first head win both ends. With no heads, both ends stay null, which
  // callers must check.
  Drul_array<int> extpos (INT_MAX, INT_MIN);
  Drul_array<Grob *> exthead (nullptr, nullptr);
  for (Grob *n : heads)
    {
      int const p = Staff_symbol_referencer::get_rounded_position (n);
      if (p < extpos[DOWN])
        {
          extpos[DOWN] = p;
          exthead[DOWN] = n;
        }
      // The comparison includes equality here but not for DOWN, so two heads on one position give
      // different ends: the first in the array is DOWN, the last is UP.
      if (p >= extpos[UP])
        {
          extpos[UP] = p;
          exthead[UP] = n;
        }
    }
  return exthead;
}

Grob *
Stem::first_head (Grob *me)
{
  // The stem starts at the end of the chord opposite its direction: for heads at 0 and 4, an
  // up-stem has its first head at 0 and its last at 4. A direction of 0 gives null even when there
  // are heads.
  Direction const d = get_grob_direction (me);
  return d ? extremal_heads (me)[-d] : nullptr;
}

Grob *
Stem::last_head (Grob *me)
{
  Direction const d = get_grob_direction (me);
  return d ? extremal_heads (me)[d] : nullptr;
}

Grob *
Stem::support_head (Grob *me)
{
  // A lone head is returned without asking for the direction, so this works for it even when the
  // stem has none.
  Grob_vector const &heads = extract_grob_array (me, "note-heads");
  if (heads.size () == 1)
    return heads[0];
  return first_head (me);
}

Grob *
Stem::get_reference_head (Grob *me)
{
  // With avoid-note-head the stem begins at the head nearest its tip, so it does not run along the
  // rest of the chord.
  return scm_is_eq (get_property (me, "avoid-note-head"), SCM_BOOL_T)
           ? last_head (me)
           : first_head (me);
}

Interval
Stem::head_positions (Grob *me)
{
  Drul_array<Grob *> e = extremal_heads (me);
  // The first head visited sets both ends, so testing one is enough. The ends are chosen by
  // rounded position, but the interval holds the unrounded values.
  if (!e[DOWN])
    return Interval ();
  double const down = Staff_symbol_referencer::get_position (e[DOWN]);
  return Interval (down, e[UP] == e[DOWN]
                           ? down
                           : Staff_symbol_referencer::get_position (e[UP]));
}

std::vector<int>
Stem::note_head_positions (Grob *me, bool filter)
{
  Grob_vector const &heads = extract_grob_array (me, "note-heads");
  Grob *common = common_refpoint_of_array (heads, me, X);
  std::vector<int> ps;
  for (Grob *n : heads)
    {
      // With the filter on, a head moved sideways by any amount from the common reference point is
      // left out. The result is in ascending order and keeps duplicates.
      if (filter && n->relative_coordinate (common, X) != 0.0)
        continue;
      ps.push_back (Staff_symbol_referencer::get_rounded_position (n));
    }
  std::sort (ps.begin (), ps.end ());
  return ps;
}

int
Stem::duration_log (Grob *me)
{
  return robust_int (get_property (me, "duration-log"), 2);
}

bool
Stem::is_normal_stem (Grob *me)
{
  // A log of 1 is a half note, so whole notes (0) and breves (-1) have heads but no normal stem.
  return head_count (me) && duration_log (me) > 0;
}

bool
Stem::is_invisible (Grob *me)
{
  if (is_normal_stem (me))
    return false;
  // Heads without a normal stem mean a log of 0 or less, so nothing is drawn. Without heads, only
  // a nonzero stemlet-length makes the stem visible.
  if (head_count (me))
    return true;
  SCM s = get_property (me, "stemlet-length");
  return !scm_is_real (s) || scm_to_double (s) == 0.0;
}

bool
Stem::is_valid_stem (Grob *me)
{
  if (!me)
    return false;
  // A stem needs something to hold on to, a head or a live beam. The reference head depends on
  // direction, so an unbeamed stem whose direction is 0 is not valid either.
  if (!get_reference_head (me) && !raw_beam (me))
    return false;
  return !is_invisible (me);
}

Spanner *
Stem::get_beam (Grob *me)
{
  return to_spanner (raw_beam (me));
}

Grob *
Stem::flag (Grob *me)
{
  return unsmob<Grob> (get_object (me, "flag"));
}

Interval_t<int>
Stem::beam_multiplicity (Grob *me)
{
  SCM beaming = get_property (me, "beaming");
  Interval_t<int> m;
  // Both sides go into one interval: ranks 0 and 1 on the left with -1 on the right give -1..1.
  // Entries that are not integers are skipped, and the interval stays empty if none is left.
  for (Direction d : {LEFT, RIGHT})
    vo_for_each (beaming_side (beaming, d), [&] (SCM x) {
      if (is_scm<int> (x))
        m.add_point (from_scm<int> (x));
    });
  return m;
}

void
Stem::set_beaming (Grob *me, int count, Direction d)
{
  // A fresh pair each time: the old one may be shared with a definition
  // or an override.
  SCM pair = get_property (me, "beaming");
  SCM left = scm_is_pair (pair) ? scm_car (pair) : SCM_EOL;
  SCM right = scm_is_pair (pair) ? scm_cdr (pair) : SCM_EOL;
  SCM side = d == LEFT ? left : right;
  // A count of 0 clears the side to #f, a positive count adds ranks, and a negative count leaves
  // the side as it was.
  if (count == 0)
    side = SCM_BOOL_F;
  else if (count > 0)
    {
      side = vo_is_list (side) ? scm_list_copy (side) : SCM_EOL;
      // Ranks go in front of those already there, so a count of 3 on an unset side gives (2 1 0),
      // while a count of 2 on (0) gives (1 0 0).
      for (int i = 0; i < count; i++)
        side = scm_cons (scm_from_int (i), side);
    }
  if (d == LEFT)
    left = side;
  else
    right = side;
  set_property (me, "beaming", scm_cons (left, right));
}

int
Stem::get_beaming (Grob *me, Direction d)
{
  SCM side = beaming_side (get_property (me, "beaming"), d);
  // This is the number of entries, not the highest rank. beaming_side has already ruled out
  // improper lists, on which scm_length would raise an error.
  return scm_is_false (side) ? 0 : scm_to_int (scm_length (side));
}

bool
Stem::is_cross_staff (Grob *me)
{
  Grob *beam = raw_beam (me);
  return beam && Beam::is_cross_staff (beam);
}

VO_MAKE_SCHEME_CALLBACK (Stem, pure_height, 3);
SCM
Stem::pure_height (SCM smob, SCM, SCM)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::pure_height");
  // Here true means that the other stems of the beam widen the estimate. It does not ask the beam
  // for quantized positions, as the same flag does in internal_height.
  return interval_to_scm (internal_pure_height (me, true));
}

VO_MAKE_SCHEME_CALLBACK (Stem, calc_stem_end_position, 1);
SCM
Stem::calc_stem_end_position (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::calc_stem_end_position");
  return vo_from_double (internal_calc_stem_end_position (me, true));
}

VO_MAKE_SCHEME_CALLBACK (Stem, pure_calc_stem_end_position, 3);
SCM
Stem::pure_calc_stem_end_position (SCM smob, SCM, SCM)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::pure_calc_stem_end_position");
  // Passing false keeps the estimate from asking for the beam's quantized positions; a beamed stem
  // is then measured as if it had no beam.
  return vo_from_double (internal_calc_stem_end_position (me, false));
}

// Chord head placement.

// The stem's direction; where its callback failed or gave 0, none is
// given, so the stem takes the one it has by default.
Direction
Stem::settled_direction (Grob *me)
{
  Direction dir = get_grob_direction (me);
  if (!dir)
    {
      // The property has already given 0, so the callback is called directly. The result is stored
      // and is never 0, which lets calc_positioning_done use it as an interval index and as a
      // sign.
      SCM const d = Stem::calc_direction (me->self_cell ());
      dir = is_scm<Direction> (d) && from_scm<Direction> (d)
              ? from_scm<Direction> (d)
              : UP;
      set_grob_direction (me, dir);
    }
  return dir;
}

VO_MAKE_SCHEME_CALLBACK (Stem, calc_positioning_done, 1);
SCM
Stem::calc_positioning_done (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::calc_positioning_done");
  if (!head_count (me))
    return SCM_BOOL_T;
  // Set before the work starts, so that a request for this property made during the calls below
  // finds a value instead of entering this callback again.
  set_property (me, "positioning-done", SCM_BOOL_T);

  // A copy, because the sorting and reversing below must not change the order of the stem's own
  // array. After both steps heads[0] is the head where the stem starts: the lowest for an up-stem,
  // the highest for a down-stem.
  std::vector<Grob *> heads = extract_grob_array (me, "note-heads");
  std::stable_sort (heads.begin (), heads.end (), [] (Grob *a, Grob *b) {
    return Staff_symbol_referencer::get_position (a)
           < Staff_symbol_referencer::get_position (b);
  });
  Direction const dir = settled_direction (me);
  if (dir < 0)
    std::reverse (heads.begin (), heads.end ());

  Grob *support = support_head (me);
  bool const invisible = is_invisible (me);
  bool harmonic = false;
  for (Grob *h : heads)
    if (scm_is_eq (get_property (h, "style"), vo_symbol2scm ("harmonic")))
      harmonic = true;
  bool const centre = harmonic && invisible;

  double const t = thickness (me);
  Interval const sx = support ? support->extent (support, X) : Interval ();
  // First pass: line up the heads on the stem side with the support head. For an up-stem, a head
  // spanning 0..1.0 beside a support of 0..1.3 moves right by 0.3. Harmonics on an invisible stem
  // are centred instead, as there is no stem to touch. Empty extents are skipped because they give
  // no usable distance.
  for (Grob *h : heads)
    {
      Interval const hx = h->extent (h, X);
      double const amount = centre ? sx.center () - hx.center ()
                                   : sx[dir] - hx[dir];
      if (!std::isnan (amount) && !sx.is_empty () && !hx.is_empty ())
        h->translate_axis (amount, X);
    }

  SCM th = get_property (me, "note-collision-threshold");
  int const threshold = is_scm<int> (th) ? from_scm<int> (th) : 1;
  double last = Staff_symbol_referencer::get_position (heads[0]);
  // Second pass: in a run of close heads every other one crosses to the far side of the stem.
  // Heads at 0, 1, 2, 3 move 1 and 3; head 2 stays because its neighbour has already moved away. A
  // wider gap starts a new run.
  bool parity = true;
  for (vsize i = 1; i < heads.size (); i++)
    {
      double const p = Staff_symbol_referencer::get_position (heads[i]);
      double const dy = std::fabs (last - p);
      // The extra 0.1 absorbs rounding in positions. With the default threshold of 1, unisons and
      // seconds collide and thirds do not.
      if (dy < threshold + 0.1)
        {
          if (parity)
            {
              // The head moves by its width less a share of the stem thickness, so that it still
              // overlaps the stem. With w = 1.3 and t = 0.1 the shift is 1.25, or 1.19 for a
              // unison at the start of the chord, or 1.1 when the stem is invisible. The sign of
              // dir sends it right for up-stems and left for down-stems.
              double const w = heads[i]->extent (heads[i], X).length ();
              double overlap = 0.5;
              if (i == 1 && dy < 0.1)
                overlap = 1.1;
              if (invisible)
                overlap = 2.0;
              heads[i]->translate_axis (double (dir) * (w - overlap * t), X);
            }
          parity = !parity;
        }
      else
        parity = true;
      last = p;
    }
  return SCM_BOOL_T;
}

namespace
{
// The stem's `neutral-direction'; a 0 there, which no stem can take, is
// read as the definitions' down.
SCM
neutral_direction (Grob *me)
{
  SCM const d = get_property (me, "neutral-direction");
  return scm_is_eq (d, scm_from_int (CENTER)) ? scm_from_int (DOWN) : d;
}
} // namespace

VO_MAKE_SCHEME_CALLBACK (Stem, calc_direction, 1);
SCM
Stem::calc_direction (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::calc_direction");
  if (Grob *beam = raw_beam (me))
    {
      (void) get_property (beam, "direction");
      // A beam whose stems' vote ties sets no direction on them: its
      // stems are then neutral ones, instead of asking for the direction
      // being computed.
      SCM const set = get_property_data (me, "direction");
      return is_scm<Direction> (set) ? set : neutral_direction (me);
    }
  SCM dd = get_property (me, "default-direction");
  if (is_scm<int> (dd))
    {
      // Only -1 and 1 are accepted. A 0, which calc_default_direction gives for a chord balanced
      // around the middle line, goes on to the neutral direction.
      int const d = from_scm<int> (dd);
      if (d == -1 || d == 1)
        return dd;
    }
  return neutral_direction (me);
}

VO_MAKE_SCHEME_CALLBACK (Stem, calc_default_direction, 1);
SCM
Stem::calc_default_direction (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::calc_default_direction");
  if (!head_count (me))
    return scm_from_int (CENTER);
  Interval const hp = head_positions (me);
  // Compares how far the chord reaches below and above the middle line, with fractions dropped.
  // Heads at -5 and 3 give 5 against 3, so the stem goes up; a single head at 1 gives -1 against
  // 1, so it goes down; heads at -2 and 2 tie.
  double const down = std::trunc (-hp[DOWN]);
  double const up = std::trunc (hp[UP]);
  int const d = down < up ? DOWN : down > up ? UP : CENTER;
  return scm_from_int (d);
}

// Lengths and extents.

VO_MAKE_SCHEME_CALLBACK (Stem, height, 1);
SCM
Stem::height (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::height");
  return interval_to_scm (internal_height (me, true));
}

VO_MAKE_SCHEME_CALLBACK (Stem, width, 1);
SCM
Stem::width (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::width");
  // Stays empty for an invisible stem, so it takes no horizontal space. Otherwise the extent is
  // centred on the stem's own origin, matching the box in print.
  Interval r;
  if (!is_invisible (me))
    {
      double const t = thickness (me);
      r = Interval (-t / 2, t / 2);
    }
  return interval_to_scm (r);
}

VO_MAKE_SCHEME_CALLBACK (Stem, calc_stem_begin_position, 1);
SCM
Stem::calc_stem_begin_position (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::calc_stem_begin_position");
  return vo_from_double (internal_calc_stem_begin_position (me, true));
}

VO_MAKE_SCHEME_CALLBACK (Stem, pure_calc_stem_begin_position, 3);
SCM
Stem::pure_calc_stem_begin_position (SCM smob, SCM, SCM)
{
  Grob *me
    = vo_smob_arg<Grob> (smob, 1, "Stem::pure_calc_stem_begin_position");
  return vo_from_double (internal_calc_stem_begin_position (me, false));
}

VO_MAKE_SCHEME_CALLBACK (Stem, pure_calc_length, 3);
SCM
Stem::pure_calc_length (SCM smob, SCM, SCM)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::pure_calc_length");
  double const end = internal_calc_stem_end_position (me, false);
  double const begin
    = number_or (get_pure_property (me, "stem-begin-position", 0, INT_MAX), 0);
  return vo_from_double (std::fabs (end - begin));
}

VO_MAKE_SCHEME_CALLBACK (Stem, calc_length, 1);
SCM
Stem::calc_length (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::calc_length");
  // A beamed stem gets its length from set_stem_positions, so arriving here is reported as a
  // programming error and answered with 0.
  if (raw_beam (me))
    {
      me->programming_error (
        "vo:stem::calc-length called but will not be used for beamed stem.");
      return vo_from_double (0.0);
    }
  double const end = internal_calc_stem_end_position (me, true);
  double const begin = number_or (get_property (me, "stem-begin-position"), 0);
  return vo_from_double (std::fabs (end - begin));
}

double
Stem::internal_calc_stem_begin_position (Grob *me, bool calc_beam)
{
  // The beam's property is read only for its side effects; the stem's own value is then read back.
  // set_stem_positions passes false, which makes it compute the start from the heads instead of
  // reading the property it is about to write.
  if (calc_beam && get_beam (me))
    {
      (void) get_property (get_beam (me), "quantized-positions");
      return number_or (get_property (me, "stem-begin-position"), 0);
    }
  Grob *ref = get_reference_head (me);
  if (!ref)
    return 0;
  double const pos = Staff_symbol_referencer::get_position (ref);
  Grob *support = support_head (me);
  if (!support)
    return pos;
  Direction const dir = get_grob_direction (me);
  Interval const e = support->extent (support, Y);
  double const a = Note_head::stem_attachment_coordinate (support, Y);
  // The attachment runs from -1 at the bottom of the head to 1 at its top, and this maps it onto
  // the extent: for -0.5..0.5 and a = 0.2, y is 0.1, or 0.2 positions with a staff space of 1. An
  // empty extent gives no finite value, and the head's position is used alone.
  double const y = ((1 - a) * e[DOWN] + (1 + a) * e[UP]) / 2;
  if (!std::isfinite (y))
    return pos;
  return pos + double (dir) * y * 2 / staff_space (me);
}

double
Stem::internal_calc_stem_end_position (Grob *me, bool calc_beam)
{
  if (!head_count (me))
    return 0;
  Direction const dir = get_grob_direction (me);
  if (calc_beam && get_beam (me))
    {
      (void) get_property (get_beam (me), "quantized-positions");
      return number_or (get_property (me, "stem-begin-position"), 0)
             + double (dir) * number_or (get_property (me, "length"), 0);
    }
  int const log = duration_log (me);
  // Counted in half staff spaces, so 7 is three and a half staff spaces. The list holds staff
  // spaces, hence the factor 2, and its entry 0 belongs to the quarter note.
  double length = 7;
  if (has_list (me, vo_symbol2scm ("lengths")))
    length = 2 * details_ref (me, vo_symbol2scm ("lengths"), log - 2);
  Interval const hp = head_positions (me);
  // A stem is shortened only if the head nearest its tip is on the middle line or beyond it in the
  // stem's direction, that is, when it points away from the staff's centre.
  if (dir && double (dir) * hp[dir] >= 0)
    {
      double const s = details_ref (me, vo_symbol2scm ("stem-shorten"),
                                       std::max (log - 2, 0));
      double shorten = 0, factor = 0.25;
      if (!std::isnan (s))
        {
          shorten = 2 * s;
          factor = std::clamp (shorten / 6, 0.25, 0.5);
        }
      double const quarter = has_list (me, vo_symbol2scm ("lengths"))
                               ? 2 * details_ref (me, vo_symbol2scm ("lengths"), 0)
                               : 7.0;
      double const r = Staff_symbol_referencer::staff_radius (me);
      // The cut grows with the head's distance from the middle line and is capped at shorten. With
      // s = 1, a quarter length of 7 and a staff radius of 2, the factor is 1/3: a head at 3 loses
      // 4/3, and from 5 outwards the full 2. Without a stem-shorten entry the cap is 0, so nothing
      // is cut.
      double amount = factor
                      * (std::fabs (hp[dir]) + std::min (1.0, quarter - 2 * r - 2));
      amount = std::min (std::max (amount, 0.0), shorten);
      length -= amount;
    }
  // Scaling comes after the shortening but before the tremolo minimum, so a small fraction cannot
  // eat into the room kept for the slashes.
  SCM lf = get_property (me, "length-fraction");
  if (scm_is_real (lf))
    length *= scm_to_double (lf);
  if (Grob *tremolo = unsmob<Grob> (get_object (me, "tremolo-flag")))
    {
      // Room for the slashes, clear of the flags.
      double minimum
        = 2 * Stem_tremolo::vertical_length (tremolo) / staff_space (me) + 1;
      // Flags need room of their own: a log of 3 adds 3 * bt and a log of 4 adds 5 * bt, with one
      // more bt for an up-stem.
      if (log > 2)
        {
          double const bt = Stem_tremolo::get_beam_translation (tremolo);
          minimum += (log - 1.5) * 2 * bt;
          if (dir == UP)
            minimum += bt;
        }
      length = std::max (length, minimum + 1);
    }
  if (!dir)
    return 0;
  // A stem on a far ledger line is extended to the middle line: an up-stem from -9 with length 7
  // would end at -2 and is moved to 0. Setting no-stem-extend to #t keeps -2.
  double end = hp[dir] + double (dir) * length;
  if (!scm_is_eq (get_property (me, "no-stem-extend"), SCM_BOOL_T)
      && double (dir) * end < 0)
    end = 0;
  return end;
}

Interval
Stem::internal_height (Grob *me, bool calc_beam)
{
  Grob *beam = raw_beam (me);
  if (!beam && !is_valid_stem (me))
    return Interval ();
  // The stencil is read only outside the pure path, so that an estimate does not cause the stem to
  // be drawn. Beamed stems skip this test and the validity test above.
  if (!beam && calc_beam && !unsmob<Stencil> (get_property (me, "stencil")))
    return Interval ();
  double begin, length;
  if (calc_beam)
    {
      if (Spanner *b = get_beam (me))
        (void) get_property (b, "quantized-positions");
      begin = number_or (get_property (me, "stem-begin-position"), 0);
      length = number_or (get_property (me, "length"), 0);
    }
  else
    {
      begin = number_or (
        get_pure_property (me, "stem-begin-position", 0, INT_MAX), 0);
      length = number_or (get_pure_property (me, "length", 0, INT_MAX), 0);
    }
  Direction const dir = get_grob_direction (me);
  double const end = begin + double (dir) * length;
  double const hs = staff_space (me) / 2;
  // The end of a down-stem lies below its start, so the bounds are sorted before the interval is
  // built.
  return Interval (std::min (begin, end) * hs, std::max (begin, end) * hs);
}

Interval
Stem::internal_pure_height (Grob *me, bool calc_beam)
{
  if (!is_normal_stem (me))
    return Interval (0, 0);
  Interval const own = internal_height (me, false);
  Grob *beam = raw_beam (me);
  if (!beam || !calc_beam)
    return own;
  Direction const dir = get_grob_direction (me);
  // Open on the tip side only: the other stems may push the estimate towards the beam, but never
  // past this stem's own start. With no direction, both sides are bound.
  Interval const clip (dir == DOWN ? -HUGE_VAL : own[DOWN],
                       dir == UP ? HUGE_VAL : own[UP]);
  std::vector<Grob *> stems;
  std::vector<Interval> heights;
  for (Grob *s : extract_grob_array (beam, "normal-stems"))
    {
      if (get_grob_direction (s) != dir)
        continue;
      stems.push_back (s);
      // Passing false makes the nested call return the stem's own height at once; with true, the
      // stems of the beam would keep calling one another.
      heights.push_back (s == me ? own : internal_pure_height (s, false));
    }
  Interval result = own;
  if (!stems.empty ())
    {
      Grob *ref = common_refpoint_of_array (stems, me, Y);
      std::vector<double> ys;
      for (Grob *s : stems)
        ys.push_back (s->pure_relative_y_coordinate (ref, 0, INT_MAX));
      double const lo = *std::min_element (ys.begin (), ys.end ());
      double const hi = *std::max_element (ys.begin (), ys.end ());
      // Stretches each tip by the stem's vertical offset from the others, since one beam has to
      // serve them all. Two up-stems with tips at 3 and offsets 0 and 2 get tips at 3 and 5, so
      // the union reaches 5. Down-stems are measured from the highest stem and grow downwards.
      for (vsize i = 0; i < stems.size (); i++)
        {
          if (dir == UP)
            heights[i][UP] += ys[i] - lo;
          else if (dir == DOWN)
            heights[i][DOWN] += ys[i] - hi;
          else
            heights[i][DOWN] += ys[i] - lo;
          result.unite (heights[i]);
        }
      // The union serves all the collected stems, so it is stored on each of them, which spares
      // them the same loop. Stretching moved only the tips of up- and down-stems, so their start
      // sides still clip correctly.
      for (vsize i = 0; i < stems.size (); i++)
        cache_pure_height (stems[i], result, heights[i]);
    }
  result.intersect (clip);
  return result;
}

void
Stem::cache_pure_height (Grob *me, Interval estimate, Interval own)
{
  Direction const dir = get_grob_direction (me);
  Interval const clip (dir == DOWN ? -HUGE_VAL : own[DOWN],
                       dir == UP ? HUGE_VAL : own[UP]);
  estimate.intersect (clip);
  if (Item *it = to_item (me))
    it->cache_pure_height (estimate);
}

double
Stem::chord_start_y (Grob *me)
{
  // Despite the name, this is the head nearest the tip, where the free part of the stem begins.
  // The result is in output units.
  Grob *h = last_head (me);
  if (!h)
    return 0;
  return Staff_symbol_referencer::get_position (h) * staff_space (me) / 2;
}

double
Stem::thickness (Grob *me)
{
  return number_or (get_property (me, "thickness"), 1.0)
         * Staff_symbol_referencer::line_thickness (me);
}

double
Stem::beam_end_corrective (Grob *me)
{
  Grob *beam = raw_beam (me);
  if (!beam)
    return 0;
  Direction dir = get_grob_direction (me);
  if (!dir)
    {
      programming_error ("no stem direction");
      dir = UP;
    }
  // Signed: positive for up-stems, negative for down-stems. set_stem_positions adds it to put the
  // tip at the outer edge of the beam, and print takes it off again.
  return double (dir) * Beam::get_beam_thickness (beam) / 2;
}

VO_MAKE_SCHEME_CALLBACK (Stem, calc_stem_info, 1);
SCM
Stem::calc_stem_info (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::calc_stem_info");
  // Everything below is computed as if the stem pointed up, with larger values nearer the tip;
  // multiplying by dir at the end restores the real side. The result is a list of the ideal and
  // the shortest end, in output units.
  Direction dir = get_grob_direction (me);
  if (!dir)
    {
      programming_error ("no stem dir set");
      dir = UP;
    }
  Grob *beam = raw_beam (me);
  double bt = 0, th = 0;
  int n = 0;
  if (beam)
    {
      (void) get_property (beam, "beaming");
      bt = Beam::get_beam_translation (beam);
      th = Beam::get_beam_thickness (beam);
      n = Beam::get_direction_beam_count (beam, dir);
    }
  double const ss = staff_space (me);
  double const lf = number_or (get_property (me, "length-fraction"), 1.0);
  // Entry n - 1 belongs to n beams on the stem's side, so one beam uses the first entry. A missing
  // entry counts as 0.
  auto detail = [&] (SCM key) {
    double const v = details_ref (me, key, n - 1);
    return std::isnan (v) ? 0.0 : v * ss * lf;
  };
  double ideal = has_list (me, vo_symbol2scm ("beamed-lengths"))
                   ? detail (vo_symbol2scm ("beamed-lengths")) - th / 2
                   : 0.0;
  double const ideal_free = detail (vo_symbol2scm ("beamed-minimum-free-lengths"));
  Grob *tremolo_flag = unsmob<Grob> (get_object (me, "tremolo-flag"));
  double const tremolo
    = tremolo_flag ? Stem_tremolo::vertical_length (tremolo_flag) + bt : 0.0;
  // The height of the whole beam stack: 3 beams with bt = 0.75 and th = 0.5 take 2.0. Both ends
  // are measured to the middle of a beam, which is why th / 2 is subtracted wherever they are
  // formed.
  double const beams = (n - 1) * bt + th;
  ideal = std::max (ideal, ideal_free + beams + tremolo - th / 2);
  Interval const hp = head_positions (me);
  double const start = hp.is_empty () ? 0.0 : double (dir) * hp[dir] * ss / 2;
  double ideal_y = start + ideal;
  // The ideal end reaches at least the middle line, and further when many beams stack up: 4 beams
  // with bt = 0.75 and a staff space of 1 need 1.25. Knees are exempt. The beam's shorten is
  // applied afterwards, so it can still pull the end below these limits.
  if (!scm_is_eq (get_property (me, "no-stem-extend"), SCM_BOOL_T)
      && !(beam && Beam::is_knee (beam)))
    ideal_y = std::max ({ideal_y, 0.0, (n - 1) * bt - ss});
  if (beam)
    {
      SCM shorten = get_property (beam, "shorten");
      if (scm_is_real (shorten))
        ideal_y -= scm_to_double (shorten);
    }
  double const extreme_free = detail (
    vo_symbol2scm ("beamed-extreme-minimum-free-lengths"));
  // Here the tremolo and the free length share the same room and the larger one counts, while the
  // ideal length adds them together.
  double const shortest_y
    = start + std::max (tremolo, extreme_free) + beams - th / 2;
  return scm_list_2 (vo_from_double (double (dir) * ideal_y),
                     vo_from_double (double (dir) * shortest_y));
}

Stem_info
Stem::get_stem_info (Grob *me)
{
  Stem_info si;
  si.stem_direction = get_grob_direction (me);
  SCM scm_info = get_property (me, "stem-info");
  // Both entries must be there before either is read; an entry that is not a real number becomes
  // 0.
  if (scm_is_pair (scm_info) && scm_is_pair (scm_cdr (scm_info)))
    {
      si.ideal_end = number_or (scm_car (scm_info), 0);
      si.shortest_end = number_or (scm_cadr (scm_info), 0);
    }
  return si;
}

void
Stem::set_stem_positions (Grob *me, double se, double french)
{
  Direction const dir = get_grob_direction (me);
  Interval const hp = head_positions (me);
  // Warns when the tip does not get past the outermost head. The positions are still stored as
  // given.
  if (dir && !hp.is_empty () && double (dir) * hp[dir] >= double (dir) * se)
    me->warning (_ ("weird stem size, check for narrow beams"));
  double const ss = staff_space (me);
  double const begin = internal_calc_stem_begin_position (me, false);
  Direction const d = dir ? dir : UP;
  Interval h;
  h[-d] = begin * ss / 2;
  h[d] = se * ss / 2 + beam_end_corrective (me);
  // Without a head to start from, the start is measured back from the tip: the stemlet, the span
  // of the beam ranks and half a beam. For an up-stem with stemlet 1, ranks 0..1, bt = 0.75 and a
  // beam thickness of 0.5, it lies 2 below the tip. A stemlet of 0 collapses the stem to no
  // length.
  if (!get_reference_head (me))
    {
      SCM sl = get_property (me, "stemlet-length");
      double const stemlet = number_or (sl, 0);
      if (Grob *beam = raw_beam (me))
        {
          if (stemlet > 0)
            {
              Interval_t<int> const m = beam_multiplicity (me);
              double const span = m.is_empty () ? 0 : m.length ();
              h[-d] = h[d]
                      - double (d) * (stemlet + span * Beam::get_beam_translation (beam)
                             + Beam::get_beam_thickness (beam) / 2);
            }
          else
            h[-d] = h[d];
        }
      else if (stemlet > 0)
        me->programming_error ("Can't have a stemlet without a beam.");
    }
  set_property (me, "stem-begin-position", vo_from_double (2 * h[-d] / ss));
  set_property (me, "length", vo_from_double (2 * h.length () / ss));
  // Written only when nonzero, so a call with 0 leaves an earlier adjustment in place. print
  // subtracts it from length, so it counts half staff spaces too.
  if (french)
    set_property (me, "french-beaming-stem-adjustment",
                  vo_from_double (french));
}

// Drawing.

VO_MAKE_SCHEME_CALLBACK (Stem, print, 1);
SCM
Stem::print (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::print");
  if (!is_valid_stem (me))
    return SCM_EOL;
  Direction const dir = get_grob_direction (me);
  double const y1 = number_or (get_property (me, "stem-begin-position"), 0);
  double const len = number_or (get_property (me, "length"), 0);
  double const f
    = number_or (get_property (me, "french-beaming-stem-adjustment"), 0);
  double const y2 = y1 + double (dir) * (len - f);
  double const hs = staff_space (me) / 2;
  Interval y (std::min (y1, y2) * hs, std::max (y1, y2) * hs);
  // The stored tip is at the beam's outer edge, and this brings the drawn end back to the beam's
  // middle. For a down-stem the correction is negative, so subtracting it raises the lower end.
  if (dir == UP)
    y[UP] -= beam_end_corrective (me);
  else
    y[DOWN] -= beam_end_corrective (me);
  double const t = thickness (me);
  Stencil mol;
  mol.add_stencil (Lookup::round_filled_box (Box (Interval (-t / 2, t / 2), y),
                                             blot_diameter (me), me));
  return mol.smobbed_copy ();
}

VO_MAKE_SCHEME_CALLBACK (Stem, offset_callback, 1);
SCM
Stem::offset_callback (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::offset_callback");
  Grob_vector const &rests = extract_grob_array (me, "rests");
  // A stem with rests is centred on the last one added, before any note head is looked at.
  if (!rests.empty ())
    {
      Grob *r = rests.back ();
      Interval const e = robust_relative_extent (r, r, X);
      return vo_from_double ((e[LEFT] + e[RIGHT]) / 2);
    }
  Grob *f = first_head (me);
  // Asked before the heads are placed, a stem may still have no
  // direction: it takes its own, as the placement would give it.
  if (!f && head_count (me))
    {
      settled_direction (me);
      f = first_head (me);
    }
  if (!f)
    {
      programming_error ("Weird stem.");
      return vo_from_double (0.0);
    }
  Direction const dir = get_grob_direction (me);
  Interval const e = f->extent (f, X);
  double const a
    = is_invisible (me) ? 0.0 : Note_head::stem_attachment_coordinate (f, X);
  // The attachment is mirrored for down-stems: for a head spanning 0..1.2 and a = 1, an up-stem
  // lands at 1.2 and a down-stem at 0. An invisible stem uses a = 0 and lands at the centre, 0.6.
  double const r = double (dir) * a;
  double x = ((1 - r) * e[LEFT] + (1 + r) * e[RIGHT]) / 2;
  if (std::isnan (x))
    x = 0;
  // Moves the stem inwards by half its thickness, so that its outer edge is flush with the head's
  // edge. Centred stems and the three styles named here keep their line on the attachment point
  // itself.
  if (a != 0)
    {
      SCM st = get_property (f, "style");
      std::string const style = scm_is_symbol (st) ? vo_symbol2string (st) : "";
      if (style != "mensural" && style != "neomensural" && style != "petrucci")
        x -= double (dir) * thickness (me) / 2;
    }
  return vo_from_double (x);
}

VO_MAKE_SCHEME_CALLBACK (Stem, calc_cross_staff, 1);
SCM
Stem::calc_cross_staff (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1, "Stem::calc_cross_staff");
  return scm_from_bool (is_cross_staff (me));
}

ADD_INTERFACE (
  Stem,
  "The stem represents the graphical stem.  In addition, it internally"
  " connects note heads, beams, and tremolos.  Rests and whole notes have"
  " invisible stems.\n\nThe following properties may be set in the"
  " @code{details} list.\n\n@table @code\n"
  "@item beamed-lengths\nList of stem lengths given beam multiplicity.\n"
  "@item beamed-minimum-free-lengths\nList of normal minimum free stem"
  " lengths (chord to beams) given beam multiplicity.\n"
  "@item beamed-extreme-minimum-free-lengths\nList of extreme minimum free"
  " stem lengths (chord to beams) given beam multiplicity.\n"
  "@item lengths\nDefault stem lengths.  The list gives a length for each"
  " flag count.\n"
  "@item stem-shorten\nHow much a stem in a forced direction should be"
  " shortened.  The list gives an amount depending on the number of flags"
  " and beams.\n@end table\n",
  "avoid-note-head beam beaming beamlet-default-length"
  " beamlet-max-length-proportion default-direction details direction"
  " double-stem-separation duration-log flag french-beaming"
  " french-beaming-stem-adjustment length length-fraction max-beam-connect"
  " melody-spanner neutral-direction no-stem-extend note-heads"
  " note-collision-threshold positioning-done rests stem-begin-position"
  " stem-info stemlet-length thickness tremolo-flag tuplet-start ");
