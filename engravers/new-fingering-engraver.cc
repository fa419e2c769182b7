/*
 * Makes the small signs attached to single notes of a chord and arranges them around it. Heads,
 * accidentals, stem and note column are gathered as they are acknowledged, and the signs of a head
 * are made at once, but placing waits for stop_translation_timestep, when the chord is known as a
 * whole. position_all then sends fingerings, string numbers and stroke fingers in turn through
 * position_scripts, with an orientation property for each kind, while scripts just get their
 * supports and direction source. The lists and pointers are emptied for the next step.
 */
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "rhythmic-head.hh"
#include "script-engraver.hh"
#include "self-alignment-interface.hh"
#include "side-position-interface.hh"
#include "staff-symbol-referencer.hh"
#include "stencil.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Non-integers and values outside -1 to 1 read as 0, which the callers take as no direction given.
int
as_direction (SCM d)
{
  return scm_is_exact_integer (d) && scm_is_signed_integer (d, -1, 1)
           ? scm_to_int (d)
           : 0;
}

// One articulation grob of the step.  Its events stay reachable for the
// step through the cause of its head.
struct Finger_tuple
{
  Grob *head = nullptr;
  Grob *script = nullptr;
  Stream_event *note_event = nullptr;
  Stream_event *finger_event = nullptr;
  // Rounded staff position of the head, filled in by position_scripts before it sorts.
  int position = 0;

  bool operator< (Finger_tuple const &other) const
  {
    return position < other.position;
  }
};
} // namespace

// Makes the fingerings, string numbers, stroke fingers and scripts that
// stand on the single notes of a chord, and places them around it.
class New_fingering_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (New_fingering_engraver);

public:
  void acknowledge_rhythmic_head (Grob_info info);
  void acknowledge_inline_accidental (Grob_info info)
  {
    accidentals_.push_back (info.grob ());
  }
  void acknowledge_stem (Grob_info info) { stem_ = info.grob (); }
  void acknowledge_note_column (Grob_info info) { note_column_ = info.grob (); }
  void stop_translation_timestep ();

private:
  void add_fingering (Grob *head, char const *name,
                      std::vector<Finger_tuple> *list, Stream_event *art,
                      Stream_event *note);
  void add_script (Grob *head, Stream_event *art, Stream_event *note);
  void position_scripts (SCM orientations, std::vector<Finger_tuple> *list);
  void position_all ();

  std::vector<Finger_tuple> fingerings_;
  std::vector<Finger_tuple> stroke_fingers_;
  std::vector<Finger_tuple> string_numbers_;
  std::vector<Finger_tuple> articulations_;
  std::vector<Grob *> heads_;
  std::vector<Grob *> accidentals_;
  Grob *stem_ = nullptr;
  Grob *note_column_ = nullptr;
};

New_fingering_engraver::New_fingering_engraver (Context *c) : Engraver (c) {}

void
New_fingering_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (New_fingering_engraver, rhythmic_head);
  VO_ADD_ACKNOWLEDGER (New_fingering_engraver, inline_accidental);
  VO_ADD_ACKNOWLEDGER (New_fingering_engraver, stem);
  VO_ADD_ACKNOWLEDGER (New_fingering_engraver, note_column);
}

void
New_fingering_engraver::acknowledge_rhythmic_head (Grob_info info)
{
  // A head without an event cause is not entered in heads_, so it gives no support to the signs.
  // For the others, the articulations are tested class by class and the first class that fits
  // decides.
  Stream_event *note = info.event_cause ();
  if (!note)
    return;
  Grob *head = info.grob ();
  for (SCM s = get_property (note, "articulations"); scm_is_pair (s);
       s = scm_cdr (s))
    {
      Stream_event *art = unsmob<Stream_event> (scm_car (s));
      if (!art)
        continue;
      if (in_event_class (art, "fingering-event"))
        add_fingering (head, "Fingering", &fingerings_, art, note);
      else if (in_event_class (art, "text-script-event"))
        art->warning (_ ("cannot add text scripts to individual note heads"));
      else if (in_event_class (art, "script-event"))
        add_script (head, art, note);
      else if (in_event_class (art, "string-number-event"))
        {
          // A string number whose stencil is switched off makes none; the
          // raw setting tells, without drawing it now.
          Grob *probe = make_item ("StringNumber", art->self_cell ());
          bool const drawn
            = !scm_is_false (get_property_data (probe, "stencil"));
          // The probe serves for its settings alone; add_fingering makes the grob that stays.
          probe->suicide ();
          if (drawn)
            add_fingering (head, "StringNumber", &string_numbers_, art, note);
        }
      else if (in_event_class (art, "stroke-finger-event"))
        add_fingering (head, "StrokeFinger", &stroke_fingers_, art, note);
      else if (in_event_class (art, "harmonic-event"))
        {
          set_property (head, "style", vo_symbol2scm ("harmonic"));
          // The dots of a harmonic are removed unless harmonicDots is exactly #t.
          Grob *dots = unsmob<Grob> (get_object (head, "dot"));
          if (dots
              && !scm_is_eq (get_property (context (), "harmonicDots"),
                             SCM_BOOL_T))
            dots->suicide ();
        }
    }
  heads_.push_back (head);
}

void
New_fingering_engraver::add_fingering (Grob *head, char const *name,
                                       std::vector<Finger_tuple> *list,
                                       Stream_event *art, Stream_event *note)
{
  Item *grob = internal_make_item (scm_from_utf8_symbol (name),
                                   art->self_cell (), __FILE__, __LINE__,
                                   __func__);
  Side_position_interface::add_support (grob, head);
  Finger_tuple t;
  t.head = head;
  t.script = grob;
  t.note_event = note;
  t.finger_event = art;
  list->push_back (t);
}

void
New_fingering_engraver::add_script (Grob *head, Stream_event *art,
                                    Stream_event *)
{
  Item *script = make_item ("Script", art->self_cell ());
  make_script_from_event (script, context (),
                          get_property (art, "articulation-type"), 0);
  script->set_parent (head, X);
  if (int const d = as_direction (get_property (art, "direction")))
    set_property (script, "direction", scm_from_int (d));
  // The head stays null in these entries, so they must not go through position_scripts, which
  // reads it.
  Finger_tuple t;
  t.script = script;
  articulations_.push_back (t);
}

// Sorts one kind of sign into up, down and horiz, then fixes parents, supports and direction for
// these groups. Signs with an explicit direction are set aside first; the others are spread by the
// orientations. With left, up and down allowed and heads at -3, -1, 1 and 3, the sign at 3 goes
// up, the one at -3 goes down, and the two between stand to the left.
void
New_fingering_engraver::position_scripts (SCM orientations,
                                          std::vector<Finger_tuple> *list)
{
  std::vector<Finger_tuple> &scripts = *list;
  // The flag is a grob of its own, so it has to be added next to the stem for the signs to clear
  // both.
  if (stem_)
    for (Finger_tuple const &t : scripts)
      {
        Side_position_interface::add_support (t.script, stem_);
        if (Grob *flag = unsmob<Grob> (get_object (stem_, "flag")))
          Side_position_interface::add_support (t.script, flag);
      }

  for (Finger_tuple &t : scripts)
    {
      // A squashed head may stand between two positions.
      SCM const pos = get_property (t.head, "staff-position");
      double const p = scm_is_real (pos) ? scm_to_double (pos) : 0.0;
      // The bound keeps the rounded number well inside an int; beyond it, or when the value is not
      // finite, the position is 0. A head at 2.5 counts as 3.
      t.position = std::isfinite (p) && std::fabs (p) < 1e6
                     ? static_cast<int> (std::lround (p))
                     : 0;
    }

  for (std::size_t i = scripts.size (); i-- > 0;)
    for (std::size_t j = heads_.size (); j-- > 0;)
      Side_position_interface::add_support (scripts[i].script, heads_[j]);

  std::vector<Finger_tuple> up, down, horiz;
  // Going backwards keeps the lower indexes valid while elements are erased.
  for (std::size_t i = scripts.size (); i-- > 0;)
    {
      int const d = as_direction (get_property (scripts[i].finger_event,
                                                "direction"));
      if (!d)
        continue;
      (d == UP ? up : down).push_back (scripts[i]);
      scripts.erase (scripts.begin () + i);
    }

  // The ascending order is needed below, where the back is taken as the highest sign and the front
  // as the lowest. Signs at equal positions keep their order.
  std::stable_sort (scripts.begin (), scripts.end ());

  auto has = [orientations] (char const *sym) {
    return scm_is_true (scm_memq (scm_from_utf8_symbol (sym), orientations));
  };
  bool const up_p = has ("up");
  bool const down_p = has ("down");
  bool const left_p = has ("left");
  bool const right_p = has ("right");

  // Right wins when both sides are asked for.
  Direction hordir = right_p ? RIGHT : LEFT;
  if (left_p || right_p)
    {
      // Up takes its sign before down, so a lone sign goes up when both are allowed. A side
      // already filled by an explicit direction takes no further one.
      if (up_p && up.empty () && !scripts.empty ())
        {
          up.push_back (scripts.back ());
          scripts.pop_back ();
        }
      if (down_p && down.empty () && !scripts.empty ())
        {
          down.push_back (scripts.front ());
          scripts.erase (scripts.begin ());
        }
      horiz.insert (horiz.end (), scripts.begin (), scripts.end ());
    }
  else if (up_p && down_p)
    {
      // The lower half goes below. Five signs split into two below and three above, and a single
      // one goes above.
      std::size_t const c = scripts.size () / 2;
      down.insert (down.end (), scripts.begin (), scripts.begin () + c);
      up.insert (up.end (), scripts.begin () + c, scripts.end ());
    }
  else if (up_p)
    up.insert (up.end (), scripts.begin (), scripts.end ());
  else if (down_p)
    down.insert (down.end (), scripts.begin (), scripts.end ());
  else
    {
      // Said at a fingering of the chord (all may have been placed by
      // their own directions already).
      std::vector<Finger_tuple> const &some
        = !scripts.empty () ? scripts : !down.empty () ? down : up;
      Origin_diagnostics const at (
        some.empty () ? nullptr : some.front ().script->origin ());
      at.warning (_ ("no placement found for fingerings"));
      at.warning (_ ("placing below"));
      down.insert (down.end (), scripts.begin (), scripts.end ());
    }

  for (Finger_tuple const &t : horiz)
    {
      Grob *f = t.script;
      // A sign whose stencil is switched off is left as it is, without a new parent or direction.
      if (scm_is_false (get_property (f, "stencil")))
        continue;
      f->set_parent (t.head, X);
      f->set_parent (t.head, Y);
      set_property (f, "avoid-slur", vo_symbol2scm ("inside"));
      // Supports push the sign out past what stands beside the head: its accidental when placing
      // to the left, otherwise the dots. If its own head is dotted, the dots of the whole chord
      // are added.
      Grob *acc = unsmob<Grob> (get_object (t.head, "accidental-grob"));
      if (hordir == LEFT && acc)
        Side_position_interface::add_support (f, acc);
      else if (Rhythmic_head::dot_count (t.head))
        for (Grob *h : heads_)
          if (Grob *dot = unsmob<Grob> (get_object (h, "dot")))
            Side_position_interface::add_support (f, dot);

      // Several signs are centred through their stencils, so each lies evenly about its own
      // reference point. A single one is aligned on its head instead, with an offset it already
      // has added on top.
      if (horiz.size () > 1)
        {
          if (Stencil *s = unsmob<Stencil> (get_property (f, "stencil")))
            {
              // A copy is shifted, since the stencil found in the property is a Scheme value that
              // others may hold.
              Stencil centred = *s;
              centred.align_to (Y, 0);
              set_property (f, "stencil", centred.smobbed_copy ());
            }
        }
      else
        {
          SCM const prev = get_property (f, "Y-offset");
          SCM off = Self_alignment_interface::aligned_on_parent (f, Y);
          if (scm_is_number (prev))
            off = scm_sum (off, prev);
          set_property (f, "Y-offset", off);
        }
      Side_position_interface::set_axis (f, X);
      set_property (f, "direction", scm_from_int (hordir));
    }

  for (Direction d : {DOWN, UP})
    for (Finger_tuple const &t : d == UP ? up : down)
      {
        Grob *f = t.script;
        SCM const pri = get_property (f, "script-priority");
        int const base = scm_is_exact_integer (pri)
                             && scm_is_signed_integer (pri, INT32_MIN,
                                                       INT32_MAX)
                           ? scm_to_int (pri)
                           : 200;
        // In a chord, a sign goes with its own head unless X-align-on-main-noteheads asks for the
        // note column. Signs tied to a head also take the gathered accidentals as support; those
        // tied to the column do not.
        if (heads_.size () > 1)
          {
            if (scm_is_eq (get_property (f, "X-align-on-main-noteheads"),
                           SCM_BOOL_T))
              {
                if (note_column_)
                  f->set_parent (note_column_, X);
              }
            else
              {
                f->set_parent (t.head, X);
                for (Grob *acc : accidentals_)
                  Side_position_interface::add_support (f, acc);
              }
          }
        else
          f->set_parent (t.head, X);
        // The priority carries the stacking order, a higher one standing farther out. From a base
        // of 200, signs above heads at 1 and 3 get 201 and 203; signs below heads at -3 and 1 get
        // 203 and 199, so the lowest note has the outermost sign.
        set_property (f, "script-priority",
                      scm_from_long (long (base) + long (d) * t.position));
        Self_alignment_interface::set_aligned_on_parent (f, X);
        Side_position_interface::set_axis (f, Y);
        set_property (f, "direction", scm_from_int (d));
      }
}

void
New_fingering_engraver::position_all ()
{
  // An empty list is not passed on: with no orientation set, position_scripts would warn about a
  // missing placement though there is nothing to place.
  if (!fingerings_.empty ())
    position_scripts (get_property (context (), "fingeringOrientations"),
                      &fingerings_);
  fingerings_.clear ();
  if (!string_numbers_.empty ())
    position_scripts (get_property (context (), "stringNumberOrientations"),
                      &string_numbers_);
  string_numbers_.clear ();
  if (!stroke_fingers_.empty ())
    position_scripts (get_property (context (), "strokeFingerOrientations"),
                      &stroke_fingers_);
  stroke_fingers_.clear ();

  for (std::size_t i = articulations_.size (); i-- > 0;)
    {
      Grob *script = articulations_[i].script;
      for (Grob *acc : accidentals_)
        Side_position_interface::add_support (script, acc);
      accidentals_.clear ();
      for (std::size_t j = heads_.size (); j-- > 0;)
        Side_position_interface::add_support (script, heads_[j]);
      if (stem_)
        {
          // A script that is placed relative to the stem gets it as the source of its direction.
          // Whether the stem also acts as a support is a separate choice, made by
          // add-stem-support.
          if (as_direction (get_property (script, "side-relative-direction")))
            set_object (script, "direction-source", stem_->self_cell ());
          if (scm_is_eq (get_property (script, "add-stem-support"),
                         SCM_BOOL_T))
            Side_position_interface::add_support (script, stem_);
        }
    }
  articulations_.clear ();
}

void
New_fingering_engraver::stop_translation_timestep ()
{
  // position_all reads the heads, accidentals, stem and note column cleared below, so it has to
  // come first. These pointers belong to one time step and must not reach the next chord.
  position_all ();
  heads_.clear ();
  accidentals_.clear ();
  stem_ = nullptr;
  note_column_ = nullptr;
}

VO_ADD_TRANSLATOR (New_fingering_engraver,
                   /* create */ "Fingering StringNumber StrokeFinger Script ",
                   /* doc */ "Create fingering scripts for notes in a new"
                             " chord.  This engraver is ill-named, since it"
                             " also takes care of articulations and harmonic"
                             " note heads.",
                   /* read */ "fingeringOrientations harmonicDots"
                              " strokeFingerOrientations"
                              " stringNumberOrientations ",
                   /* write */ "");
