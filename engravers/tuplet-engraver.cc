/*
 * Draws a bracket and a number over each tuplet and links those that nest. A description moves
 * through three lists: started_tuplets_ when its event is heard, open_tuplets_ in process_music,
 * where its grobs are made, and ending_tuplets_ when a stop event or its end moment takes it out.
 * Ending comes before starting, so a tuplet that begins where another ends is not nested in it.
 * Columns and scripts announced later in the step go to the open tuplets.
 */
#include "context.hh"
#include "engraver.hh"
#include "international.hh"
#include "item.hh"
#include "moment.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "tuplet-bracket.hh"
#include "warn.hh"

#include <vector>

namespace
{
// One tuplet span.  The event lives through its group until the
// bracket is made in the same step, then as the grobs' cause.
struct Tuplet_description
{
  Stream_event *event_ = nullptr;
  Spanner *bracket_ = nullptr;
  Spanner *number_ = nullptr;
  bool full_length_ = false;
  bool full_length_note_ = false;
  Moment end_moment_;
};
} // namespace

// Makes a bracket and a number for each tuplet span of a voice.
class Tuplet_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Tuplet_engraver);

public:
  void listen_tuplet_span (Stream_event *ev);
  void acknowledge_note_column (Grob_info info);
  void acknowledge_script (Grob_info info);
  void acknowledge_finger (Grob_info info);
  void acknowledge_string_number (Grob_info info);
  void start_translation_timestep ();
  void process_music ();
  void finalize () override;

private:
  void add_to_scripts (Grob_info info, bool skip_dynamics);
  bool is_true (SCM property);

  std::vector<Tuplet_description> open_tuplets_;
  std::vector<Tuplet_description> started_tuplets_;
  std::vector<Tuplet_description> ending_tuplets_;
  // Brackets and numbers ended in the current step; start_translation_timestep empties the list,
  // so finalize sees those of the last step.
  std::vector<Spanner *> ended_spanners_;
};

Tuplet_engraver::Tuplet_engraver (Context *c) : Engraver (c) {}

void
Tuplet_engraver::boot ()
{
  VO_ADD_LISTENER (Tuplet_engraver, tuplet_span);
  VO_ADD_ACKNOWLEDGER (Tuplet_engraver, note_column);
  VO_ADD_ACKNOWLEDGER (Tuplet_engraver, script);
  VO_ADD_ACKNOWLEDGER (Tuplet_engraver, finger);
  VO_ADD_ACKNOWLEDGER (Tuplet_engraver, string_number);
}

bool
Tuplet_engraver::is_true (SCM property)
{
  // Compares with #t itself: an empty list, as an unset property may give, would pass a plain
  // Scheme truth test.
  return scm_is_eq (context ()->internal_get_property (property), SCM_BOOL_T);
}

void
Tuplet_engraver::listen_tuplet_span (Stream_event *ev)
{
  SCM const dir = get_property (ev, "span-direction");
  long d = 0;
  // The range is tested before the conversion, since scm_to_long raises an error for a number that
  // does not fit. A bad value leaves d at 0, which ends in the error branch below.
  if (scm_is_exact_integer (dir)
      && scm_is_true (scm_leq_p (scm_from_int (-1), dir))
      && scm_is_true (scm_leq_p (dir, scm_from_int (1))))
    d = scm_to_long (dir);
  if (d == START)
    {
      Moment const *length = unsmob<Moment> (get_property (ev, "length"));
      Moment const end = now_mom () + (length ? *length : Moment (0));
      // Two starts in one step with the same end are taken as one tuplet; with ends at 1/4 and 1/2
      // both are kept and nest.
      for (Tuplet_description const &t : started_tuplets_)
        if (t.end_moment_ == end)
          return;
      Tuplet_description t;
      t.event_ = ev;
      t.end_moment_ = end;
      started_tuplets_.push_back (t);
    }
  else if (d == STOP)
    {
      if (!open_tuplets_.empty ())
        {
          ending_tuplets_.push_back (open_tuplets_.back ());
          open_tuplets_.pop_back ();
        }
      else if (!is_true (vo_symbol2scm ("skipTypesetting")))
        ev->debug_output (_ ("No tuplet to end"));
    }
  else
    ev->programming_error ("direction tuplet-span-event_ invalid.");
}

void
Tuplet_engraver::process_music ()
{
  Moment const now = now_mom ();
  // Counts down so that erasing entry i does not shift the entries still to be visited. Tuplets
  // closed by a stop event have already left this list, so none is ended twice.
  for (vsize i = open_tuplets_.size (); i--;)
    if (open_tuplets_[i].end_moment_ == now)
      {
        ending_tuplets_.push_back (open_tuplets_[i]);
        open_tuplets_.erase (open_tuplets_.begin () + i);
      }

  for (Tuplet_description const &t : ending_tuplets_)
    {
      Spanner *b = t.bracket_;
      Spanner *n = t.number_;
      if (!b)
        continue;
      // A full-length bracket reaches to a column of the present step, the musical one if
      // full_length_note_ is set, in place of any right bound it had.
      if (t.full_length_)
        {
          SCM const sym = t.full_length_note_
                            ? vo_symbol2scm ("currentMusicalColumn")
                            : vo_symbol2scm ("currentCommandColumn");
          Item *col = unsmob<Item> (context ()->internal_get_property (sym));
          if (col)
            {
              b->set_bound (RIGHT, col);
              n->set_bound (RIGHT, col);
            }
        }
      else if (!b->get_bound (RIGHT))
        {
          if (Item *l = b->get_bound (LEFT))
            {
              b->set_bound (RIGHT, l);
              n->set_bound (RIGHT, l);
            }
          else
            {
              b->warning (_ ("omitting tuplet bracket with neither left nor"
                             " right bound"));
              continue;
            }
        }
      ended_spanners_.push_back (b);
      ended_spanners_.push_back (n);
    }
  ending_tuplets_.clear ();

  open_tuplets_.insert (open_tuplets_.end (), started_tuplets_.begin (),
                        started_tuplets_.end ());
  started_tuplets_.clear ();

  // New entries lie at the end and are visited last to first. With two new ones, entry 1 finds no
  // bracket at 0 and is not linked yet; entry 0 then finds the bracket at 1 and links the pair.
  // With 0 already open, entry 1 makes the link itself. Either way a neighbouring pair is linked
  // once.
  for (vsize i = open_tuplets_.size (); i--;)
    {
      Tuplet_description &t = open_tuplets_[i];
      if (t.bracket_)
        continue;
      t.full_length_ = is_true (vo_symbol2scm ("tupletFullLength"));
      t.full_length_note_ = is_true (vo_symbol2scm ("tupletFullLengthNote"));
      t.bracket_ = make_spanner ("TupletBracket", t.event_->self_cell ());
      t.number_ = make_spanner ("TupletNumber", t.event_->self_cell ());
      set_object (t.number_, "bracket", t.bracket_->self_cell ());
      t.number_->set_parent (t.bracket_, X);
      t.number_->set_parent (t.bracket_, Y);
      set_object (t.bracket_, "tuplet-number", t.number_->self_cell ());
      // The grace part must go for the end to equal a main-time moment: a start at 1/2 with grace
      // part -1/8 and a length of 1/4 gives 3/4 with -1/8, kept as 3/4.
      t.end_moment_.grace_part_ = Rational (0);
      if (i + 1 < open_tuplets_.size () && open_tuplets_[i + 1].bracket_)
        Tuplet_bracket::add_tuplet_bracket (t.bracket_,
                                            open_tuplets_[i + 1].bracket_);
      if (i > 0 && open_tuplets_[i - 1].bracket_)
        Tuplet_bracket::add_tuplet_bracket (open_tuplets_[i - 1].bracket_,
                                            t.bracket_);
    }
}

void
Tuplet_engraver::acknowledge_note_column (Grob_info info)
{
  Item *column = to_item (info.grob ());
  if (!column)
    return;
  // Tuplets that ended in this step have left open_tuplets_, so the column at the end moment is
  // not added to them.
  for (Tuplet_description const &t : open_tuplets_)
    if (t.bracket_)
      {
        Tuplet_bracket::add_column (t.bracket_, column);
        add_bound_item (t.number_, column);
      }
}

void
Tuplet_engraver::add_to_scripts (Grob_info info, bool skip_dynamics)
{
  Item *script = to_item (info.grob ());
  if (!script
      || (skip_dynamics
          && script->internal_has_interface (
            vo_symbol2scm ("dynamic-interface"))))
    return;
  for (Tuplet_description const &t : open_tuplets_)
    if (t.bracket_)
      Tuplet_bracket::add_script (t.bracket_, script);
}

void
Tuplet_engraver::acknowledge_script (Grob_info info)
{
  add_to_scripts (info, true);
}

void
Tuplet_engraver::acknowledge_finger (Grob_info info)
{
  add_to_scripts (info, false);
}

void
Tuplet_engraver::acknowledge_string_number (Grob_info info)
{
  add_to_scripts (info, false);
}

void
Tuplet_engraver::start_translation_timestep ()
{
  started_tuplets_.clear ();
  ended_spanners_.clear ();
}

void
Tuplet_engraver::finalize ()
{
  // The tuplets that ended in the last step were bound by process_music; with tupletFullLength
  // set, their right ends move on to the final command column.
  if (!is_true (vo_symbol2scm ("tupletFullLength")))
    return;
  Item *col = unsmob<Item> (
    context ()->internal_get_property (vo_symbol2scm ("currentCommandColumn")));
  if (!col)
    return;
  for (Spanner *s : ended_spanners_)
    s->set_bound (RIGHT, col);
}

VO_ADD_TRANSLATOR (Tuplet_engraver,
                   /* create */ "TupletBracket TupletNumber ",
                   /* doc */ "Catch tuplet events and generate appropriate"
                             " bracket.",
                   /* read */ "tupletFullLength tupletFullLengthNote ",
                   /* write */ "");
