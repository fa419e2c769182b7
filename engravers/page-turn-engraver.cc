/*
 * Works out where pages may be turned and writes that to the paper columns as permission and
 * penalty. During the run, note heads reveal the rests between them, repeat commands yield
 * stretches that restrict turns, break events yield explicit requests, and each step records its
 * command column. Nothing is written until finalize, which cuts the repeats out of the automatic
 * turns, finds a column for each remaining stretch, and applies the explicit requests last so that
 * they override the rest.
 */
#include "context.hh"
#include "duration.hh"
#include "engraver.hh"
#include "item.hh"
#include "moment.hh"
#include "paper-column.hh"
#include "stream-event.hh"
#include "vora-guile.hh"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Ordered: a greater permission wins where two meet.
enum class Turn_permission
{
  NONE,
  ALLOW,
  FORCE
};

// Anything other than the two symbols, including an unset property, counts as NONE.
Turn_permission
permission_of (SCM s)
{
  if (scm_is_eq (s, vo_symbol2scm ("force")))
    return Turn_permission::FORCE;
  if (scm_is_eq (s, vo_symbol2scm ("allow")))
    return Turn_permission::ALLOW;
  return Turn_permission::NONE;
}

// The reverse of permission_of, with the empty list for NONE, so that writing it removes a
// permission.
SCM
permission_scm (Turn_permission p)
{
  switch (p)
    {
    case Turn_permission::FORCE:
      return vo_symbol2scm ("force");
    case Turn_permission::ALLOW:
      return vo_symbol2scm ("allow");
    default:
      return SCM_EOL;
    }
}

double const infinity = std::numeric_limits<double>::infinity ();

// A stretch of musical time where a turn is allowed, forced or
// forbidden.
struct Page_turn_event
{
  Turn_permission permission_ = Turn_permission::NONE;
  double penalty_ = 0;
  Rational left_;
  Rational right_;

  // The parts of this event outside and inside the repeat P, in time
  // order.
  std::vector<Page_turn_event> split (Page_turn_event const &p) const
  {
    // A turn over 2 to 6 split by a repeat over 3 to 4 gives 2 to 3 and 4 to 6, plus 3 to 4 in
    // between if the repeat allows turns.
    std::vector<Page_turn_event> ret;
    Rational const lo = std::max (left_, p.left_);
    Rational const hi = std::min (right_, p.right_);
    // The ranges do not meet, so the event comes back whole.
    if (lo > hi)
      {
        ret.push_back (*this);
        return ret;
      }
    if (left_ < p.left_)
      ret.push_back ({permission_, penalty_, left_, p.left_});
    // A forbidding repeat adds no piece here, which is what cuts the turn out; its penalty is not
    // used. An allowing one passes on the greater penalty of the two.
    if (p.permission_ != Turn_permission::NONE)
      ret.push_back ({permission_, std::max (penalty_, p.penalty_), lo, hi});
    if (p.right_ < right_)
      ret.push_back ({permission_, penalty_, p.right_, right_});
    return ret;
  }
};
} // namespace

// Decides where page turns may go: after rests long enough to turn, not
// inside short repeats, and where the music asks for one.
class Page_turn_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Page_turn_engraver);

public:
  void start_translation_timestep ();
  void stop_translation_timestep ();
  void finalize () override;
  void listen_break (Stream_event *ev);
  void acknowledge_note_head (Grob_info info);

private:
  double penalty (Rational rest_length) const;
  Grob *breakable_column (Page_turn_event const &e) const;
  std::vector<Page_turn_event> filtered_breaks () const;

  // End of the notes from earlier steps. It stays fixed during a step, so that all heads of the
  // step measure the rest before them from the same point.
  Moment note_end_;
  // Start of the open repeat; a negative moment means that none is open.
  Moment repeat_begin_ = Moment (-1);
  // End of the notes begun in this step, copied to note_end_ when the step stops.
  Moment step_note_end_;
  // Rest between the start of the repeat and its first note.
  Rational repeat_begin_rest_length_;
  std::vector<Page_turn_event> forced_breaks_;
  std::vector<Page_turn_event> automatic_breaks_;
  std::vector<Page_turn_event> repeat_penalties_;
  // One entry per command column, in time order.  Plain pointers: the
  // root system keeps its columns for the whole run.
  std::vector<Rational> breakable_moments_;
  // Runs parallel to breakable_moments_ and special_barlines_: one index refers to the same column
  // in all three, so they must grow and shrink together.
  std::vector<Grob *> breakable_columns_;
  std::vector<bool> special_barlines_;
};

Page_turn_engraver::Page_turn_engraver (Context *c) : Engraver (c) {}

void
Page_turn_engraver::boot ()
{
  VO_ADD_LISTENER (Page_turn_engraver, break);
  VO_ADD_ACKNOWLEDGER (Page_turn_engraver, note_head);
}

// Zero for a rest long enough to turn in, infinity for a shorter one. With no minimum set the
// limit is 1: a rest of 3/4 gives infinity, a rest of 1 gives 0.
double
Page_turn_engraver::penalty (Rational rest_length) const
{
  Moment const *m
    = unsmob<Moment> (get_property (context (), "minimumPageTurnLength"));
  Rational const min = m ? m->main_part_ : Rational (1);
  return rest_length < min ? infinity : 0.0;
}

void
Page_turn_engraver::acknowledge_note_head (Grob_info info)
{
  Stream_event *cause = info.event_cause ();
  Duration const *dur
    = cause ? unsmob<Duration> (get_property (cause, "duration")) : nullptr;
  if (!dur)
    return;
  Moment const now = now_mom ();
  // Time has passed since the last note ended, so there was a rest. A note at 0 of length 1/4
  // followed by one at 5/4 leaves a rest of 1, enough under the default minimum.
  if (note_end_ < now)
    {
      Rational const rest = (now - note_end_).main_part_;
      if (std::isfinite (penalty (rest)))
        automatic_breaks_.push_back ({Turn_permission::ALLOW, 0.0,
                                      note_end_.main_part_, now.main_part_});
    }
  // Nothing has sounded since the repeat began, so this is its first note and the time since the
  // start is the rest there.
  if (note_end_ <= repeat_begin_)
    repeat_begin_rest_length_ = (now - repeat_begin_).main_part_;
  step_note_end_ = now;
  step_note_end_.main_part_ += dur->get_length ();
}

// Only events whose first class is page-turn-event are taken. The stretch has zero length, as the
// request holds for this one moment.
void
Page_turn_engraver::listen_break (Stream_event *ev)
{
  SCM const classes = get_property (ev, "class");
  if (!scm_is_pair (classes)
      || !scm_is_eq (SCM_CAR (classes), vo_symbol2scm ("page-turn-event")))
    return;
  SCM const pen = get_property (ev, "break-penalty");
  Rational const now = now_mom ().main_part_;
  forced_breaks_.push_back ({permission_of (get_property (ev, "break-permission")),
                             scm_is_real (pen) ? scm_to_double (pen) : 0.0, now,
                             now});
}

// Looks back at the column stored when the previous step stopped and removes it from all three
// lists if no break is possible there.
void
Page_turn_engraver::start_translation_timestep ()
{
  if (!breakable_columns_.empty ()
      && !Paper_column::is_breakable (breakable_columns_.back ()))
    {
      breakable_columns_.pop_back ();
      breakable_moments_.pop_back ();
      special_barlines_.pop_back ();
    }
}

void
Page_turn_engraver::stop_translation_timestep ()
{
  Moment const now = now_mom ();
  if (Grob *col = unsmob<Grob> (get_property (context (), "currentCommandColumn")))
    {
      SCM const which = get_property (context (), "whichBar");
      std::string const bar = scm_is_string (which) ? vo_scm2string (which) : "";
      breakable_columns_.push_back (col);
      breakable_moments_.push_back (now.main_part_);
      // A bar line other than the plain one marks the column as a preferred place in
      // breakable_column.
      special_barlines_.push_back (bar != "" && bar != "|");
    }

  bool start = false;
  bool end = false;
  for (SCM s = get_property (context (), "repeatCommands"); scm_is_pair (s);
       s = SCM_CDR (s))
    {
      start = start || scm_is_eq (SCM_CAR (s), vo_symbol2scm ("start-repeat"));
      end = end || scm_is_eq (SCM_CAR (s), vo_symbol2scm ("end-repeat"));
    }

  // The end is handled before the start, so that a step which closes one repeat and opens another
  // still finds the old beginning.
  if (end && repeat_begin_.main_part_ >= Rational (0))
    {
      // On repeating, the rest at the end runs on into the rest at the start, so the two are
      // added: 1/4 and 3/4 make 1, which meets the default minimum.
      Rational const rest
        = (now - note_end_).main_part_ + repeat_begin_rest_length_;
      double const pen = penalty (rest);
      Moment const *min_repeat = unsmob<Moment> (
        get_property (context (), "minimumRepeatLengthForPageTurn"));
      bool const too_short = min_repeat && *min_repeat > now - repeat_begin_;
      // Forbids turns within a repeat that is shorter than the minimum or leaves too little rest
      // for turning back.
      if (too_short || std::isinf (pen))
        repeat_penalties_.push_back ({Turn_permission::NONE, -infinity,
                                      repeat_begin_.main_part_, now.main_part_});
      else
        repeat_penalties_.push_back ({Turn_permission::ALLOW, pen,
                                      repeat_begin_.main_part_, now.main_part_});
      repeat_begin_ = Moment (-1);
    }
  if (start)
    {
      repeat_begin_ = now;
      repeat_begin_rest_length_ = Rational (0);
    }
  // Must come last: the rest above is measured from the notes of earlier steps, and a note
  // starting in this step would end after now.
  note_end_ = step_note_end_;
}

// Picks the last column with a special bar line in the stretch, or else the last column up to its
// right end. With plain columns at 0, 1, 2 and 3, a stretch from 1 to 2 gives the one at 2. Null
// if all columns lie before the stretch or all after it.
Grob *
Page_turn_engraver::breakable_column (Page_turn_event const &e) const
{
  auto const b = breakable_moments_.begin ();
  vsize const lo
    = std::lower_bound (b, breakable_moments_.end (), e.left_) - b;
  vsize const hi
    = std::upper_bound (b, breakable_moments_.end (), e.right_) - b;
  if (lo >= breakable_moments_.size () || hi == 0)
    return nullptr;
  // Testing before decrementing visits hi - 1 down to lo without an unsigned index wrapping below
  // zero.
  for (vsize i = hi; i-- > lo;)
    if (special_barlines_[i])
      return breakable_columns_[i];
  return breakable_columns_[hi - 1];
}

// The automatic turns with the repeats cut out of them.
std::vector<Page_turn_event>
Page_turn_engraver::filtered_breaks () const
{
  std::vector<Page_turn_event> kept;
  vsize r = 0;
  for (Page_turn_event const &automatic : automatic_breaks_)
    {
      Page_turn_event e = automatic;
      for (;;)
        {
          // A repeat that ends exactly where the turn starts does not overlap it and is passed
          // over.
          while (r < repeat_penalties_.size ()
                 && repeat_penalties_[r].right_ <= e.left_)
            r++;
          if (r >= repeat_penalties_.size ()
              || repeat_penalties_[r].left_ >= e.right_)
            {
              kept.push_back (e);
              break;
            }
          // For a turn over 1 to 8 and forbidding repeats over 2 to 3 and 5 to 6, the first round
          // keeps 1 to 2 and carries on with 3 to 8; the second keeps 3 to 5 and 6 to 8.
          std::vector<Page_turn_event> pieces = e.split (repeat_penalties_[r]);
          // The last piece goes on to the next repeat only when that moves
          // the repeat index: equal moments must not loop.
          bool const again
            = !pieces.empty () && r + 1 < repeat_penalties_.size ()
              && pieces.back ().right_ > repeat_penalties_[r + 1].left_
              && pieces.back ().left_ >= repeat_penalties_[r].right_;
          Page_turn_event last;
          if (again)
            {
              last = pieces.back ();
              pieces.pop_back ();
            }
          kept.insert (kept.end (), pieces.begin (), pieces.end ());
          if (!again)
            break;
          e = last;
        }
    }
  return kept;
}

// Columns without a possible page break are skipped throughout.
void
Page_turn_engraver::finalize ()
{
  SCM const perm_sym = vo_symbol2scm ("page-turn-permission");
  SCM const pen_sym = vo_symbol2scm ("page-turn-penalty");
  for (Page_turn_event const &e : filtered_breaks ())
    if (Grob *col = breakable_column (e);
        col && Paper_column::is_page_breakable (col))
      {
        Turn_permission const cur
          = permission_of (col->internal_get_property (perm_sym));
        SCM const cur_pen = col->internal_get_property (pen_sym);
        // Where several turns meet on a column, the lowest penalty and the greatest permission
        // win. A missing penalty counts as infinity, so the first turn's own value is taken.
        double const pen
          = std::min (e.penalty_,
                      scm_is_real (cur_pen) ? scm_to_double (cur_pen) : infinity);
        col->internal_set_property (perm_sym,
                                    permission_scm (std::max (cur, e.permission_)));
        col->internal_set_property (pen_sym, vo_from_double (pen));
      }
  // The end of the music allows a turn even when no rest led to one.
  if (!breakable_columns_.empty ()
      && Paper_column::is_page_breakable (breakable_columns_.back ()))
    breakable_columns_.back ()->internal_set_property (perm_sym,
                                                       vo_symbol2scm ("allow"));
  // These replace what was set above instead of merging with it, so a request without a permission
  // also takes away a turn allowed there.
  for (Page_turn_event const &e : forced_breaks_)
    if (Grob *col = breakable_column (e);
        col && Paper_column::is_page_breakable (col))
      {
        col->internal_set_property (perm_sym, permission_scm (e.permission_));
        col->internal_set_property (pen_sym, vo_from_double (e.penalty_));
      }
}

VO_ADD_TRANSLATOR (Page_turn_engraver,
                   /* grobs */ "",
                   /* desc */ "Decide where page turns are allowed to go.",
                   /* read */
                   "minimumPageTurnLength minimumRepeatLengthForPageTurn ",
                   /* write */ "");
