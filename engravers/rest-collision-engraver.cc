/*
 * Looks through busyGrobs for heads and rests that still sound, collects their distinct parent
 * columns and puts them under one RestCollision if a rest is among them. At most one collision is
 * made per step; stop_translation_timestep forgets it so that the next step can make its own.
 */
#include "context.hh"
#include "engraver.hh"
#include "grob-interface.hh"
#include "item.hh"
#include "moment.hh"
#include "note-column.hh"
#include "paper-column.hh"
#include "rest-collision.hh"

#include <algorithm>
#include <vector>

// Gathers the columns of everything sounding on one staff when a rest
// starts among them.
class Rest_collision_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Rest_collision_engraver);

public:
  void process_acknowledged ();
  void stop_translation_timestep () { collision_ = nullptr; }

private:
  Item *collision_ = nullptr;
};

Rest_collision_engraver::Rest_collision_engraver (Context *c) : Engraver (c)
{
}

void
Rest_collision_engraver::boot ()
{
}

void
Rest_collision_engraver::process_acknowledged ()
{
  // This can run several times in a step, and a second collision over the same columns must not
  // arise.
  if (collision_)
    return;
  SCM busy = get_property (context (), "busyGrobs");
  if (!scm_is_pair (busy))
    return;
  Moment const now = now_mom ();
  // First appearance order: the same in every run.
  std::vector<Grob *> columns;
  int rest_count = 0;
  for (SCM s = busy; scm_is_pair (s); s = scm_cdr (s))
    {
      SCM e = scm_car (s);
      if (!scm_is_pair (e))
        continue;
      Moment const *end = unsmob<Moment> (scm_car (e));
      Grob *g = unsmob<Grob> (scm_cdr (e));
      if (!end || !g
          || !g->internal_has_interface (vo_symbol2scm ("rhythmic-head-interface"))
          || !(now < *end))
        continue;
      Grob *column = g->get_parent (X);
      if (!column)
        continue;
      // A rest that began earlier is skipped, whereas a note held from an earlier step stays in as
      // something the new rest can collide with.
      if (g->internal_has_interface (vo_symbol2scm ("rest-interface")))
        if (Item *ci = to_item (column))
          if (Paper_column *pc = ci->get_column ())
            if (Paper_column::when_mom (pc) != now)
              continue;
      if (std::find (columns.begin (), columns.end (), column) == columns.end ())
        columns.push_back (column);
      // Counted per grob, not per column, so two grobs of one column may add 2. Only zero or more
      // than zero matters below.
      if (Note_column::has_rests (column))
        rest_count++;
    }
  // A single column has nothing to collide with, even if it holds a rest.
  if (rest_count > 0 && columns.size () >= 2)
    {
      collision_ = make_item ("RestCollision", SCM_EOL);
      for (Grob *col : columns)
        Rest_collision::add_column (collision_, col);
    }
}

VO_ADD_TRANSLATOR (Rest_collision_engraver,
                   /* create */ "RestCollision ",
                   /* doc */ "Handle collisions of rests.",
                   /* read */ "busyGrobs ",
                   /* write */ "");
