/*
 * Files accidentals by step and, on request, by voice, and later moves them left of the note heads
 * until their outlines clear each other. Filing gathers them in the `accidental-grobs' alist;
 * calc_positioning_done turns each entry into a record, spaces the signs within it, then pushes
 * the records one after another against a left outline that starts at the heads and grows. The
 * records last for that one call; what remains is the X translation of each accidental and the
 * placement's `X-extent'. The splitting functions read the same alist but move nothing.
 */
#include "accidental-placement.hh"

#include "grob-interface.hh"
#include "item.hh"
#include "pitch.hh"
#include "pointer-group-interface.hh"
#include "rhythmic-head.hh"
#include "skyline-pair.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <algorithm>
#include <climits>

namespace
{
// The working record of one step (and voice) while the stacking runs.
struct Accidental_placement_entry
{
  // The merged outlines of the entry's accidentals, with X as the height and Y as the horizon.
  // They are taken before position_apes moves the entry, which therefore adds its offset to them
  // by hand.
  Skyline_pair horizontal_skylines_;
  std::vector<Grob *> grobs_;
};

// The pitch is reached through the Y parent, the note head, and the event that caused it. A
// missing head or event is reported; a `pitch' property that holds no Pitch gives null without a
// message, so callers must test the result.
Pitch const *
accidental_pitch (Grob *acc)
{
  Grob *head = acc->get_parent (Y);
  Stream_event *cause = head ? head->event_cause () : nullptr;
  if (!cause)
    {
      programming_error ("note head has no event cause");
      return nullptr;
    }
  return unsmob<Pitch> (get_property (cause, "pitch"));
}

struct Pitched
{
  Grob *acc;
  Pitch pitch;
};

// Octaves upwards; within an octave the altered signs by rising
// alteration, the naturals last.
bool
acc_less (Pitched const &a, Pitched const &b)
{
  if (a.pitch.get_octave () != b.pitch.get_octave ())
    return a.pitch.get_octave () < b.pitch.get_octave ();
  if (a.pitch.get_alteration () == Rational (0))
    return false;
  if (b.pitch.get_alteration () == Rational (0))
    return true;
  return a.pitch.get_alteration () < b.pitch.get_alteration ();
}

double
real_or (SCM x, double fallback)
{
  return scm_is_real (x) ? scm_to_double (x) : fallback;
}

// An accidental that draws nothing stands as a point.
Interval
own_width (Grob *a)
{
  Interval x = a->extent (a, X);
  return x.is_empty () ? Interval (0, 0) : x;
}

// Spaces the accidentals of one entry among themselves, then merges their outlines. Walking the
// sorted list from its end takes the highest octave first and, within an octave, naturals before
// altered signs, each new alteration going further left.
void
set_ape_skylines (Accidental_placement_entry *ape, Grob **common,
                  double padding)
{
  std::vector<Pitched> accs;
  for (Grob *a : ape->grobs_)
    {
      Pitch const *p = accidental_pitch (a);
      if (!p)
        {
          // Without a pitch there is no order to put it in.
          programming_error ("these accidentals do not have a pitch");
          continue;
        }
      accs.push_back ({a, *p});
    }
  std::stable_sort (accs.begin (), accs.end (), acc_less);

  int last_octave = 0;
  Rational last_alteration (0);
  double offset = 0;
  double last_offset = 0;
  for (vsize i = accs.size (); i--;)
    {
      Grob *a = accs[i].acc;
      int const octave = accs[i].pitch.get_octave ();
      Rational const alteration = accs[i].pitch.get_alteration ();
      Interval const w = own_width (a);
      // Each octave starts again at the right with an unmoved sign. The test on i is needed
      // because last_octave starts at 0, which is also a real octave.
      if (i == accs.size () - 1 || octave != last_octave)
        {
          last_offset = 0;
          offset = w[LEFT] - padding;
        }
      else if (alteration == last_alteration)
        a->translate_axis (last_offset, X);
      else
        {
          // The sign's right edge lands on offset, the free edge left by the sign before. With
          // padding 0.2, a natural spanning 0 to 0.7 leaves offset at -0.2; a flat spanning 0 to
          // 0.8 then moves by -1.0, covers -1.0 to -0.2, and leaves offset at -1.2.
          double const this_offset = offset - w[RIGHT];
          a->translate_axis (this_offset, X);
          last_offset = this_offset;
          offset -= w.length () + padding;
        }

      if (Skyline_pair const *sky
          = unsmob<Skyline_pair> (get_property (a, "horizontal-skylines")))
        {
          // The property's own pair must stay unmoved, hence the copy. It is raised by X and
          // shifted by Y because these outlines run along Y; the coordinates are read after the
          // translation above so that they include it.
          Skyline_pair copy (*sky);
          copy.raise (a->relative_coordinate (common[X], X));
          copy.shift (a->relative_coordinate (common[Y], Y));
          ape->horizontal_skylines_.merge (copy);
        }
      last_octave = octave;
      last_alteration = alteration;
    }
}

// Collects what the accidentals must clear: the heads of their own note columns, those of the
// other columns in the same collision, and the stems. A head whose X parent is no note column is
// taken alone.
std::vector<Grob *>
extract_heads_and_stems (std::vector<Accidental_placement_entry *> const &apes)
{
  std::vector<Grob *> note_cols;
  std::vector<Grob *> ret;
  for (vsize i = apes.size (); i--;)
    {
      Accidental_placement_entry *ape = apes[i];
      for (vsize j = ape->grobs_.size (); j--;)
        {
          Grob *head = ape->grobs_[j]->get_parent (Y);
          if (!head)
            continue;
          Grob *col = head->get_parent (X);
          if (has_named_interface (col, "note-column-interface"))
            note_cols.push_back (col);
          else
            ret.push_back (head);
        }
    }

  // The loops here count down from the size at entry, so that elements appended on the way are not
  // visited in turn.
  for (vsize i = note_cols.size (); i--;)
    {
      Grob *c = note_cols[i]->get_parent (X);
      if (has_named_interface (c, "note-collision-interface"))
        {
          std::vector<Grob *> const gs = extract_grob_array (c, "elements");
          note_cols.insert (note_cols.end (), gs.begin (), gs.end ());
        }
    }

  for (vsize i = note_cols.size (); i--;)
    if (note_cols[i])
      {
        std::vector<Grob *> const heads
          = extract_grob_array (note_cols[i], "note-heads");
        ret.insert (ret.end (), heads.begin (), heads.end ());
      }

  for (vsize i = ret.size (); i--;)
    if (ret[i])
      if (Grob *stem = Rhythmic_head::get_stem (ret[i]))
        ret.push_back (stem);

  // The caller dereferences each element, so nulls have to go. Repeats are expected, since two
  // accidentals of one chord lead to the same column.
  ret.erase (std::remove (ret.begin (), ret.end (), nullptr), ret.end ());
  uniquify (ret);
  return ret;
}

double
ape_priority (Accidental_placement_entry const *a)
{
  return a->horizontal_skylines_.right ();
}

// Larger entries sort first, and equal sizes by rising priority; stagger_apes relies on equal
// sizes standing together.
bool
ape_less (Accidental_placement_entry const *a,
          Accidental_placement_entry const *b)
{
  vsize const sa = a->grobs_.size ();
  vsize const sb = b->grobs_.size ();
  if (sa != sb)
    return sa > sb;
  return ape_priority (a) < ape_priority (b);
}

// Most accidentals first; within a count the highest, the lowest, the
// second highest and so on, reversed for the walk from the end.
void
stagger_apes (std::vector<Accidental_placement_entry *> *apes)
{
  std::stable_sort (apes->begin (), apes->end (), ape_less);
  std::vector<Accidental_placement_entry *> asc;
  vsize i = 0;
  while (i < apes->size ())
    {
      // The range i to j holds the entries of one size, taken alternately from its top and bottom.
      // Priorities 1, 2, 3, 4 give 4, 1, 3, 2, which the final reversal stores as 2, 3, 1, 4;
      // position_apes, walking from the end, places 4 first.
      vsize j = i + 1;
      while (j < apes->size ()
             && (*apes)[j]->grobs_.size () == (*apes)[i]->grobs_.size ())
        j++;
      while (i < j)
        {
          asc.push_back ((*apes)[--j]);
          if (i < j)
            asc.push_back ((*apes)[i++]);
        }
      // One element has been pushed for each entry consumed, so the size of asc is the index where
      // the next group starts.
      i = asc.size ();
    }
  std::reverse (asc.begin (), asc.end ());
  *apes = asc;
}

// Places the entries from right to left and returns the X range they cover. Each entry joins
// left_skyline once placed, so the next one clears it as well as the heads.
Interval
position_apes (Grob *me, std::vector<Accidental_placement_entry *> const &apes,
               Skyline const &heads_skyline)
{
  double const padding = real_or (get_property (me, "padding"), 0.2);
  Skyline left_skyline = heads_skyline;
  left_skyline.raise (-real_or (get_property (me, "right-padding"), 0));

  Interval width;
  double offset = 0;
  for (vsize i = apes.size (); i--;)
    {
      Accidental_placement_entry *ape = apes[i];
      double const d
        = ape->horizontal_skylines_[UP].distance (left_skyline, 0.1);
      // An infinite distance means that the outlines give nothing to measure against. The entry
      // then reuses the offset of the one before it, or 0 if it is the first.
      if (!is_geometry_infinite (d))
        offset = -d - padding;

      Skyline new_left = ape->horizontal_skylines_[DOWN];
      new_left.raise (offset);
      new_left.merge (left_skyline);
      left_skyline = new_left;

      for (vsize j = ape->grobs_.size (); j--;)
        ape->grobs_[j]->translate_axis (offset, X);

      for (Direction dir : {DOWN, UP})
        {
          double const mh = ape->horizontal_skylines_[dir].max_height ();
          if (!is_geometry_infinite (mh))
            width.add_point (mh + offset);
        }
    }
  return width;
}
} // namespace

// An accidental without a pitch is left unfiled and keeps its parent. Without STAGGER the voice
// part of the key is 1 for every voice, so the same step in two voices shares an entry and is
// spaced as one group.
void
Accidental_placement::add_accidental (Grob *me, Grob *a, bool stagger,
                                      unsigned long voice)
{
  Pitch const *p = accidental_pitch (a);
  if (!p)
    return;
  a->set_parent (me, X);
  SCM const key = scm_cons (scm_from_int (p->get_notename ()),
                            scm_from_ulong (stagger ? voice : 1));
  SCM accs = get_object (me, "accidental-grobs");
  // The key is a freshly made pair, so the lookup has to compare by content. A found entry is
  // changed in place, with the new accidental at its front.
  SCM entry = scm_is_pair (accs) ? scm_assoc (key, accs) : SCM_BOOL_F;
  if (scm_is_pair (entry))
    scm_set_cdr_x (entry, scm_cons (a->self_cell (), scm_cdr (entry)));
  else
    accs = scm_acons (key, scm_list_1 (a->self_cell ()),
                      scm_is_pair (accs) ? accs : SCM_EOL);
  set_object (me, "accidental-grobs", accs);
}

void
Accidental_placement::split_accidentals (Grob *me,
                                         std::vector<Grob *> *reminders,
                                         std::vector<Grob *> *others)
{
  for (SCM acs = get_object (me, "accidental-grobs"); scm_is_pair (acs);
       acs = SCM_CDR (acs))
    {
      SCM entry = SCM_CAR (acs);
      if (!scm_is_pair (entry))
        continue;
      for (SCM s = SCM_CDR (entry); scm_is_pair (s); s = SCM_CDR (s))
        {
          Grob *a = unsmob<Grob> (SCM_CAR (s));
          if (!a)
            continue;
          if (unsmob<Grob> (get_object (a, "tie"))
              && !scm_is_eq (get_property (a, "forced"), SCM_BOOL_T))
            reminders->push_back (a);
          else
            others->push_back (a);
        }
    }
}

std::vector<Grob *>
Accidental_placement::get_relevant_accidentals (std::vector<Grob *> const &elts,
                                                Grob *left)
{
  std::vector<Grob *> br, ra;
  std::vector<Grob *> ret;
  Item *l = dynamic_cast<Item *> (left);
  // Reminders count only when LEFT is an Item whose break status is RIGHT; a null LEFT or another
  // kind of grob leaves them out.
  bool const right = l && l->break_status_dir () == RIGHT;
  for (Grob *p : elts)
    {
      split_accidentals (p, &br, &ra);
      ret.insert (ret.end (), ra.begin (), ra.end ());
      if (right)
        ret.insert (ret.end (), br.begin (), br.end ());
    }
  return ret;
}

VO_MAKE_SCHEME_CALLBACK (Accidental_placement, calc_positioning_done, 1);
SCM
Accidental_placement::calc_positioning_done (SCM smob)
{
  Grob *me = vo_smob_arg<Grob> (smob, 1,
                                "Accidental_placement::calc_positioning_done");
  if (!me->is_live ())
    return SCM_BOOL_T;
  // Set before the work begins, so it already holds when the calls below read properties of other
  // grobs.
  set_property (me, "positioning-done", SCM_BOOL_T);

  SCM const accs = get_object (me, "accidental-grobs");
  if (!scm_is_pair (accs))
    return SCM_BOOL_T;

  std::vector<Accidental_placement_entry> store;
  for (SCM s = accs; scm_is_pair (s); s = SCM_CDR (s))
    {
      Accidental_placement_entry ape;
      if (scm_is_pair (SCM_CAR (s)))
        for (SCM l = SCM_CDAR (s); scm_is_pair (l); l = SCM_CDR (l))
          if (Grob *a = unsmob<Grob> (SCM_CAR (l)))
            ape.grobs_.push_back (a);
      store.push_back (ape);
    }
  // Pointers are taken only once store is full, since a push_back could move its elements and
  // leave them dangling.
  std::vector<Accidental_placement_entry *> apes;
  for (Accidental_placement_entry &e : store)
    apes.push_back (&e);

  std::vector<Grob *> const heads_and_stems = extract_heads_and_stems (apes);

  // Both reference points must be known before set_ape_skylines runs, so that signs, heads and
  // stems are measured in one coordinate system.
  Grob *common[2] = {nullptr, nullptr};
  for (vsize i = apes.size (); i--;)
    for (vsize j = apes[i]->grobs_.size (); j--;)
      {
        Grob *a = apes[i]->grobs_[j];
        common[Y] = common[Y] ? common[Y]->common_refpoint (a, Y) : a;
      }
  common[Y] = common_refpoint_of_array (heads_and_stems, common[Y], Y);
  common[X] = common_refpoint_of_array (heads_and_stems, me, X);

  double const padding = real_or (get_property (me, "padding"), 0.2);
  for (vsize i = apes.size (); i--;)
    set_ape_skylines (apes[i], common, padding);

  // The pure height over the widest column range is used here, so the final vertical extent of
  // heads and stems is not requested.
  std::vector<Box> head_extents;
  for (vsize i = heads_and_stems.size (); i--;)
    {
      Grob *g = heads_and_stems[i];
      head_extents.push_back (
        Box (g->extent (common[X], X), g->pure_y_extent (common[Y], 0, INT_MAX)));
    }
  Skyline const heads_skyline (head_extents, Y, LEFT);

  stagger_apes (&apes);
  Interval const width = position_apes (me, apes, heads_skyline);

  // The accidentals have moved, so an X extent cached earlier no longer fits.
  me->flush_extent_cache (X);
  set_property (me, "X-extent", interval_to_scm (width));
  return SCM_BOOL_T;
}

ADD_INTERFACE (Accidental_placement, "Resolve accidental collisions.",
               "accidental-grobs direction padding positioning-done"
               " right-padding script-priority ");
