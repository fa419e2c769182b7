#include "engraver.hh"
#include "item.hh"
#include "music.hh"
#include "spanner.hh"
#include "stream-event.hh"

#include <vector>

// Puts a balloon text round the grobs that annotation events name, or
// that an annotation carried by their cause asks for.
class Balloon_engraver : public Engraver
{
  VO_TRANSLATOR_DECLARATIONS (Balloon_engraver);

public:
  void listen_annotate_output (Stream_event *ev);
  void acknowledge_grob (Grob_info info) override;
  void acknowledge_end_grob (Grob_info info);
  void stop_translation_timestep ();

private:
  void balloonify (Grob *g, Stream_event *ev);
  static bool carried_by (Stream_event *ev, Stream_event *cause);

  // For one step only: the events live through the group's protection.
  std::vector<Stream_event *> events_;
  // Balloon spanners waiting for the end of the spanner they annotate.
  std::vector<Spanner *> spanners_;
};

Balloon_engraver::Balloon_engraver (Context *c) : Engraver (c) {}

void
Balloon_engraver::boot ()
{
  VO_ADD_LISTENER (Balloon_engraver, annotate_output);
  VO_ADD_ACKNOWLEDGER (Balloon_engraver, grob);
  VO_ADD_END_ACKNOWLEDGER (Balloon_engraver, grob);
}

void
Balloon_engraver::listen_annotate_output (Stream_event *ev)
{
  events_.push_back (ev);
}

void
Balloon_engraver::balloonify (Grob *g, Stream_event *ev)
{
  if (Item *it = dynamic_cast<Item *> (g))
    {
      Item *b = make_item ("BalloonTextItem", ev->self_cell ());
      b->set_parent (it, Y);
      b->set_parent (it, X);
    }
  else if (Spanner *sp = dynamic_cast<Spanner *> (g))
    {
      Spanner *b = make_spanner ("BalloonTextSpanner", ev->self_cell ());
      b->set_parent (sp, Y);
      spanners_.push_back (b);
    }
}

void
Balloon_engraver::acknowledge_grob (Grob_info info)
{
  Grob *const g = info.grob ();
  // A balloon is not annotated again.
  if (info.origin_translator () == this)
    return;
  Stream_event *const cause = info.event_cause ();
  if (cause)
    {
      SCM const arts = get_property (cause, "articulations");
      for (SCM s = arts; scm_is_pair (s); s = SCM_CDR (s))
        {
          Stream_event *a = unsmob<Stream_event> (SCM_CAR (s));
          if (a && in_event_class (a, "annotate-output-event"))
            balloonify (g, a);
        }
    }
  if (events_.empty ())
    return;
  std::string const name = g->name ();
  for (Stream_event *ev : events_)
    {
      SCM const sym = get_property (ev, "symbol");
      if (scm_is_symbol (sym))
        {
          if (vo_symbol2string (sym) == name)
            balloonify (g, ev);
        }
      else if (cause && carried_by (ev, cause))
        balloonify (g, ev);
    }
}

// A note's articulations that a context listens to travel as events of
// their own, no longer in the note's list: EV is one when its music is an
// articulation of the music of CAUSE.
bool
Balloon_engraver::carried_by (Stream_event *ev, Stream_event *cause)
{
  SCM const art = get_property (ev, "music-cause");
  Music *m = unsmob<Music> (get_property (cause, "music-cause"));
  if (!m || !unsmob<Music> (art))
    return false;
  for (SCM s = get_property (m, "articulations"); scm_is_pair (s);
       s = SCM_CDR (s))
    if (scm_is_eq (SCM_CAR (s), art))
      return true;
  return false;
}

void
Balloon_engraver::acknowledge_end_grob (Grob_info info)
{
  if (spanners_.empty ())
    return;
  Spanner *ended = dynamic_cast<Spanner *> (info.grob ());
  std::vector<Spanner *> waiting;
  for (Spanner *b : spanners_)
    {
      if (!ended || b->get_parent (Y) != ended)
        {
          waiting.push_back (b);
          continue;
        }
      // A bound the ended spanner lacks stays unset on the balloon.
      for (Direction d : {LEFT, RIGHT})
        if (Item *bound = ended->get_bound (d))
          b->set_bound (d, bound);
    }
  spanners_.swap (waiting);
}

void
Balloon_engraver::stop_translation_timestep ()
{
  events_.clear ();
}

VO_ADD_TRANSLATOR (Balloon_engraver,
                   /* create */ "BalloonTextItem ",
                   /* doc */ "Create balloon texts.",
                   /* read */ "",
                   /* write */ "");
