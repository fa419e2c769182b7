/*
 * Keeps one DynamicLineSpanner open while dynamics follow each other and adds the acknowledged
 * dynamics to it. Acknowledgers only gather a step's items, started and ended spanners, heads and
 * stems; stop_translation_timestep then updates the list of running spanners, sets the line's
 * bounds and closes the line once nothing is running. A dynamic with another explicit direction,
 * or the end of a spanner marked as broken, cuts the line early, and the cut line waits in
 * ended_line_spanner_ for its bounds. Since bounds are read at the end of the step, dynamics must
 * have theirs by then or they are passed over.
 */
#include "axis-group-interface.hh"
#include "context.hh"
#include "directional-element-interface.hh"
#include "engraver.hh"
#include "item.hh"
#include "side-position-interface.hh"
#include "spanner.hh"
#include "stream-event.hh"
#include "warn.hh"

#include <algorithm>
#include <vector>

namespace
{
// An explicit side: -1 or 1; 0 for anything else.
int
explicit_direction (SCM d)
{
  // The exactness test comes first, so 1.0 gives 0, as do 2 and an unset property.
  return scm_is_exact_integer (d) && scm_is_signed_integer (d, -1, 1)
           ? scm_to_int (d)
           : 0;
}

bool
is_broken (Spanner *s)
{
  return scm_is_eq (get_property (s, "spanner-broken"), SCM_BOOL_T);
}
} // namespace

// Puts the dynamics of a context on one line beside the notes it covers.
class Dynamic_align_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Dynamic_align_engraver);

public:
  void acknowledge_dynamic (Grob_info info);
  void acknowledge_rhythmic_head (Grob_info info);
  void acknowledge_stem (Grob_info info);
  void acknowledge_footnote_spanner (Grob_info info);
  void acknowledge_end_dynamic (Grob_info info);
  void stop_translation_timestep ();
  void finalize () override;

private:
  void create_line_spanner (Grob *cause);
  void set_spanner_bounds (Spanner *line, bool end);

  Spanner *line_spanner_ = nullptr;
  Spanner *ended_line_spanner_ = nullptr;
  Spanner *last_dynamic_spanner_ = nullptr;
  // Where the open line's last finished dynamic ends: an item, or a
  // spanner whose right bound may come later in its step.
  Grob *last_end_item_ = nullptr;
  Spanner *last_end_spanner_ = nullptr;
  // Cleared, not freed, every step.
  std::vector<Spanner *> ended_spanners_;
  std::vector<Spanner *> started_spanners_;
  std::vector<Grob *> dynamic_items_;
  std::vector<Grob *> support_;
  // In start order, so that nothing depends on addresses.
  std::vector<Spanner *> running_spanners_;
};

Dynamic_align_engraver::Dynamic_align_engraver (Context *c) : Engraver (c) {}

void
Dynamic_align_engraver::boot ()
{
  VO_ADD_ACKNOWLEDGER (Dynamic_align_engraver, dynamic);
  VO_ADD_ACKNOWLEDGER (Dynamic_align_engraver, rhythmic_head);
  VO_ADD_ACKNOWLEDGER (Dynamic_align_engraver, stem);
  VO_ADD_ACKNOWLEDGER (Dynamic_align_engraver, footnote_spanner);
  VO_ADD_END_ACKNOWLEDGER (Dynamic_align_engraver, dynamic);
}

void
Dynamic_align_engraver::create_line_spanner (Grob *cause)
{
  // The remembered ends belong to the previous line; kept, they could later close the new line at
  // a point before its start.
  if (!line_spanner_)
    {
      line_spanner_ = make_spanner ("DynamicLineSpanner", cause->self_cell ());
      last_end_item_ = nullptr;
      last_end_spanner_ = nullptr;
    }
}

void
Dynamic_align_engraver::acknowledge_dynamic (Grob_info info)
{
  Grob *g = info.grob ();
  Stream_event *cause = info.event_cause ();
  if (line_spanner_ && cause)
    {
      int const line_dir = explicit_direction (get_property (line_spanner_,
                                                             "direction"));
      int const ev_dir = explicit_direction (get_property (cause, "direction"));
      // A line without an explicit direction counts as 0, so an event with direction 1 cuts it
      // just as it cuts a line at -1. An event that names no direction joins whatever line is
      // open.
      if (ev_dir && ev_dir != line_dir)
        {
          if (!ended_line_spanner_)
            ended_line_spanner_ = line_spanner_;
          line_spanner_ = nullptr;
          last_dynamic_spanner_ = nullptr;
        }
    }
  create_line_spanner (g);
  if (Spanner *s = dynamic_cast<Spanner *> (g))
    {
      started_spanners_.push_back (s);
      last_dynamic_spanner_ = s;
    }
  else if (dynamic_cast<Item *> (g))
    dynamic_items_.push_back (g);
  else
    g->programming_error ("unknown dynamic grob");
  Axis_group_interface::add_element (line_spanner_, g);
  if (cause)
    if (int const d = explicit_direction (get_property (cause, "direction")))
      set_property (line_spanner_, "direction", scm_from_int (d));
}

void
Dynamic_align_engraver::acknowledge_end_dynamic (Grob_info info)
{
  Spanner *s = dynamic_cast<Spanner *> (info.grob ());
  if (!s)
    return;
  ended_spanners_.push_back (s);
  // A broken spanner closes the line only if it is the latest one acknowledged; if a newer spanner
  // has started on the line, the line goes on.
  if (line_spanner_ && s == last_dynamic_spanner_ && is_broken (s))
    {
      if (ended_line_spanner_)
        programming_error ("already have a force-ended DynamicLineSpanner.");
      ended_line_spanner_ = line_spanner_;
      line_spanner_ = nullptr;
      last_dynamic_spanner_ = nullptr;
    }
}

void
Dynamic_align_engraver::acknowledge_rhythmic_head (Grob_info info)
{
  support_.push_back (info.grob ());
}

void
Dynamic_align_engraver::acknowledge_stem (Grob_info info)
{
  support_.push_back (info.grob ());
}

void
Dynamic_align_engraver::acknowledge_footnote_spanner (Grob_info info)
{
  // A footnote is laid out with the line only if it hangs on a dynamic; others are left alone.
  Grob *parent = info.grob ()->get_parent (Y);
  if (line_spanner_ && parent
      && parent->internal_has_interface (vo_symbol2scm ("dynamic-interface")))
    Axis_group_interface::add_element (line_spanner_, info.grob ());
}

void
Dynamic_align_engraver::set_spanner_bounds (Spanner *line, bool end)
{
  if (!line)
    return;
  for (Direction d : {LEFT, RIGHT})
    {
      // Bounds already set are kept, and an open line gets only its left bound until its last
      // step.
      if (line->get_bound (d) || (d == RIGHT && !end))
        continue;
      // The left bound comes from spanners that start in this step, the right one from those that
      // end in it. A dynamic item takes precedence over both.
      std::vector<Spanner *> const &spanners
        = d == LEFT ? started_spanners_ : ended_spanners_;
      Grob *bound = nullptr;
      if (!dynamic_items_.empty ())
        bound = dynamic_items_[0];
      else
        // A spanner still without the bound asked for is passed over.
        for (Spanner *s : spanners)
          if ((bound = s->get_bound (d)))
            break;
      if (!bound)
        {
          programming_error ("started DynamicLineSpanner but have no left"
                             " bound");
          bound = unsmob<Grob> (get_property (context (),
                                              "currentMusicalColumn"));
        }
      if (bound)
        line->set_bound (d, bound);
    }
}

void
Dynamic_align_engraver::stop_translation_timestep ()
{
  // Started spanners go in before ended ones are taken out, so one that starts and ends in the
  // same step is found. In the other order it would be reported as lost and then stay in the list,
  // holding the line open.
  for (Spanner *s : started_spanners_)
    running_spanners_.push_back (s);
  for (Spanner *s : ended_spanners_)
    {
      auto const it
        = std::find (running_spanners_.begin (), running_spanners_.end (), s);
      if (it != running_spanners_.end ())
        running_spanners_.erase (it);
      else
        s->programming_error ("lost track of this dynamic spanner");
    }
  // A lone dynamic text leaves nothing running, so its line opens and closes in one step with the
  // text as both bounds. If one hairpin ends as another starts, the new one is still in the list
  // and the line continues.
  bool const end = line_spanner_ && running_spanners_.empty ();
  // The cut line is finished whatever still runs, and both calls need the step's lists, which are
  // cleared below.
  set_spanner_bounds (ended_line_spanner_, true);
  set_spanner_bounds (line_spanner_, end);

  bool const broken = last_dynamic_spanner_ && is_broken (last_dynamic_spanner_);
  // Only the line still open receives this step's heads and stems; a line whose latest spanner is
  // broken does not.
  if (line_spanner_ && !broken)
    for (Grob *g : support_)
      Side_position_interface::add_support (line_spanner_, g);
  if (end)
    line_spanner_ = nullptr;
  else if (line_spanner_ && !dynamic_items_.empty ())
    {
      // Reached only when the line goes on past this step. One of the two pointers is set and the
      // other cleared, so finalize sees just the latest end.
      last_end_item_ = dynamic_items_[0];
      last_end_spanner_ = nullptr;
    }
  else if (line_spanner_ && !ended_spanners_.empty ())
    {
      last_end_item_ = nullptr;
      last_end_spanner_ = ended_spanners_.back ();
    }
  ended_line_spanner_ = nullptr;
  ended_spanners_.clear ();
  started_spanners_.clear ();
  dynamic_items_.clear ();
  support_.clear ();
}

// A spanner still running at the end is dropped as unterminated; the
// line then ends with the dynamics before it, so that their pieces stay
// inside it when it is broken.
void
Dynamic_align_engraver::finalize ()
{
  if (line_spanner_ && !line_spanner_->get_bound (RIGHT))
    {
      Grob *bound = last_end_item_;
      // The spanner may have been removed since it ended, so it is asked for its bound only while
      // it is live. If no dynamic has finished on the line, the right bound is left unset here.
      if (!bound && last_end_spanner_ && last_end_spanner_->is_live ())
        bound = last_end_spanner_->get_bound (RIGHT);
      if (bound)
        line_spanner_->set_bound (RIGHT, bound);
    }
  line_spanner_ = nullptr;
  last_end_item_ = nullptr;
  last_end_spanner_ = nullptr;
}

VO_ADD_TRANSLATOR (Dynamic_align_engraver,
                   /* create */ "DynamicLineSpanner ",
                   /* doc */ "Align hairpins and dynamic texts on a horizontal"
                   " line.",
                   /* read */ "currentMusicalColumn ",
                   /* write */ "");
