/*
 * Works within one time step from the string in whichBar: process_acknowledged makes at most one
 * BarLine item and binds the waiting spanners to it. Spanners enter to_end_spanners_ when their
 * end is announced and their to-barline property is true. The item and the list are both cleared
 * when the step stops.
 */
#include "context.hh"
#include "engraver.hh"
#include "item.hh"
#include "spanner.hh"

#include <vector>

// Makes the bar line that whichBar names, and forbids a line break where
// there is none.
class Bar_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Bar_engraver);

public:
  void acknowledge_end_spanner (Grob_info info);
  void process_acknowledged ();
  void stop_translation_timestep ();

private:
  void create_bar ();

  Item *bar_ = nullptr;
  std::vector<Spanner *> to_end_spanners_;
};

Bar_engraver::Bar_engraver (Context *c) : Engraver (c) {}

void
Bar_engraver::boot ()
{
  VO_ADD_END_ACKNOWLEDGER (Bar_engraver, spanner);
}

void
Bar_engraver::create_bar ()
{
  if (bar_)
    return;
  bar_ = make_item ("BarLine", SCM_EOL);
  SCM which = get_property (this, "whichBar");
  // The glyph is written only when it differs from the one the new item already has.
  if (!scm_is_true (scm_equal_p (which, get_property (bar_, "glyph"))))
    set_property (bar_, "glyph", which);
}

void
Bar_engraver::acknowledge_end_spanner (Grob_info info)
{
  Spanner *s = dynamic_cast<Spanner *> (info.grob ());
  if (s && scm_is_eq (get_property (s, "to-barline"), SCM_BOOL_T))
    to_end_spanners_.push_back (s);
}

void
Bar_engraver::process_acknowledged ()
{
  if (!bar_ && scm_is_string (get_property (this, "whichBar")))
    create_bar ();
  // The list is kept until the step stops, so a spanner announced after the bar line was made can
  // be bound by a later call.
  if (bar_)
    for (Spanner *s : to_end_spanners_)
      s->set_bound (RIGHT, bar_);
}

void
Bar_engraver::stop_translation_timestep ()
{
  if (!bar_)
    if (Context *score = find_score_context ())
      set_property (score, "forbidBreak", SCM_BOOL_T);
  bar_ = nullptr;
  // Without a bar line the spanners keep the right bound they had.
  to_end_spanners_.clear ();
}

VO_ADD_TRANSLATOR (Bar_engraver,
                   /* create */ "BarLine ",
                   /* desc */
                   "Create barlines.  This engraver is controlled through the"
                   " @code{whichBar} property.  If it has no bar line to"
                   " create, it will forbid a linebreak at this point.  This"
                   " engraver is required to trigger the creation of clefs at"
                   " the start of systems.",
                   /* read */ "whichBar ",
                   /* write */ "forbidBreak ");
